#pragma once

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/screenflow/presenter/IScreenPresenter.h"
#include "framework/screenflow/presenter/IScreenPresenterWithModel.h"
#include "framework/screenflow/presenter/ScreenPresenterClass.h"

#include <memory>
#include <type_traits>

namespace Engine {
class DiContainer;
class Transform;
} // namespace Engine

namespace Kelvane::Scripts::ScreenFlow::Managers {

// The project-wide screen and popup service (ScreenManager). It owns one presenter per presenter class per scene,
// keeps the stack of shown presenters whose last one is the current top, and forgets the old scene's presenters
// when a scene switch starts.
//
//     auto home = co_await screenManager->OpenScreen<HomeScreenPresenter>();
//     co_await screenManager->OpenScreen<WinPopupPresenter>(std::make_shared<WinModel>(...));
//
// The typed operations are templates; they reach the class form GetScreen(ScreenPresenterClass). Main thread only.
class IScreenManager {
public:
    using IScreenPresenter = BaseScreen::Presenter::IScreenPresenter;
    using ScreenPresenterClass = BaseScreen::Presenter::ScreenPresenterClass;

    virtual ~IScreenManager() = default;

    // The presenter of class T in the current scene: the cached one whatever its status, or a new one built by
    // the scene's container with its view made from the class's view template. Callers that ask while it is being
    // built share that one build. A failed build ends every awaiting caller with its exception and caches nothing.
    template <class T> Engine::Task<std::shared_ptr<T>> GetScreen();
    // GetScreen, then the presenter's open; completes when its intro has played.
    template <class T> Engine::Task<std::shared_ptr<T>> OpenScreen();
    // The same with a model (OpenView).
    template <class TPresenter, class TModel>
    Engine::Task<std::shared_ptr<TPresenter>> OpenScreen(std::shared_ptr<TModel> model);

    // Closes the top (its CloseViewAsync); completes at once with no presenter shown.
    virtual Engine::Task<void> CloseCurrentScreen() = 0;
    // Starts closing every shown presenter and empties the stack.
    virtual void CloseAllScreen() = 0;
    // Empties the stack and the cache, disposing every cached presenter, without closing anything.
    virtual void CleanUpAllScreen() = 0;

    // The current scene's show, closed and overlay roots and its container (set by BaseSceneInstaller).
    virtual Engine::Transform* CurrentRootScreen() const = 0;
    virtual void SetCurrentRootScreen(Engine::Transform* root) = 0;
    virtual Engine::Transform* CurrentHiddenRoot() const = 0;
    virtual void SetCurrentHiddenRoot(Engine::Transform* root) = 0;
    virtual Engine::Transform* CurrentOverlayRoot() const = 0;
    virtual void SetCurrentOverlayRoot(Engine::Transform* root) = 0;
    virtual std::shared_ptr<Engine::DiContainer> Instantiator() const = 0;
    virtual void SetInstantiator(std::shared_ptr<Engine::DiContainer> container) = 0;

    // The top-most shown presenter, null while none; observers hear every change.
    virtual const Engine::ReactiveProperty<std::shared_ptr<IScreenPresenter>>& CurrentActiveScreen() const = 0;

    // The class form of GetScreen.
    virtual Engine::Task<std::shared_ptr<IScreenPresenter>> GetScreen(const ScreenPresenterClass& presenterClass) = 0;
};

template <class T> Engine::Task<std::shared_ptr<T>> IScreenManager::GetScreen()
{
    std::shared_ptr<IScreenPresenter> presenter = co_await GetScreen(ScreenPresenterClass::Of<T>());
    co_return std::dynamic_pointer_cast<T>(presenter);
}

template <class T> Engine::Task<std::shared_ptr<T>> IScreenManager::OpenScreen()
{
    std::shared_ptr<T> presenter = co_await GetScreen<T>();
    if (!presenter) {
        Engine::Log::Error("The " + ScreenPresenterClass::Of<T>().Name() + " screen does not exist");
        co_return nullptr;
    }
    co_await presenter->OpenViewAsync();
    co_return presenter;
}

template <class TPresenter, class TModel>
Engine::Task<std::shared_ptr<TPresenter>> IScreenManager::OpenScreen(std::shared_ptr<TModel> model)
{
    static_assert(std::is_base_of_v<BaseScreen::Presenter::IScreenPresenterWithModel<TModel>, TPresenter>,
                  "the presenter takes a model of this type");
    std::shared_ptr<TPresenter> presenter = co_await GetScreen<TPresenter>();
    if (!presenter) {
        Engine::Log::Error("The " + ScreenPresenterClass::Of<TPresenter>().Name() + " screen does not exist");
        co_return nullptr;
    }
    co_await presenter->OpenView(std::move(model));
    co_return presenter;
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
