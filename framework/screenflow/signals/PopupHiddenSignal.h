#pragma once

#include "framework/screenflow/presenter/IScreenPresenter.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired by a popup that closes (before its outro plays) or is hidden.
struct PopupHiddenSignal {
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> ScreenPresenter;
};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
