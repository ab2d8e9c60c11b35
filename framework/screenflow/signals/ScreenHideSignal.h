#pragma once

#include "framework/screenflow/presenter/IScreenPresenter.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Declared with the screen-flow signals; nothing fires it.
struct ScreenHideSignal {
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> ScreenPresenter;
};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
