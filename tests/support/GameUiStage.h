#pragma once

// The game's screens and popups over the real screen flow, drawn in memory (ScreenFlowHeadlessStage.h), with the
// game's services bound in the project container as the game binds them: the player's records from the local data
// store, the shipped tables, the game state, the coin helper, the audio and application managers, the publishing
// services over the desktop stand-ins (adverts that load at once and fill, a one-second rewarded countdown, the
// network reachable, store pages recorded instead of opened), the game's component types, and a level system that
// records each build. The tests drive the popups like a player: taps on their buttons, on the advert's close
// button, outside them. Screenshots go to a folder under the build tree. No gtest in here.
//
// Link game_ui_componenttypes, game_publishing, game_model_* , engine_sdk, engine_storage and the screen flow.

#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdMediationSdk.h"
#include "engine/sdk/LocalAppOpenAdSdk.h"
#include "engine/sdk/LocalRemoteConfigSdk.h"
#include "engine/sdk/RecordingAnalyticsSdk.h"
#include "engine/sdk/RecordingMeasurementSdk.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/attribution/AttributionComponentTypes.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/ManagersComponentTypes.h"
#include "game/model/shop/ShopHelper.h"
#include "game/publishing/AdsManager.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/AppOpenAdLauncher.h"
#include "game/publishing/PublishingComponentTypes.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"
#include "game/ui/componenttypes/UiComponentTypes.h"
#include "tests/support/GameModelSupport.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace GameUiTesting {

// The game scene's level system as the popups see it: each build is written down with the items equipped for it
// (decoration, theme).
class RecordingLevelSystem : public Systems::ILevelSystem {
public:
    explicit RecordingLevelSystem(std::shared_ptr<GameData::UserLocalData> player) : player(std::move(player)) {}
    void ReGenerateLevel() override { builds.emplace_back(player->CurrentDecorationID, player->CurrentThemeID); }
    std::vector<std::pair<int, int>> builds;

private:
    std::shared_ptr<GameData::UserLocalData> player;
};

// Values the stage's services start from; change them before the stage is made.
struct GameUiOptions {
    // The rewarded advert's countdown, in seconds of frames.
    double rewardCountdown = 1;
    // The chance that a rewarded advert loads (0: none is ever ready).
    double rewardedFillRate = 1;
    // Further project bindings of a test (the scene director a screen takes, for one).
    std::function<void(Engine::DiContainer&)> bind;
};

class GameUiStage {
public:
    explicit GameUiStage(GameUiOptions options = {})
    {
        namespace fs = std::filesystem;
        Engine::Reachability::SetOverride(true);
        Engine::UrlOpener::SetSpawner([this](const std::vector<std::string>& arguments) {
            openedPages.push_back(arguments.back());
            return true;
        });
        Publishing::RegisterPublishingComponentTypes();
        Publishing::RegisterAttributionComponentTypes();
        Managers::RegisterManagersComponentTypes();

        Engine::AdMediationSettings adSettings;
        adSettings.initDelay = 0;
        for (Engine::AdFormatSettings* format :
             {&adSettings.banner, &adSettings.interstitial, &adSettings.rewarded, &adSettings.appOpen}) {
            format->loadDelay = 0;
        }
        adSettings.rewarded.countdown = options.rewardCountdown;
        adSettings.rewarded.fillRate = options.rewardedFillRate;
        adSettings.seed = 1;
        Engine::AppOpenSdkSettings second;
        second.initDelay = 0;
        second.loadDelay = 0;
        settings->Set("mediation", "rewardedAdUnitId", "reward-unit");
        settings->Set("mediation", "interstitialAdUnitId", "inter-unit");
        settings->Set("mediation", "bannerAdUnitId", "banner-unit");
        settings->Set("mediation", "appOpenAdUnitId", "open-unit");
        settings->Set("appOpenAds", "appOpenAdUnitId", "launcher-unit");
        settings->Set("store", "appDetailsPage", StorePage);

        ScreenFlowTests::HeadlessOptions stageOptions;
        stageOptions.bind = [this, adSettings, second, extra = options.bind](Engine::DiContainer& c) {
            dataFolder = fs::temp_directory_path() / ("lanternfall-gameui-" + std::to_string(::getpid()));
            fs::create_directories(dataFolder);
            Engine::Paths::SetDataFolder(dataFolder.string());
            mediation = std::make_shared<Engine::LocalAdMediationSdk>(adSettings);
            UI::RegisterUiComponentTypes();
            Bind(c, second);
            if (extra) {
                extra(c);
            }
        };
        stage = std::make_unique<ScreenFlowTests::HeadlessStage>(std::getenv("LANTERNFALL_ASSETS"), stageOptions);
        // The characters of the result popups: every skeleton of the catalog, read here on the main thread
        // because templates resolve them while they load.
        Engine::RegisterAnimComponents();
        for (const std::string& key : stage->assets->Catalog().KeysWithLabel("skeleton")) {
            skeletons[key.substr(key.find('/') + 1)] = Engine::SkeletonData::LoadFile(
                std::string(std::getenv("LANTERNFALL_ASSETS")) + "/" + stage->assets->Catalog().Find(key)->path);
        }
        Engine::SkeletonDataResolver::Set([this](const std::string& id) -> std::shared_ptr<Engine::SkeletonData> {
            auto found = skeletons.find(id);
            return found != skeletons.end() ? found->second : nullptr;
        });
        Drawing(false);
        auto& c = *stage->project;
        player = c.Resolve<GameData::UserLocalData>();
        reviews = c.Resolve<GameData::ReviewAppLocalData>();
        localData = c.Resolve<Kelvane::Scripts::LocalData::HandleLocalDataServices>();
        state = c.Resolve<GameData::GameState>();
        audio = c.Resolve<Managers::AudioManager>();
        ads = c.Resolve<Publishing::AdsManager>();
        shop = c.Resolve<UI::PopUp::Shop::ShopHelper>();
        levels = std::static_pointer_cast<RecordingLevelSystem>(c.Resolve<Systems::ILevelSystem>());
        // The game scene's sounds, as its scene manager loads them.
        for (const char* sound : {"click_button", "collect_item", "victory2", "reach_item", "fail"}) {
            audio->AddSFX(sound);
        }
        stage->Step(3);
    }

