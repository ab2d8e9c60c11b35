#pragma once

#include "engine/async/Task.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "framework/screenflow/presenter/IUIPresenter.h"
#include "framework/screenflow/presenter/ScreenStatus.h"

#include <memory>
#include <string>

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// What the screen manager needs of the presenter of a screen or popup. Presenters are held as
// std::shared_ptr (the container makes them so), and the screen-flow signals carry them that way.
class IScreenPresenter : public MVP::IUIPresenter,
                         public Engine::IInitializable,
                         public Engine::IDisposable,
                         public std::enable_shared_from_this<IScreenPresenter> {
public:
    // The scene name, "/" and the view's class name, set when the view is attached ("" before).
    virtual const std::string& ScreenId() const = 0;
    // Whether showing it closes the presenter under it instead of hiding it.
    virtual bool IsClosePrevious() const = 0;
    virtual ScreenStatus GetScreenStatus() const = 0;
    // Moves the view under `parent`, keeping its place on the screen; a null parent is logged and moves nothing.
    virtual void SetViewParent(Engine::Transform* parent) = 0;
    virtual Engine::Transform* GetViewParent() const = 0;
    // The view's rect transform, or null without a view.
    virtual Engine::RectTransform* CurrentTransform() const = 0;
    // Fills the view and attaches its listeners; runs at the start of every open.
    virtual void BindData() = 0;
    // Opens: completes when the intro has played (at once when already open).
    virtual Engine::Task<void> OpenViewAsync() = 0;
    // Closes: completes after the outro, the close signal and Dispose.
    virtual Engine::Task<void> CloseViewAsync() = 0;
    // Starts the close without waiting.
    virtual void CloseView() = 0;
    // Makes the view transparent and inert; the presenter stays on the screen manager's stack.
    virtual void HideView() = 0;
    virtual void DestroyView() = 0;
    // Another presenter is shown over this one, which stays.
    virtual void OnOverlap() = 0;
    virtual int ViewSiblingIndex() const = 0;
    virtual void SetViewSiblingIndex(int index) = 0;
};

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
