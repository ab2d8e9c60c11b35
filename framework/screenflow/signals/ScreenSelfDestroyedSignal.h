#pragma once

#include "framework/screenflow/presenter/IScreenPresenter.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired by a presenter whose view object was destroyed.
struct ScreenSelfDestroyedSignal {
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> ScreenPresenter;
};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