    ~GameUiStage()
    {
        stage.reset();
        Engine::SkeletonDataResolver::Clear();
        mediation.reset();
        Engine::UrlOpener::SetSpawner({});
        Engine::Reachability::SetOverride(std::nullopt);
        Engine::Paths::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }
    GameUiStage(const GameUiStage&) = delete;
    GameUiStage& operator=(const GameUiStage&) = delete;

    static constexpr const char* StorePage = "https://store.example/details";

    // Opens a popup as its opener does and lets its intro play.
    template <class TPresenter, class TModel> std::shared_ptr<TPresenter> Open(std::shared_ptr<TModel> model)
    {
        auto presenter = stage->Await(stage->manager->OpenScreen<TPresenter>(std::move(model)));
        stage->Settle();
        return presenter;
    }
    template <class TPresenter> std::shared_ptr<TPresenter> Open()
    {
        auto presenter = stage->Await(stage->manager->OpenScreen<TPresenter>());
        stage->Settle();
        return presenter;
    }
    // A player's tap on a button of a view, then the frames its transitions take.
    void Tap(const Engine::Component* target)
    {
        stage->Tap(target->gameObject());
        stage->Settle();
    }
    // Software frames are slow in test builds: frames are drawn only while drawing is on. Turn it on before a
    // popup opens whose blurred capture is to be seen.
    void Drawing(bool on)
    {
        if (!on) {
            stage->uiPass.reset();
            stage->renderer.reset();
        } else if (!stage->renderer) {
            stage->renderer = std::make_unique<Engine::SceneRenderer>(*stage->device);
            stage->uiPass = std::make_unique<Engine::UIRenderPass>(*stage->renderer);
        }
    }
    // Draws the frame and saves it as <folder>/<name>.png.
    void Shoot(const std::string& name, const std::string& folder)
    {
        Drawing(true);
        std::filesystem::create_directories(folder);
        stage->renderer->RenderFrame();
        stage->device->SaveFramePng(folder + "/" + name + ".png");
    }
    // A player's tap on the close button of the advert on screen.
    void CloseAdvert()
    {
        if (std::optional<Engine::Vector2> close = Engine::AdOverlay::CloseButtonScreenPosition()) {
            stage->Tap(*close);
            stage->Settle();
        }
    }

