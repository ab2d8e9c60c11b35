#pragma once

#include "game/ui/store/DecorationTab.h"
#include "game/ui/store/StoreItemPresenter.h"

namespace UI::Screen {

// One decoration of the store (the template "DecorationItem"); see StoreItemPresenter.
class DecorationItemPresenter final : public StoreItemPresenter<DecorationTab> {
public:
    using StoreItemPresenter::StoreItemPresenter;
};

} // namespace UI::Screen
