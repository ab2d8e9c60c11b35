#pragma once

#include "framework/screenflow/presenter/IScreenPresenter.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired by a presenter that opens, once its status is Opened and before its intro plays.
struct ScreenShowSignal {
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> ScreenPresenter;
};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
