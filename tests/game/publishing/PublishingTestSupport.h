#pragma once

#include "tests/engine/sdk/SdkTestSupport.h"

#include "engine/core/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneContext.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdMediationSdk.h"
#include "engine/sdk/LocalAppOpenAdSdk.h"
#include "engine/sdk/LocalRemoteConfigSdk.h"
#include "engine/sdk/RecordingAnalyticsSdk.h"
#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/RecordingMeasurementSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/model/attribution/AttributionComponentTypes.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/signals/CasualSignalInstaller.h"
#include "game/publishing/AdMediationController.h"
#include "game/publishing/AdsManager.h"
#include "game/publishing/AnalyticsController.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/AppOpenAdLauncher.h"
#include "game/publishing/PublishingComponentTypes.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace PublishingTesting {

// The stand-in SDKs (adverts that load at once and always fill, a rewarded countdown of one second), a
// project container with the game's signals, a fake wall clock the tests move, the network reachable, and
// the remote configuration service over the local remote-configuration SDK.
class PublishingTest : public SdkTesting::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // 20000 whole days after the epoch, which is midnight UTC. Every test starts from this
        // same instant, so expected times do not depend on the machine's clock.
        Engine::Time::SetFakeUtcNow(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000)));
        Engine::Reachability::SetOverride(true);
        // Registered before any prefab is made, so the component types are known by the time
        // Build() creates the shipped templates.
        Publishing::RegisterPublishingComponentTypes();
        Publishing::RegisterAttributionComponentTypes();

        Engine::AdMediationSettings ads;
        ads.initDelay = 0;
        // The loop goes over pointers because it has to change the settings inside `ads`; a list
        // of the structures themselves would hold copies and leave the real delays as they were.
        for (Engine::AdFormatSettings* f : {&ads.banner, &ads.interstitial, &ads.rewarded, &ads.appOpen}) {
            f->loadDelay = 0;
        }
        ads.rewarded.countdown = 1;
        ads.rewarded.placement = "rewarded_main";
        // A fixed seed keeps whatever the SDK draws from it the same from run to run.
        ads.seed = 1;
        mediation = std::make_shared<Engine::LocalAdMediationSdk>(ads);
        Engine::AppOpenSdkSettings second;
        second.initDelay = 0;
        second.loadDelay = 0;
        appOpenSdk = std::make_shared<Engine::LocalAppOpenAdSdk>(second);

        // Each unit has its own name, so a test can tell which setting reached an SDK. The
        // app-open key appears in two sections with different values, since the mediation path and
        // the launcher read separate ones.
        settings->Set("mediation", "bannerAdUnitId", "banner-unit");
        settings->Set("mediation", "interstitialAdUnitId", "inter-unit");
        settings->Set("mediation", "rewardedAdUnitId", "reward-unit");
        settings->Set("mediation", "appOpenAdUnitId", "open-unit");
        settings->Set("appOpenAds", "appOpenAdUnitId", "launcher-unit");
        settings->Set("store", "appDetailsPage", "https://store.example/details");

        project = Engine::DiContainer::Create();
        // The bus is installed before the game's signals are added and before it is resolved
        // below.
        Engine::SignalBusInstaller::Install(*project);
        project->Install<Installers::CasualSignalInstaller>();
        bus = project->Resolve<Engine::SignalBus>();
        // Built over the same remoteSdk that FetchRemote() configures, so a test can script a
        // fetch after the service exists.
        remoteConfig = std::make_shared<Publishing::RemoteConfigService>(remoteSdk);
    }
    // Takes things down in the reverse of their use: scene objects go first, while the container
    // and the SDKs still exist, then the container, then the SDKs. PublishingWorld does not
    // override this, so its own pointers to services last until the fixture object is destroyed,
    // after the container has been disposed.
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        remoteConfig.reset();
        project->Dispose();
        project.reset();
        mediation.reset();
        appOpenSdk.reset();
        // These overrides are static state that outlives the fixture. Left in place, they would
        // carry the fake network and clock into the next test of the process.
        Engine::Reachability::SetOverride(std::nullopt);
        Engine::Time::SetFakeUtcNow(std::nullopt);
        SdkTest::TearDown();
    }

    // Moves the wall clock.
    static void Advance(double seconds)
    {
        // A count of seconds in double does not convert implicitly to the clock's whole ticks,
        // hence the cast. Fractions such as 12.5 seconds are kept down to the clock's own tick.
        Engine::Time::AdvanceFakeUtcNow(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    }

    // A successful remote fetch of these values (a JSON object), taken by the service.
    void FetchRemote(const std::string& values)
    {
        // The last value is the delay: with 0 the result is due at once, and the three frames
        // below let it reach the service.
        remoteSdk->Configure({Write("remote.json", values), Engine::RemoteFetchOutcome::Success, 0});
        remoteConfig->FetchData();
        Step(3);
        // The flag says that a fetch has ended, not that it succeeded; it is also true after a
        // failed one. A failed ASSERT leaves only this helper, so the calling test would carry on.
        ASSERT_TRUE(remoteConfig->IsCompletedCompletedFetch());
    }

    static std::shared_ptr<const Engine::ObjectTemplate> ShippedTemplate(const std::string& name)
    {
        // Uses the template the game ships instead of a copy made for the tests, so a change to
        // that asset shows up here.
        std::string path = std::string(SDK_ASSETS_DIR) + "/templates/" + name + ".json";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return Engine::ObjectTemplate::Parse(text.str(), path);
    }

    std::shared_ptr<Engine::LocalAdMediationSdk> mediation;
    std::shared_ptr<Engine::LocalAppOpenAdSdk> appOpenSdk;
    // Made with the fixture, before SetUp(), because it needs no settings. GoogleTest builds a new
    // fixture for each test, so the recorders start empty every time.
    std::shared_ptr<Engine::LocalRemoteConfigSdk> remoteSdk = std::make_shared<Engine::LocalRemoteConfigSdk>();
    std::shared_ptr<Engine::RecordingAnalyticsSdk> analyticsSdk = std::make_shared<Engine::RecordingAnalyticsSdk>();
    std::shared_ptr<Engine::RecordingAttributionSdk> attributionSdk =
        std::make_shared<Engine::RecordingAttributionSdk>();
    std::shared_ptr<Engine::RecordingMeasurementSdk> measurementSdk =
        std::make_shared<Engine::RecordingMeasurementSdk>();
    std::shared_ptr<Engine::SdkSettings> settings = std::make_shared<Engine::SdkSettings>();
    std::shared_ptr<Engine::MemoryPreferenceStore> preferences = std::make_shared<Engine::MemoryPreferenceStore>();
    std::shared_ptr<Engine::DiContainer> project;
    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Publishing::RemoteConfigService> remoteConfig;
};

