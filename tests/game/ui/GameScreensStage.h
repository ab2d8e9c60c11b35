#pragma once

// The game's screens over the real screen flow, drawn in memory: a headless stage (tests/support) whose project
// container holds what the game's project installer binds for them (the game's signals, the tables, the
// player's record from the local data store, the game state, the shop helper, the atlases, the audio manager,
// the game's scene director and the publishing services over the stand-in SDKs of the publishing tests), and a
// "HomeScene" of the test's own holding the placed views, whose installer registers the presenters a test names.
// A stub "GameScene" lets a level start load its scene.

#include "tests/game/publishing/PublishingTestSupport.h"
#include "tests/support/GameModelSupport.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneContext.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/managers/ManagersComponentTypes.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/theme/AtlasManager.h"
#include "game/model/theme/ThemeComponentTypes.h"
#include "game/model/utils/UtilsComponentTypes.h"

#include <cstdlib>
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

class GameScreensTest : public PublishingTesting::PublishingTest {
protected:
    void SetUp() override
    {
        PublishingTest::SetUp();
        Engine::RegisterAudioComponentTypes();
        Utils::RegisterUtilsComponentTypes();
        GamePlay::Theme::RegisterThemeComponentTypes();
        ::Managers::RegisterManagersComponentTypes();
    }
    void TearDown() override
    {
        ScreenFlowTests::TestSceneInstaller::extra = nullptr;
        stage.reset();
        PublishingTest::TearDown();
    }

    // Makes the stage with the tables set so far, loads the home scene with `placedViews` (template includes)
    // and `registerScreens` registering their presenters, and lets the advert stand-ins load. Frames are drawn
    // only when `draw` (for the tests that keep pictures).
    void Build(const std::string& placedViews, std::function<void(Engine::DiContainer&)> registerScreens,
               bool draw = false)
    {
        ScreenFlowTests::HeadlessOptions options;
        options.draw = draw;
        options.outputWidth = ScreenFlowTests::HeadlessWidth;
        options.outputHeight = ScreenFlowTests::HeadlessHeight;
        options.testAssets.push_back({"HomeScene", "scene", ScreenFlowTests::TestSceneJson("HomeScene", placedViews)});
        options.testAssets.push_back(
            {"GameScene", "scene", R"({"name": "GameScene", "objects": [{"name": "GameRoot"}]})"});
        options.bind = [this](Engine::DiContainer& c) { BindGame(c); };
        stage = std::make_unique<ScreenFlowTests::HeadlessStage>(std::getenv("LANTERNFALL_ASSETS"), options);
        player = stage->project->Resolve<GameData::UserLocalData>();
        gameState = stage->project->Resolve<GameData::GameState>();
        ads = stage->project->Resolve<Publishing::AdsManager>();
        audio = stage->project->Resolve<::Managers::AudioManager>();
        sceneDirector = stage->project->Resolve<::Managers::CasualSceneDirector>();
        ScreenFlowTests::TestSceneInstaller::extra = std::move(registerScreens);
        stage->Await(sceneDirector->LoadSingleSceneAsync("HomeScene"));
        audio = stage->project->Resolve<::Managers::AudioManager>();
        audio->AddSFX("click_button");
        stage->Step(3);
    }

    // The record as the local data store writes it on pause and quit.
    nlohmann::json SavedPlayer()
    {
        stage->project->Resolve<Kelvane::Scripts::LocalData::HandleLocalDataServices>()->StoreAllToLocal();
        auto store = stage->project->Resolve<Engine::PreferenceStore>();
        return nlohmann::json::parse(store->GetString("LD-UserLocalData"));
    }

    // A drag of the finger from `from` to `to` over `frames` frames (one move a frame), then the release.
    void Swipe(Engine::Vector2 from, Engine::Vector2 to, int frames)
    {
        Engine::Input::QueueFingerDown(0, from);
        stage->Step();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Engine::Input::QueueFingerMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            stage->Step();
        }
        Engine::Input::QueueFingerUp(0, to);
        stage->Step();
    }
    void Tap(Engine::Component& target) { stage->Tap(target.gameObject()); }

    // Saves the frame as a PNG under the test's build folder (the stage draws).
    void Shoot(const std::string& name)
    {
        ASSERT_TRUE(stage->device) << "built without drawing";
        stage->Step();
        stage->device->SaveFramePng(name + ".png");
    }

    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic =
        GameTesting::ShippedTable<BlueprintLocal::ClassicLevelDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations =
        GameTesting::ShippedTable<BlueprintLocal::ShopDecorationDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> themes =
        GameTesting::ShippedTable<BlueprintLocal::ShopThemeDataBlueprint>();
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc =
        GameTesting::ShippedTable<BlueprintLocal::MiscParamBlueprint>();

    std::unique_ptr<ScreenFlowTests::HeadlessStage> stage;
    std::shared_ptr<GameData::UserLocalData> player;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Publishing::AdsManager> ads;
    std::shared_ptr<::Managers::AudioManager> audio;
    std::shared_ptr<::Managers::CasualSceneDirector> sceneDirector;

private:
    void BindGame(Engine::DiContainer& c)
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
        // The publishing services, as the publishing tests bind them.
        c.BindInstance(remoteConfig);
        c.Bind<Engine::IAdMediationSdk>().FromInstance(mediation).AsSingle();
        c.Bind<Engine::IAppOpenAdSdk>().FromInstance(appOpenSdk).AsSingle();
        c.Bind<Engine::IAnalyticsSdk>().FromInstance(analyticsSdk).AsSingle();
        c.Bind<Engine::IAttributionSdk>().FromInstance(attributionSdk).AsSingle();
        c.Bind<Engine::IMeasurementSdk>().FromInstance(measurementSdk).AsSingle();
        c.BindInstance(settings);
        c.BindInterfacesAndSelfTo<Publishing::AdsManager>().AsSingle();
        c.Bind<Publishing::AppOpenAdLauncher>()
            .FromComponentInNewPrefab(ShippedTemplate("AppOpenAdLauncher"))
            .AsSingle()
            .NonLazy();
        c.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
        c.Bind<QuenbyStudio_Lib>().FromComponentInNewPrefab(ShippedTemplate("QuenbyStudio_Lib")).AsSingle();
        c.Bind<Publishing::AnalyticsManager>().AsSingle();
    }
};

} // namespace GameScreensTesting
