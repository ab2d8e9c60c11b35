#pragma once

#include "game/ui/store/StoreItemPresenter.h"
#include "game/ui/store/ThemeTab.h"

namespace UI::Screen {

// One theme of the store (the template "ThemeItem"); see StoreItemPresenter.
class ThemeItemPresenter final : public StoreItemPresenter<ThemeTab> {
public:
    using StoreItemPresenter::StoreItemPresenter;
};

} // namespace UI::Screen
