#pragma once

#include "framework/screenflow/presenter/IScreenPresenter.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired by a popup that opens, right after its ScreenShowSignal.
struct PopupShowedSignal {
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> ScreenPresenter;
};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
