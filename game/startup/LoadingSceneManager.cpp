/*
 * Drives start-up as detached tasks joined by callbacks. Initialize runs StartUp, which begins the
 * fetch and the table load and then opens the loading screen; the screen's done action leads to
 * CompleteLoading. A completion source joins the two sides, so the bar and the tables may finish
 * in either order. From there the path goes straight to LoadGame, or through the popup's reload
 * and a wait for the network. The tasks take their tokens from one lifetime, which Dispose ends.
 */
#include "game/startup/LoadingSceneManager.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "game/model/managers/SceneName.h"
#include "game/startup/FrontierLevel.h"
#include "game/ui/checkconnect/CheckConnectModel.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"

namespace Managers {

namespace {

bool NetworkReachable()
{
    return Engine::Reachability::Current() != Engine::NetworkReachability::NotReachable;
}

// The loading scene is built and its container has started: its placed loading screen is registered.
bool LoadingSceneStarted()
{
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName(SceneName::LoadingScene);
    if (scene == nullptr) {
        return false;
    }
    // The scene can be there before its container, so a null container reads as not started yet.
    auto container = Engine::SceneContext::ContainerOf(*scene);
    return container && container->IsStarted();
}

} // namespace

// The parameters follow the order of the types in the header's Inject list, so the two must change
// together; the initializers follow the order of the members instead.
LoadingSceneManager::LoadingSceneManager(
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<GameData::GameState> state,
    std::shared_ptr<Publishing::RemoteConfigService> remote, std::shared_ptr<ApplicationManager> application,
    std::shared_ptr<CasualDebugBlueprintReaderManager> reader, std::shared_ptr<CasualSceneDirector> director,
    std::shared_ptr<Publishing::AdsManager> ads, std::shared_ptr<MobileNotification::NotificationManager> notifications,
    std::shared_ptr<GameData::UserLocalData> localData, std::shared_ptr<Engine::PreferenceStore> store,
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic)
    : BaseSceneManager(std::move(screenManager), std::move(bus)), gameState(std::move(state)),
      remoteConfig(std::move(remote)), blueprintReaderManager(std::move(reader)), sceneDirector(std::move(director)),
      adsManager(std::move(ads)), notificationManager(std::move(notifications)), appManager(std::move(application)),
      userLocalData(std::move(localData)), preferences(std::move(store)), classicLevels(std::move(classic))
{
}

void LoadingSceneManager::Initialize()
{
    StartUp(lifetime.Token()).Forget();
}

void LoadingSceneManager::Dispose()
{
    // The handler captures this, so it must be unsubscribed before the object goes.
    blueprintSubscription.Reset();
    lifetime.End();
}

Engine::Task<void> LoadingSceneManager::StartUp(Engine::LifetimeToken owner)
{
    remoteConfig->FetchData();
    // Subscribed before the load starts, so that a load that ends at once is not missed.
    blueprintSubscription =
        signalBus->SubscribeScoped<Kelvane::Scripts::BlueprintFlow::Signals::LoadBlueprintDataSuccessedSignal>(
            [this] { LoadBlueprintDone(); });
    blueprintReaderManager->LoadBlueprint(BlueprintAddress, BlueprintHash);
    auto sceneUp = Engine::WaitUntil(LoadingSceneStarted);
    co_await sceneUp;
    auto model = std::make_shared<UI::Screen::LoadingScreenModel>();
    model->LoadingType = UI::Screen::LoadingType::Logo;
    // A full bar does not mean that the tables are in; CompleteLoading, reached from here, waits
    // for them.
    model->LoadingDoneAction = [this] { CompletedLoading(); };
    auto open = OnDisplayLoading(std::move(model));
    co_await open;
}

void LoadingSceneManager::LoadBlueprintDone()
{
    // The result stays set, so tables that arrive before the bar is full are still seen when
    // CompleteLoading awaits them later.
    loadBlueprintDone.TrySetResult(true);
}

void LoadingSceneManager::CompletedLoading()
{
    CompleteLoading(lifetime.Token()).Forget();
}

Engine::Task<void> LoadingSceneManager::CompleteLoading(Engine::LifetimeToken owner)
{
    auto tables = loadBlueprintDone.Task();
    co_await tables;
    ShowAOAWhenOpen();
    notificationManager->InitNotify();
    // Without a network the method ends with the popup open. Only a tap on its reload leads on to
    // LoadGame, even if the connection comes back by itself.
    if (NetworkReachable()) {
        LoadGame();
        co_return;
    }
    auto model = std::make_shared<UI::PopUp::CheckConnectModel>();
    model->reloadAction = [this] { WaitInternetConnected(); };
    ScreenManager->OpenScreen<UI::PopUp::CheckConnectPopupPresenter>(std::move(model)).Forget();
}

bool LoadingSceneManager::IsReturningPlayer() const
{
    // Only the presence of the key counts, not what is stored. Start-up asks twice, for the advert
    // and for the choice of the first scene.
    return preferences->HasKey(std::string(LocalDataPrefix) + std::string(GameData::UserLocalData::ClassName));
}

void LoadingSceneManager::ShowAOAWhenOpen()
{
    if (IsReturningPlayer()) {
        adsManager->ShowOpenAds();
    }
}

void LoadingSceneManager::WaitInternetConnected()
{
    WaitThenLoadGame(lifetime.Token()).Forget();
}

Engine::Task<void> LoadingSceneManager::WaitThenLoadGame(Engine::LifetimeToken owner)
{
    auto reachable = Engine::WaitUntil(NetworkReachable);
    co_await reachable;
    LoadGame();
}

void LoadingSceneManager::LoadGame()
{
    // Each reload tap waits on its own; only the first to see the network hands over (a second run would load
    // the scene again and fill the item pools twice).
    if (handedOver) {
        return;
    }
    // Set before the work below, so another waiting task that resumes later returns at the test
    // above.
    handedOver = true;
    // The current level, the decoration pool and the last used ids are put in place before a scene
    // is asked for, so that the first scene starts from a prepared state.
    MakeFrontierLevelCurrent(*gameState, *classicLevels, userLocalData->ClassicModeData.MaxUnlockLevel);
    gameState->AddDecorationIDToRandomPool();
    gameState->LastDecorId = userLocalData->CurrentDecorationID;
    gameState->LastThemeId = userLocalData->CurrentThemeID;
    if (IsReturningPlayer()) {
        sceneDirector->LoadHomeScene();
    } else {
        sceneDirector->LoadGameScene();
    }
    adsManager->ShowBannerAds();
}

} // namespace Managers
