#pragma once

// The game's screens over the real screen flow, drawn in memory (no gtest in here: the benchmarks use it too): a
// headless stage (tests/support) whose project container holds what the game's project installer binds for the
// screens (the game's signals, the tables, the player's record from the local data store, the game state, the
// shop helper, the atlases, the audio manager and the game's scene director, with the publishing services a
// caller binds), and a "HomeScene" of the caller's own holding the placed views, whose installer registers the
// presenters the caller names. A stub "GameScene" lets a level start load its scene.

#include "tests/support/GameModelSupport.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneContext.h"
#include "engine/sdk/IAdMediationSdk.h"
#include "engine/sdk/IAnalyticsSdk.h"
#include "engine/sdk/IAppOpenAdSdk.h"
#include "engine/sdk/IAttributionSdk.h"
#include "engine/sdk/IMeasurementSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "game/model/attribution/AttributionComponentTypes.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/managers/ManagersComponentTypes.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/theme/AtlasManager.h"
#include "game/model/theme/ThemeComponentTypes.h"
#include "game/model/utils/UtilsComponentTypes.h"
#include "game/publishing/AdsManager.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/AppOpenAdLauncher.h"
#include "game/publishing/PublishingComponentTypes.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"

#include <fstream>
#include <sstream>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace GameScreensTesting {

namespace Managers = Kelvane::Scripts::ScreenFlow::Managers;

// A table read from CSV text of the test's own.
template <class Table> std::shared_ptr<Table> TableFromCsv(const std::string& csv)
{
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    auto table = std::make_shared<Table>();
    table->DeserializeFromCsv(csv);
    return table;
}

// `count` classic levels of one cell each; the levels in `giftLevels` give a decoration.
inline std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> ClassicLevels(int count, std::set<int> giftLevels)
{
    std::string csv =
        "LevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,Character\n";
    for (int id = 1; id <= count; ++id) {
        csv += std::to_string(id) + ",\"1,1\",false,[],[]," + (giftLevels.contains(id) ? "Decoration" : " ") +
               ",10,0,false,boy\n";
    }
    return TableFromCsv<BlueprintLocal::ClassicLevelDataBlueprint>(csv);
}

// `count` decorations: the shipped eight (their prices and unlock ways), then more at 50 coins each.
inline std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> Decorations(int count)
{
    const char* shipped[] = {"0,Gift",    "100,Gift", "150,Ads",  "200,Gift",
                             "250,Daily", "300,Ads",  "400,Gift", "500,Ads"};
    std::string csv = "ItemID,ItemName,Price,Unlock\n";
    for (int id = 1; id <= count; ++id) {
        csv += std::to_string(id) + ",Item" + std::to_string(id) + "," + (id <= 8 ? shipped[id - 1] : "50,Ads") + "\n";
    }
    return TableFromCsv<BlueprintLocal::ShopDecorationDataBlueprint>(csv);
}

// The SDKs under the publishing services (stand-ins of the caller's choice) and the remote configuration.
struct PublishingSdks {
    std::shared_ptr<Engine::IAdMediationSdk> mediation;
    std::shared_ptr<Engine::IAppOpenAdSdk> appOpen;
    std::shared_ptr<Engine::IAnalyticsSdk> analytics;
    std::shared_ptr<Engine::IAttributionSdk> attribution;
    std::shared_ptr<Engine::IMeasurementSdk> measurement;
    std::shared_ptr<Engine::SdkSettings> settings;
    std::shared_ptr<Publishing::RemoteConfigService> remoteConfig;
};

// The game's side of the stage. Set the tables and the SDKs, then MakeStage.
class GameScreens {
public:
    GameScreens()
    {
        Utils::RegisterUtilsComponentTypes();
        GamePlay::Theme::RegisterThemeComponentTypes();
        ::Managers::RegisterManagersComponentTypes();
        Engine::RegisterAudioComponentTypes();
        Publishing::RegisterPublishingComponentTypes();
        Publishing::RegisterAttributionComponentTypes();
    }
    ~GameScreens() { ScreenFlowTests::TestSceneInstaller::extra = nullptr; }