// The publishing services bound as the project installer binds them: the publishing root and the second
// app-open path from their shipped templates, the advert manager and the analytics vocabulary, over the
// stand-in SDKs, the player's record and the game state. Build() starts the container and lets the SDKs set
// up and load one advert of each format; the events of the start-up are cleared unless `keepEvents`.
class PublishingWorld : public PublishingTest {
protected:
    // SetUp() does not call this, so a test can still change the settings, the player or the
    // remote values before the services start. All bindings come before Start(), and the services
    // are resolved after it.
    void Build(bool keepEvents = false)
    {
        auto& c = *project;
        c.BindInstance(remoteConfig);
        c.Bind<Engine::IAdMediationSdk>().FromInstance(mediation).AsSingle();
        c.Bind<Engine::IAppOpenAdSdk>().FromInstance(appOpenSdk).AsSingle();
        c.Bind<Engine::IAnalyticsSdk>().FromInstance(analyticsSdk).AsSingle();
        c.Bind<Engine::IAttributionSdk>().FromInstance(attributionSdk).AsSingle();
        c.Bind<Engine::IMeasurementSdk>().FromInstance(measurementSdk).AsSingle();
        c.Bind<Engine::PreferenceStore>().FromInstance(preferences).AsSingle();
        c.BindInstance(settings);
        // The container shares the fixture's own object, so a coin count or level set on `player`
        // in a test is what the services read.
        c.BindInstance(player);
        // The blueprints are bound as constructed, with no data loaded into them here.
        c.BindInstance(std::make_shared<BlueprintLocal::MiscParamBlueprint>());
        c.BindInstance(std::make_shared<BlueprintLocal::ClassicLevelDataBlueprint>());
        c.BindInstance(std::make_shared<BlueprintLocal::BonusLevelDataBlueprint>());
        c.BindInstance(std::make_shared<BlueprintLocal::ShopDecorationDataBlueprint>());
        c.BindInstance(std::make_shared<BlueprintLocal::ShopThemeDataBlueprint>());
        c.BindInterfacesAndSelfTo<Publishing::AdsManager>().AsSingle();
        // NonLazy because nothing below resolves the launcher; it would otherwise not be asked
        // for.
        c.Bind<Publishing::AppOpenAdLauncher>()
            .FromComponentInNewPrefab(ShippedTemplate("AppOpenAdLauncher"))
            .AsSingle()
            .NonLazy();
        c.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
        c.Bind<GameData::GameState>().AsSingle();
        c.Bind<UI::PopUp::Shop::ShopHelper>().AsSingle();
        c.Bind<QuenbyStudio_Lib>().FromComponentInNewPrefab(ShippedTemplate("QuenbyStudio_Lib")).AsSingle();
        c.Bind<Publishing::AnalyticsManager>().AsSingle();
        c.Start();
        ads = c.Resolve<Publishing::AdsManager>();
        root = c.Resolve<QuenbyStudio_Lib>();
        gameState = c.Resolve<GameData::GameState>();
        analyticsManager = c.Resolve<Publishing::AnalyticsManager>();
        // The SDK delays are zero, so a few frames are enough for set-up and first loads. This has
        // to come before the clearing, or late start-up events would land in a test's list.
        Step(3);
        if (!keepEvents) {
            // Only the analytics and attribution records are cleared; measurementSdk keeps what it
            // received during start-up.
            analyticsSdk->Clear();
            attributionSdk->ClearEvents();
        }
    }

    // Usable only after Build(), since `root` is null before it.
    AdMediationController& Bridge() { return *root->adMediation; }
    // The current level: `id`, a bonus level when `bonus`.
    void Playing(int id, bool bonus = false)
    {
        // Tiles and elements are empty JSON arrays, because these tests need only the level's
        // number and kind. Each call makes a new LevelData, so nothing set on the previous level
        // carries over.
        BlueprintLocal::LevelDataRecord record;
        record.LevelID = id;
        record.TileData = "[]";
        record.ElementData = "[]";
        gameState->CurrentLevelData = std::make_shared<GameData::LevelData>(record);
        gameState->CurrentLevelData->IsBonusLevel = bonus;
    }
    // Names in the order they were recorded, for tests that check which events went out but not
    // their parameters.
    std::vector<std::string> AttributionNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : attributionSdk->Events()) {
            names.push_back(e.name);
        }
        return names;
    }

    std::shared_ptr<GameData::UserLocalData> player = std::make_shared<GameData::UserLocalData>();
    std::shared_ptr<Publishing::AdsManager> ads;
    std::shared_ptr<QuenbyStudio_Lib> root;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Publishing::AnalyticsManager> analyticsManager;
};

} // namespace PublishingTesting
