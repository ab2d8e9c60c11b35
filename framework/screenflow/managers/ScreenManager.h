#pragma once

#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/root/ILogService.h"
#include "framework/screenflow/managers/IScreenManager.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Kelvane::Scripts::CommonScreen {
class NotificationPopupModel;
}

namespace Kelvane::Scripts::ScreenFlow::Managers {

// The screen manager: a component on an object of its own that the project-wide container makes when it starts
// (ScreenFlowInstaller) and that lives as long as that container. It is the only place that decides stacking;
// presenters report their opens and closes through the screen-flow signals, whose handlers run inside the fire:
//
//   shown over the top    the previous top                                 the new view's parent
//   a screen              OnOverlap, then hidden (stays on the stack)      show root, as last child
//   a popup, no blur      OnOverlap; stays open and visible                overlay root if IsOverlay, else show root
//   a popup with blur     OnOverlap; hidden once the blurred capture shows  as above
//   itself (the top)      nothing                                          moved under its root again
//
// When the top closes, the presenter under it becomes the top: opened again (bound, intro played) if it was
// hidden, only made current if it was still open. A presenter that is not the top leaves the stack and nothing
// else changes. A closed presenter stays cached with its view under the closed root; opening it again reuses
// both. A scene switch (StartLoadingNewSceneSignal) empties the stack and the cache and disposes every cached
// presenter; nothing is closed and the views go with the old scene.
//
// Once a frame it reads the back key: with fewer than two presenters shown it opens the framework's notice popup
// to ask whether to quit, otherwise it closes the top (its CloseViewAsync, so an override of CloseView does not
// run).
//
// A view key the catalog lacks fails the open with one exception naming the presenter and the key, before any
// load starts; the stack stays as it was. Main thread only.
class ScreenManager : public Engine::Component, public IScreenManager, public Engine::IDisposable {
public:
    using Interfaces = Engine::Interfaces<IScreenManager, Engine::IDisposable>;
    using InjectInit = Engine::Inject<Engine::SignalBus, ILogService, Assets::IGameAssets>;

    ScreenManager();
    ScreenManager(const ScreenManager&) = delete;
    ~ScreenManager() override;

    // Keeps the services and subscribes the six screen-flow signals it handles.
    void Init(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<ILogService> logService,
              std::shared_ptr<Assets::IGameAssets> gameAssets);

    Engine::Task<std::shared_ptr<IScreenPresenter>> GetScreen(const ScreenPresenterClass& presenterClass) final;
    using IScreenManager::GetScreen;
    Engine::Task<void> CloseCurrentScreen() final;
    void CloseAllScreen() final;
    void CleanUpAllScreen() final;

    Engine::Transform* CurrentRootScreen() const final { return currentRootScreen.Get(); }
    void SetCurrentRootScreen(Engine::Transform* root) final
    {
        currentRootScreen = Engine::Handle<Engine::Transform>(root);
    }
    Engine::Transform* CurrentHiddenRoot() const final { return currentHiddenRoot.Get(); }
    void SetCurrentHiddenRoot(Engine::Transform* root) final
    {
        currentHiddenRoot = Engine::Handle<Engine::Transform>(root);
    }
    Engine::Transform* CurrentOverlayRoot() const final { return currentOverlayRoot.Get(); }
    void SetCurrentOverlayRoot(Engine::Transform* root) final
    {
        currentOverlayRoot = Engine::Handle<Engine::Transform>(root);
    }
    std::shared_ptr<Engine::DiContainer> Instantiator() const final { return instantiator; }
    void SetInstantiator(std::shared_ptr<Engine::DiContainer> container) final { instantiator = std::move(container); }

    const Engine::ReactiveProperty<std::shared_ptr<IScreenPresenter>>& CurrentActiveScreen() const final
    {
        return currentActiveScreen;
    }

    // The shown presenters, bottom first (the last one is the top).
    const std::vector<std::shared_ptr<IScreenPresenter>>& ActiveScreens() const { return activeScreens; }

    // The back key.
    void Update() override;
    // Unsubscribes the signals.
    void Dispose() final;

    // The quit confirmation that the back key opens: "Are you sure?" / "Do you really want to quit?", with the
    // OK-notice button quitting the application.
    static std::shared_ptr<Scripts::CommonScreen::NotificationPopupModel> QuitConfirmationModel();

private:
    Engine::Task<std::shared_ptr<IScreenPresenter>> InstantiateScreen(const ScreenPresenterClass& presenterClass);
    Engine::Transform* RootOf(const IScreenPresenter& presenter) const;
    void OnShowScreen(const std::shared_ptr<IScreenPresenter>& presenter);
    void OnCloseScreen(const std::shared_ptr<IScreenPresenter>& presenter);
    void OnManualInitScreen(const std::shared_ptr<IScreenPresenter>& presenter);
    void OnDestroyScreen(const std::shared_ptr<IScreenPresenter>& presenter);
    void OnPopupBlurBgShowed();
    template <class TSignal, class F> void Listen(F handler);

    std::vector<std::shared_ptr<IScreenPresenter>> activeScreens;
    Engine::ReactiveProperty<std::shared_ptr<IScreenPresenter>> currentActiveScreen;
    std::shared_ptr<IScreenPresenter> previousActiveScreen;
    std::unordered_map<std::type_index, std::shared_ptr<IScreenPresenter>> typeToLoadedScreenPresenter;
    std::unordered_map<std::type_index, Engine::Task<std::shared_ptr<IScreenPresenter>>> typeToPendingScreen;

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<ILogService> logService;
    std::shared_ptr<Assets::IGameAssets> gameAssets;
    std::vector<Engine::ScopedSignalSubscription> subscriptions;

    Engine::Handle<Engine::Transform> currentRootScreen;
    Engine::Handle<Engine::Transform> currentHiddenRoot;
    Engine::Handle<Engine::Transform> currentOverlayRoot;
    std::shared_ptr<Engine::DiContainer> instantiator;
};

} // namespace Kelvane::Scripts::ScreenFlow::Managers
