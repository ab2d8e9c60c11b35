#pragma once

#include "game/ui/store/StoreContainerPresenter.h"
#include "game/ui/store/ThemeItemPresenter.h"
#include "game/ui/store/ThemeTab.h"

namespace UI::Screen {

// A page of up to nine themes of the store (the template "ThemeContainer"); see StoreContainerPresenter.
class ThemeContainerPresenter final : public StoreContainerPresenter<ThemeTab> {
public:
    using StoreContainerPresenter::StoreContainerPresenter;
};

} // namespace UI::Screen