    // Makes the stage, loads the home scene with `placedViews` (template includes) and `registerScreens`
    // registering their presenters. Frames are drawn only when `draw`.
    std::unique_ptr<ScreenFlowTests::HeadlessStage> MakeStage(const std::string& assetsFolder,
                                                              const std::string& placedViews,
                                                              std::function<void(Engine::DiContainer&)> registerScreens,
                                                              bool draw)
    {
        ScreenFlowTests::HeadlessOptions options;
        options.draw = draw;
        options.testAssets.push_back({"HomeScene", "scene", ScreenFlowTests::TestSceneJson("HomeScene", placedViews)});
        options.testAssets.push_back(
            {"GameScene", "scene", R"({"name": "GameScene", "objects": [{"name": "GameRoot"}]})"});
        options.bind = [this, assetsFolder](Engine::DiContainer& c) { Bind(c, assetsFolder); };
        auto stage = std::make_unique<ScreenFlowTests::HeadlessStage>(assetsFolder, options);
        ScreenFlowTests::TestSceneInstaller::extra = std::move(registerScreens);
        stage->Await(stage->project->Resolve<::Managers::CasualSceneDirector>()->LoadSingleSceneAsync("HomeScene"));
        stage->project->Resolve<::Managers::AudioManager>()->AddSFX("click_button");
        stage->Step(3);
        return stage;
    }

    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic =
        GameTesting::ShippedTable<BlueprintLocal::ClassicLevelDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations =
        GameTesting::ShippedTable<BlueprintLocal::ShopDecorationDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> themes =
        GameTesting::ShippedTable<BlueprintLocal::ShopThemeDataBlueprint>();
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc =
        GameTesting::ShippedTable<BlueprintLocal::MiscParamBlueprint>();
    PublishingSdks sdks;

private:
    static std::shared_ptr<const Engine::ObjectTemplate> ShippedTemplate(const std::string& assetsFolder,
                                                                         const std::string& name)
    {
        const std::string path = assetsFolder + "/templates/" + name + ".json";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return Engine::ObjectTemplate::Parse(text.str(), path);
    }

    void Bind(Engine::DiContainer& c, const std::string& assetsFolder)
    {
        c.Install<Installers::CasualSignalInstaller>();
        c.Rebind<Managers::SceneDirector>().To<::Managers::CasualSceneDirector>().AsSingle();
        c.Bind<::Managers::CasualSceneDirector>().AsSingle();
        // The framework root binds every table empty; these are the test's.
        c.Rebind<BlueprintLocal::ClassicLevelDataBlueprint>().FromInstance(classic).AsSingle();
        c.Rebind<BlueprintLocal::BonusLevelDataBlueprint>()
            .FromInstance(GameTesting::ShippedTable<BlueprintLocal::BonusLevelDataBlueprint>())
            .AsSingle();
        c.Rebind<BlueprintLocal::ShopDecorationDataBlueprint>().FromInstance(decorations).AsSingle();
        c.Rebind<BlueprintLocal::ShopThemeDataBlueprint>().FromInstance(themes).AsSingle();
        c.Rebind<BlueprintLocal::MiscParamBlueprint>().FromInstance(misc).AsSingle();
        c.Bind<GameData::UserLocalData>()
            .FromResolveGetter<Kelvane::Scripts::LocalData::HandleLocalDataServices>(
                [](Kelvane::Scripts::LocalData::HandleLocalDataServices& store) {
                    return store.Load<GameData::UserLocalData>();
                })
            .AsCached();
        c.Bind<GameData::GameState>().AsSingle();
        c.Bind<UI::PopUp::Shop::ShopHelper>().AsSingle();
        c.BindInterfacesAndSelfTo<GamePlay::Theme::AtlasManager>().AsSingle();
        c.Bind<::Managers::AudioManager>().FromNewComponentOnNewGameObject().AsSingle();
        // The publishing services, as the project installer binds them.
        c.BindInstance(sdks.remoteConfig);
        c.Bind<Engine::IAdMediationSdk>().FromInstance(sdks.mediation).AsSingle();
        c.Bind<Engine::IAppOpenAdSdk>().FromInstance(sdks.appOpen).AsSingle();
        c.Bind<Engine::IAnalyticsSdk>().FromInstance(sdks.analytics).AsSingle();
        c.Bind<Engine::IAttributionSdk>().FromInstance(sdks.attribution).AsSingle();
        c.Bind<Engine::IMeasurementSdk>().FromInstance(sdks.measurement).AsSingle();
        c.BindInstance(sdks.settings);
        c.BindInterfacesAndSelfTo<Publishing::AdsManager>().AsSingle();
        c.Bind<Publishing::AppOpenAdLauncher>()
            .FromComponentInNewPrefab(ShippedTemplate(assetsFolder, "AppOpenAdLauncher"))
            .AsSingle()
            .NonLazy();
        c.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
        c.Bind<QuenbyStudio_Lib>()
            .FromComponentInNewPrefab(ShippedTemplate(assetsFolder, "QuenbyStudio_Lib"))
            .AsSingle();
        c.Bind<Publishing::AnalyticsManager>().AsSingle();
    }
};

} // namespace GameScreensTesting
