#pragma once

// The game's screens drawn for real, in memory, over the shipped assets: the screen-flow stage
// (tests/support/ScreenFlowHeadlessStage.h) with the game services the screens take bound in the project
// container: the shipped tables (or tables a test gives as CSV text), a fresh player record, the game state, the
// audio manager with the click sound loaded, and the game's scene director. Frames are a third of the logical
// size. Link game_model_gamedata, game_model_managers and engine_sdk.

#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "framework/screenflow/view/ViewComponentTypes.h"
#include "game/model/blueprint/DailyRewardDataBlueprint.h"
#include "game/model/blueprint/ModeDataBlueprint.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/GameModelSupport.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace GameUiTesting {

inline constexpr int Width = 360;
inline constexpr int Height = 640;

// A table read from CSV text, or the shipped one.
template <class Table> std::shared_ptr<Table> TableOf(const std::optional<std::string>& csv)
{
    if (!csv) {
        return GameTesting::ShippedTable<Table>();
    }
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    auto table = std::make_shared<Table>();
    table->DeserializeFromCsv(*csv);
    return table;
}

// Fills the table the project container holds (the framework's table installer binds every game table) with
// the shipped rows or `csv`.
template <class Table>
std::shared_ptr<Table> Fill(Engine::DiContainer& container, const std::optional<std::string>& csv)
{
    auto table = container.Resolve<Table>();
    table->DeserializeFromCsv(
        csv ? *csv
            : *Engine::Paths::ReadResourceText("BlueprintData/" + std::string(Table::BlueprintReader.DataPath())));
    return table;
}

// A classic level table of `count` empty levels (ids 1 to count).
inline std::string ClassicLevels(int count)
{
    std::string csv = "LevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,"
                      "Character\n";
    for (int id = 1; id <= count; ++id) {
        csv += std::to_string(id) + ",\"1,1\",false,[],[],,0,0,false,boy\n";
    }
    return csv;
}

// What a test changes of the shipped data.
struct GameUiData {
    std::optional<std::string> classicLevels;
    std::optional<std::string> modes;
    std::optional<std::string> dailyRewards;
};

class GameUiTest : public ::testing::Test {
protected:
    void SetUp() override { Build({}); }
    void TearDown() override
    {
        sceneLoads.reset();
        stage.reset();
    }

    // Replaces the stage with one over `data`.
    void Build(const GameUiData& data)
    {
        sceneLoads.reset();
        stage.reset();
        BlueprintLocal::GameBlueprintRegistry::RegisterAll();
        player = std::make_shared<GameData::UserLocalData>();
        ScreenFlowTests::HeadlessOptions options;
        options.outputWidth = Width;
        options.outputHeight = Height;
        options.bind = [this](Engine::DiContainer& c) {
            c.BindInstance(player);
            c.Bind<Engine::IAttributionSdk>()
                .FromInstance(std::make_shared<Engine::RecordingAttributionSdk>())
                .AsSingle();
            c.BindInstance(std::make_shared<Engine::SdkSettings>());
            c.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
            c.Bind<GameData::GameState>().AsSingle();
            c.Bind<Managers::AudioManager>().FromNewComponentOnNewGameObject().AsSingle();
            // Made at the start, as the project installer makes it: it names the first scene.
            c.Bind<Managers::CasualSceneDirector>().AsSingle().NonLazy();
        };
        stage = std::make_unique<ScreenFlowTests::HeadlessStage>(std::getenv("LANTERNFALL_ASSETS"), options);
        Engine::DiContainer& project = *stage->project;
        classic = Fill<BlueprintLocal::ClassicLevelDataBlueprint>(project, data.classicLevels);
        modes = Fill<BlueprintLocal::ModeDataBlueprint>(project, data.modes);
        dailyRewards = Fill<BlueprintLocal::DailyRewardDataBlueprint>(project, data.dailyRewards);
        Fill<BlueprintLocal::BonusLevelDataBlueprint>(project, std::nullopt);
        Fill<BlueprintLocal::ShopDecorationDataBlueprint>(project, std::nullopt);
        Fill<BlueprintLocal::ShopThemeDataBlueprint>(project, std::nullopt);
        Kelvane::Scripts::ScreenFlow::BaseScreen::View::RegisterViewComponentTypes();
        RegisterViews();
        audio = stage->project->Resolve<Managers::AudioManager>();
        audio->AddSFX("click_button");
        sceneLoads = std::make_unique<
            Engine::Testing::SignalRecorder<Kelvane::Scripts::ScreenFlow::Signals::StartLoadingNewSceneSignal>>(
            *stage->project->Resolve<Engine::SignalBus>());
    }

    // Registers the view types the test opens.
    virtual void RegisterViews() = 0;

    bool ClickPlaying() const { return audio->SfxSource("click_button")->IsPlaying(); }
    void StopClick() const { audio->SfxSource("click_button")->Stop(); }

    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic;
    std::shared_ptr<BlueprintLocal::ModeDataBlueprint> modes;
    std::shared_ptr<BlueprintLocal::DailyRewardDataBlueprint> dailyRewards;
    std::shared_ptr<GameData::UserLocalData> player;
    std::unique_ptr<ScreenFlowTests::HeadlessStage> stage;
    std::shared_ptr<Managers::AudioManager> audio;
    // Each start of a scene switch (the game scene's load, for one).
    std::unique_ptr<Engine::Testing::SignalRecorder<Kelvane::Scripts::ScreenFlow::Signals::StartLoadingNewSceneSignal>>
        sceneLoads;
};

} // namespace GameUiTesting
