#pragma once

#include "engine/async/CompletionSource.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/storage/PreferenceStore.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/tableloader/CasualDebugBlueprintReaderManager.h"
#include "game/publishing/AdsManager.h"
#include "game/publishing/NotificationManager.h"
#include "game/publishing/RemoteConfigService.h"
#include "game/startup/BaseSceneManager.h"

#include <memory>
#include <string>

namespace Managers {

// The application's start-up, once per launch (bound in the project container): it starts the remote
// configuration's fetch and the table load, shows the loading screen in its logo form, and once the bar is full
// and the tables are in asks for the launch app-open advert (a returning player only), replaces the notification
// schedule, waits for the network when there is none (through the check-connection popup), prepares the game state
// and opens the first scene: the home scene for a returning player, the game scene at once on a first launch.
//
// A first launch is one whose player record ("LD-UserLocalData") has never been written; the record is written
// when the application pauses or quits, so the whole first run counts as one.
//
// The project container starts before the first scene is built, so the loading screen opens once the loading
// scene's container has started (its placed screen is registered then). The hand-over to the first scene runs
// once, however often the check-connection popup's reload is tapped. Main thread only.
class LoadingSceneManager : public BaseSceneManager {
public:
    using Inject =
        Engine::Inject<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager, Engine::SignalBus, GameData::GameState,
                       Publishing::RemoteConfigService, ApplicationManager, CasualDebugBlueprintReaderManager,
                       CasualSceneDirector, Publishing::AdsManager, MobileNotification::NotificationManager,
                       GameData::UserLocalData, Engine::PreferenceStore, BlueprintLocal::ClassicLevelDataBlueprint>;

    static constexpr const char* LocalDataPrefix = "LD-";
    static constexpr const char* BlueprintAddress = "v1.0";
    static constexpr const char* BlueprintHash = "test";

    LoadingSceneManager(std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                        std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::GameState> gameState,
                        std::shared_ptr<Publishing::RemoteConfigService> remoteConfig,
                        std::shared_ptr<ApplicationManager> appManager,
                        std::shared_ptr<CasualDebugBlueprintReaderManager> blueprintReaderManager,
                        std::shared_ptr<CasualSceneDirector> sceneDirector,
                        std::shared_ptr<Publishing::AdsManager> adsManager,
                        std::shared_ptr<MobileNotification::NotificationManager> notificationManager,
                        std::shared_ptr<GameData::UserLocalData> userLocalData,
                        std::shared_ptr<Engine::PreferenceStore> preferences,
                        std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevels);

    // Starts the start-up sequence and returns.
    void Initialize() override;
    void Dispose() override;

    // The tables are in (LoadBlueprintDataSuccessedSignal); a second call changes nothing.
    void LoadBlueprintDone();
    // The loading screen's done action: waits for the tables, then goes on as the class comment says.
    void CompletedLoading();
    // The launch app-open advert, for a returning player only.
    void ShowAOAWhenOpen();
    // The check-connection popup's reload: waits for the network, testing once a frame, then hands over.
    void WaitInternetConnected();
    // The hand-over to the first scene (once).
    void LoadGame();

    // The player record has been written before (a returning player).
    bool IsReturningPlayer() const;

private:
    Engine::Task<void> StartUp(Engine::LifetimeToken owner);
    Engine::Task<void> CompleteLoading(Engine::LifetimeToken owner);
    Engine::Task<void> WaitThenLoadGame(Engine::LifetimeToken owner);

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Publishing::RemoteConfigService> remoteConfig;
    std::shared_ptr<CasualDebugBlueprintReaderManager> blueprintReaderManager;
    std::shared_ptr<CasualSceneDirector> sceneDirector;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<MobileNotification::NotificationManager> notificationManager;
    std::shared_ptr<ApplicationManager> appManager;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Engine::PreferenceStore> preferences;
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevels;
    Engine::CompletionSource<bool> loadBlueprintDone;
    Engine::ScopedSignalSubscription blueprintSubscription;
    bool handedOver = false;
    Engine::Lifetime lifetime;
};

} // namespace Managers
