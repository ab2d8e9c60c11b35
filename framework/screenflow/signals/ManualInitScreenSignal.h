#pragma once

#include "framework/screenflow/presenter/IScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenPresenterClass.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Signals {

// Fired when a scene's container has made the presenter of a view placed in the scene
// (InjectionUtils::InitScreenManually), so that the screen manager attaches the view.
struct ManualInitScreenSignal {
    std::shared_ptr<BaseScreen::Presenter::IScreenPresenter> ScreenPresenter;

    // InitScreenManually describes the presenter class when it registers it, so that the screen manager finds the
    // class's attribute from the presenter alone.
    template <class TPresenter> static void Describe()
    {
        BaseScreen::Presenter::ScreenPresenterClass::Of<TPresenter>();
    }
};

} // namespace Kelvane::Scripts::ScreenFlow::Signals
