#pragma once

#include "game/ui/store/DecorationItemPresenter.h"
#include "game/ui/store/DecorationTab.h"
#include "game/ui/store/StoreContainerPresenter.h"

namespace UI::Screen {

// A page of up to nine decorations of the store (the template "DecorationContainer"); see StoreContainerPresenter.
class DecorationContainerPresenter final : public StoreContainerPresenter<DecorationTab> {
public:
    using StoreContainerPresenter::StoreContainerPresenter;
};

} // namespace UI::Screen
