#pragma once

#include "engine/async/Task.h"
#include "engine/scene/CallbackList.h"
#include "framework/screenflow/view/IUIView.h"

namespace Engine {
class RectTransform;
}

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View {

// The view of a screen or popup, as its presenter drives it.
class IScreenView : public MVP::IUIView {
public:
    // The view's rect transform (null once the view is gone).
    virtual Engine::RectTransform* RectTransform() const = 0;
    // True once the view has woken up.
    virtual bool IsReadyToUse() const = 0;
    // Shows the view and plays its intro; completes when the intro has played.
    virtual Engine::Task<void> Open() = 0;
    // Plays the outro and then hides the view.
    virtual Engine::Task<void> Close() = 0;
    // Hides the view at once.
    virtual void Hide() = 0;
    // Destroys the view's object.
    virtual void DestroySelf() = 0;

    virtual Engine::CallbackList<>& ViewDidClose() = 0;
    virtual Engine::CallbackList<>& ViewDidOpen() = 0;
    virtual Engine::CallbackList<>& ViewDidDestroy() = 0;
};

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View
