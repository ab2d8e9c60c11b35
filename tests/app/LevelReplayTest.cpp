// Every shipped level won by its stored solution, replayed headless through the game's real systems: the level
// run's containers and game scene, the level builder, the touch reader, the drawer and line, the boy and the
// element templates, physics. Each level is played at the frontier; the script starts with the level's build.
// The solutions (tests/data/levels/solutions) are listed by index.json; each entry is one test.
#include "engine/di/SignalBus.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/ui/gamescreen/GameScreenPresenter.h"
#include "game/ui/gamescreen/GameScreenView.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

struct StoredSolution {
    std::string table;
    int level = 0;
    std::string script;
    int winFrame = 0;
};

std::vector<StoredSolution> ReadIndex()
{
    std::ifstream in(std::string(LEVEL_SOLUTIONS_DIR) + "/index.json");
    std::vector<StoredSolution> solutions;
    if (!in) {
        return solutions;
    }
    const nlohmann::json index = nlohmann::json::parse(in);
    for (const nlohmann::json& entry : index.at("levels")) {
        solutions.push_back({entry.at("table").get<std::string>(), entry.at("level").get<int>(),
                             entry.at("script").get<std::string>(), entry.at("winFrame").get<int>()});
    }
    return solutions;
}

class LevelReplayTest : public ::testing::TestWithParam<StoredSolution> {};

TEST_P(LevelReplayTest, TheStoredSolutionWinsTheLevel)
{
    const StoredSolution& solution = GetParam();
    const bool bonus = solution.table == "BonusLevelData";
    const std::string name = (bonus ? "bonus level after " : "classic level ") + std::to_string(solution.level);

    GameTesting::GameWorld world;
    world.Start();
    world.DriveLevelsByHand();
    auto bus = world.run->Project()->Resolve<Engine::SignalBus>();
    std::optional<std::string> result;
    int resultFrame = -1;
    int frame = 0;
    auto win = bus->SubscribeScoped<Signals::ShowWinPopupSignal>([&] {
        if (!result) {
            result = "ShowWinPopupSignal";
            resultFrame = frame;
        }
    });
    auto lose = bus->SubscribeScoped<Signals::ShowLosePopupSignal>([&] {
        if (!result) {
            result = "ShowLosePopupSignal";
            resultFrame = frame;
        }
    });

    world.Build(solution.level, bonus);
    ASSERT_EQ(world.state->CurrentLevelData->IsBonusLevel, bonus) << name;
    ASSERT_TRUE(world.levels->BuildError().empty()) << name << ": " << world.levels->BuildError();
    if (bonus) {
        // The game screen's bonus notice holds the level until its play button is pressed.
        auto screen = GameTesting::GameWorld::Scene()->Resolve<UI::Screen::GameScreenPresenter>();
        screen->View->PlayBtnForBonus()->Press();
    }
    Engine::Input::PlayScript(Engine::InputScript::LoadFile(std::string(LEVEL_SOLUTIONS_DIR) + "/" + solution.script));
    const int lastFrame = solution.winFrame + 300;
    for (; frame <= lastFrame && !result; ++frame) {
        GameTesting::GameWorld::Frame();
    }
    EXPECT_EQ(result.value_or("no result"), "ShowWinPopupSignal")
        << name << ": " << result.value_or("no result") << " at frame " << resultFrame << " (expected a win by frame "
        << solution.winFrame << ")";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelReplayTest, ::testing::ValuesIn(ReadIndex()),
                         [](const ::testing::TestParamInfo<StoredSolution>& info) {
                             return (info.param.table == "BonusLevelData" ? std::string("BonusAfter")
                                                                          : std::string("Classic")) +
                                    std::to_string(info.param.level);
                         });

// The index is there and lists every shipped level's solution: a level added to the tables without one fails here.
TEST(LevelSolutionsTest, EveryShippedLevelHasAStoredSolution)
{
    GameTesting::GameWorld world;
    world.Start();
    const std::vector<StoredSolution> solutions = ReadIndex();
    auto has = [&](const std::string& table, int level) {
        for (const StoredSolution& s : solutions) {
            if (s.table == table && s.level == level) {
                return true;
            }
        }
        return false;
    };
    auto classic = world.run->Project()->Resolve<BlueprintLocal::ClassicLevelDataBlueprint>();
    auto bonusTable = world.run->Project()->Resolve<BlueprintLocal::BonusLevelDataBlueprint>();
    ASSERT_FALSE(solutions.empty());
    for (const auto& [id, record] : *classic) {
        EXPECT_TRUE(has("ClassicLevelData", id)) << "classic level " << id;
    }
    for (const auto& [id, record] : *bonusTable) {
        EXPECT_TRUE(has("BonusLevelData", id)) << "bonus level after " << id;
    }
}

} // namespace