    std::unique_ptr<ScreenFlowTests::HeadlessStage> stage;
    std::shared_ptr<Engine::SdkSettings> settings = std::make_shared<Engine::SdkSettings>();
    std::shared_ptr<Engine::LocalAdMediationSdk> mediation;
    std::shared_ptr<Engine::RecordingAttributionSdk> attribution = std::make_shared<Engine::RecordingAttributionSdk>();
    std::shared_ptr<GameData::UserLocalData> player;
    std::shared_ptr<GameData::ReviewAppLocalData> reviews;
    std::shared_ptr<Kelvane::Scripts::LocalData::HandleLocalDataServices> localData;
    std::shared_ptr<GameData::GameState> state;
    std::shared_ptr<Managers::AudioManager> audio;
    std::shared_ptr<Publishing::AdsManager> ads;
    std::shared_ptr<UI::PopUp::Shop::ShopHelper> shop;
    std::shared_ptr<RecordingLevelSystem> levels;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc =
        GameTesting::ShippedTable<BlueprintLocal::MiscParamBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations =
        GameTesting::ShippedTable<BlueprintLocal::ShopDecorationDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> themes =
        GameTesting::ShippedTable<BlueprintLocal::ShopThemeDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic =
        GameTesting::ShippedTable<BlueprintLocal::ClassicLevelDataBlueprint>();
    // The addresses handed to the system opener, in order.
    std::vector<std::string> openedPages;
    std::filesystem::path dataFolder;
    std::map<std::string, std::shared_ptr<Engine::SkeletonData>> skeletons;

private:
    static std::shared_ptr<const Engine::ObjectTemplate> ShippedTemplate(const std::string& name)
    {
        const std::string path = std::string(std::getenv("LANTERNFALL_ASSETS")) + "/templates/" + name + ".json";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return Engine::ObjectTemplate::Parse(text.str(), path);
    }

    void Bind(Engine::DiContainer& c, const Engine::AppOpenSdkSettings& second)
    {
        using Kelvane::Scripts::LocalData::HandleLocalDataServices;
        c.Install<Installers::CasualSignalInstaller>();
        c.Bind<GameData::UserLocalData>()
            .FromResolveGetter<HandleLocalDataServices>(
                [](HandleLocalDataServices& store) { return store.Load<GameData::UserLocalData>(); })
            .AsCached();
        c.Bind<GameData::ReviewAppLocalData>()
            .FromResolveGetter<HandleLocalDataServices>(
                [](HandleLocalDataServices& store) { return store.Load<GameData::ReviewAppLocalData>(); })
            .AsCached();
        // The shipped tables in place of the blueprint flow's, which would load them at start-up.
        c.Rebind<BlueprintLocal::MiscParamBlueprint>().FromInstance(misc).AsSingle();
        c.Rebind<BlueprintLocal::ShopDecorationDataBlueprint>().FromInstance(decorations).AsSingle();
        c.Rebind<BlueprintLocal::ShopThemeDataBlueprint>().FromInstance(themes).AsSingle();
        c.Rebind<BlueprintLocal::ClassicLevelDataBlueprint>().FromInstance(classic).AsSingle();
        c.Rebind<BlueprintLocal::BonusLevelDataBlueprint>()
            .FromInstance(GameTesting::ShippedTable<BlueprintLocal::BonusLevelDataBlueprint>())
            .AsSingle();
        c.BindInstance(settings);
        c.Bind<Engine::IAttributionSdk>().FromInstance(attribution).AsSingle();
        c.Bind<Engine::IAdMediationSdk>().FromInstance(mediation).AsSingle();
        c.Bind<Engine::IAppOpenAdSdk>().FromInstance(std::make_shared<Engine::LocalAppOpenAdSdk>(second)).AsSingle();
        c.Bind<Engine::IAnalyticsSdk>().FromInstance(std::make_shared<Engine::RecordingAnalyticsSdk>()).AsSingle();
        c.Bind<Engine::IMeasurementSdk>().FromInstance(std::make_shared<Engine::RecordingMeasurementSdk>()).AsSingle();
        c.Bind<Engine::IRemoteConfigSdk>().FromInstance(std::make_shared<Engine::LocalRemoteConfigSdk>()).AsSingle();
        c.Bind<Managers::ApplicationManager>().FromNewComponentOnNewGameObject().AsSingle();
        c.Bind<Managers::AudioManager>().FromNewComponentOnNewGameObject().AsSingle();
        c.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
        c.Bind<GameData::GameState>().AsSingle();
        c.Bind<UI::PopUp::Shop::ShopHelper>().AsSingle();
        c.Bind<Publishing::RemoteConfigService>().AsSingle();
        c.Bind<QuenbyStudio_Lib>().FromComponentInNewPrefab(ShippedTemplate("QuenbyStudio_Lib")).AsSingle();
        c.Bind<Publishing::AppOpenAdLauncher>()
            .FromComponentInNewPrefab(ShippedTemplate("AppOpenAdLauncher"))
            .AsSingle()
            .NonLazy();
        c.Bind<Publishing::AnalyticsManager>().AsSingle();
        c.BindInterfacesAndSelfTo<Publishing::AdsManager>().AsSingle();
        c.Bind<Systems::ILevelSystem>()
            .FromMethod([](Engine::DiContainer& from) {
                return std::make_shared<RecordingLevelSystem>(from.Resolve<GameData::UserLocalData>());
            })
            .AsSingle();
    }
};

} // namespace GameUiTesting
