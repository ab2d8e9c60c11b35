// The level builder in the game scene (the executable's containers, headless): what a build makes
// of a level record, and how it treats records it cannot build whole.
#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/elements/CoinElement.h"
#include "game/gameplay/elements/TeleportElement.h"
#include "game/gameplay/level/WallCell.h"
#include "game/gameplay/player/PlayerElement.h"
#include "game/gameplay/tutorial/CheckPointTutorial.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using GameTesting::GameWorld;

template <class T> std::vector<T*> Active()
{
    std::vector<T*> found;
    for (T* component : Engine::GameObject::FindObjectsOfType<T>()) {
        if (component->IsActiveAndEnabled()) {
            found.push_back(component);
        }
    }
    return found;
}

class LevelSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start();
        world.DriveLevelsByHand();
        bus = world.run->Project()->Resolve<Engine::SignalBus>();
        canDraw = bus->SubscribeScoped<Signals::SetCanDrawSignal>(
            [this](const Signals::SetCanDrawSignal& s) { drawAllowed.push_back(s.Value); });
    }

    // Builds `record` as the current level (a bonus level when `bonus`), played at the frontier `frontier`.
    void Build(const BlueprintLocal::LevelDataRecord& record, bool bonus = false, int frontier = 1)
    {
        world.player->ClassicModeData.MaxUnlockLevel = frontier;
        auto level = std::make_shared<GameData::LevelData>(record);
        level->IsBonusLevel = bonus;
        world.state->CurrentLevelData = level;
        drawAllowed.clear();
        world.levels->ReGenerateLevel();
        GameWorld::FramesUntil([] { return !Active<GamePlay::Level::WallCell>().empty(); }, 5);
        GameWorld::Frames(2);
    }

    static BlueprintLocal::LevelDataRecord Record(int id, Engine::Vector2 size, const nlohmann::json& cells,
                                                  const nlohmann::json& elements)
    {
        BlueprintLocal::LevelDataRecord record;
        record.LevelID = id;
        record.LevelSize = size;
        record.TileData = cells.dump();
        record.ElementData = elements.dump();
        record.Character = "boy";
        return record;
    }
    static nlohmann::json Cell(float x, float y)
    {
        return {{"flags", {true, true, true, true}}, {"xPos", x}, {"yPos", y}};
    }
    static nlohmann::json Element(const std::string& id, float x, float y)
    {
        return {{"elementID", id}, {"xPos", x}, {"yPos", y}};
    }

    GameWorld world;
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::ScopedSignalSubscription canDraw;
    std::vector<bool> drawAllowed;
};

// A bonus level 3 x 2 whose first cell is at (-1, -0.5): one coin on each of its six cells.
TEST_F(LevelSystemTest, ABonusLevelGetsACoinOnEveryCellCountedFromItsFirstCell)
{
    nlohmann::json cells = nlohmann::json::array();
    for (float y : {-0.5f, 0.5f}) {
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            cells.push_back(Cell(x, y));
        }
    }
    Build(Record(2, {3, 2}, cells, nlohmann::json::array()), true);
    std::vector<std::pair<float, float>> coins;
    for (auto* coin : Active<GamePlay::Elements::CoinElement>()) {
        coins.emplace_back(coin->transform().Position().x, coin->transform().Position().y);
    }
    std::sort(coins.begin(), coins.end());
    const std::vector<std::pair<float, float>> expected = {{-1, -0.5f}, {-1, 0.5f}, {0, -0.5f},
                                                           {0, 0.5f},   {1, -0.5f}, {1, 0.5f}};
    EXPECT_EQ(coins, expected);

    // The same record as a classic level has none.
    Build(Record(2, {3, 2}, cells, nlohmann::json::array()));
    EXPECT_TRUE(Active<GamePlay::Elements::CoinElement>().empty());
}

// A bonus level without cells fails as a whole with one error naming it: nothing of it is built, drawing is not
// allowed, later frames run clean, and the next build works.
TEST_F(LevelSystemTest, ALevelWithoutCellsFailsWithOneErrorAndTheNextBuildWorks)
{
    Engine::LogCapture log;
    Build(Record(7, {3, 1}, nlohmann::json::array(),
                 nlohmann::json::array({Element("player", 0, 0), Element("target", 1, 0)})),
          true);
    GameWorld::Frames(90);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
    EXPECT_EQ(log.Count("bonus level 7 has no cells"), 1u);
    EXPECT_NE(world.levels->BuildError().find("bonus level 7"), std::string::npos);
    EXPECT_TRUE(Active<GamePlay::Elements::Player::PlayerElement>().empty());
    EXPECT_TRUE(drawAllowed.empty());

    Build(Record(8, {1, 1}, nlohmann::json::array({Cell(0, 0)}), nlohmann::json::array({Element("player", 0, 0)})));
    GameWorld::Frames(70);
    EXPECT_TRUE(world.levels->BuildError().empty());
    EXPECT_EQ(Active<GamePlay::Elements::Player::PlayerElement>().size(), 1u);
    EXPECT_EQ(drawAllowed, std::vector<bool>{true});
}

// An element whose key no template has (not in the catalog, or filed there as something else), or that lies off
// the grid, is left out with one error naming the level and the element; the rest of the level is built and
// playable.
TEST_F(LevelSystemTest, AnUnknownOrOffGridElementIsLeftOutWithOneErrorAndTheRestBuilds)
{
    struct Case {
        nlohmann::json bad;
        const char* named;
    } cases[] = {
        {Element("no_such_element", 1, 0), "the element \"no_such_element\" at (1, 0) is left out"},
        {Element("demo_level", 0, 0), "the element \"demo_level\" at (0, 0) is left out"},
        {Element("hole", 5, 0), "the element \"hole\" at (5, 0) is left out: it lies outside the grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        Engine::LogCapture log;
        Build(Record(3, {3, 1}, nlohmann::json::array({Cell(-1, 0), Cell(0, 0), Cell(1, 0)}),
                     nlohmann::json::array({Element("player", -1, 0), c.bad, Element("target", 1, 0)})));
        GameWorld::Frames(70);
        ASSERT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
        EXPECT_EQ(log.Count(std::string("classic level 3: ") + c.named), 1u);
        EXPECT_EQ(Active<GamePlay::Level::WallCell>().size(), 3u);
        EXPECT_EQ(Active<GamePlay::Elements::Player::PlayerElement>().size(), 1u);
        EXPECT_EQ(drawAllowed, std::vector<bool>{true});
    }
}

// A cell's flags show exactly its edges; each teleport id listed in TeleportID registers its gates, listed once
// per entry; the tutorial arrow comes only on a tutorial level played at the frontier.
TEST_F(LevelSystemTest, CellsShowTheirEdgesGatesAreListedAndTheArrowComesOnlyAtTheFrontier)
{
    BlueprintLocal::LevelDataRecord record =
        Record(4, {3, 1},
               nlohmann::json::array({{{"flags", {true, false, true, false}}, {"xPos", 0}, {"yPos", 0}},
                                      {{"flags", {false, true, false, true}}, {"xPos", 1}, {"yPos", 0}},
                                      {{"flags", {false, false, false, false}}, {"xPos", 2}, {"yPos", 0}}}),
               nlohmann::json::array({Element("player", 0, 0), Element("teleport_1", 1, 0), Element("teleport_1", 2, 0),
                                      Element("arrow_tut", 2, 0)}));
    record.Tutorial = true;
    Build(record, false, 4);
    std::vector<std::vector<bool>> shown;
    for (auto* cell : Active<GamePlay::Level::WallCell>()) {
        std::vector<bool> edges;
        for (const auto& edge : cell->Edges()) {
            edges.push_back(edge->gameObject().ActiveSelf());
        }
        shown.push_back(edges);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::vector<bool>>{
                         {false, false, false, false}, {false, true, false, true}, {true, false, true, false}}));
    EXPECT_EQ(world.state->TeleportGates.size(), 2u);
    auto arrows = [] { return Active<Tutorial::CheckPointTutorial>().size(); };
    EXPECT_EQ(arrows(), 1u) << "on the tutorial level at the frontier";

    Build(record, false, 5);
    EXPECT_EQ(arrows(), 0u) << "a replay shows no arrow";
}

// Every build starts by writing the player's records: what the last level's result changed (the frontier, the
// coins) is saved before the next level is played, so a process killed in the level loses only that level's result.
TEST_F(LevelSystemTest, EveryBuildFirstSavesThePlayersRecords)
{
    world.player->CoinArchived = 42;
    Build(Record(3, {1, 1}, nlohmann::json::array({Cell(0, 0)}), nlohmann::json::array({Element("player", 0, 0)})),
          false, 3);
    EXPECT_FALSE(world.preferences->HasUnsavedChanges());
    const auto saved = world.preferences->SavedValues().find("LD-UserLocalData");
    ASSERT_NE(saved, world.preferences->SavedValues().end());
    const auto record = nlohmann::json::parse(std::get<std::string>(saved->second));
    EXPECT_EQ(record["ClassicModeData"]["MaxUnlockLevel"], 3);
    EXPECT_EQ(record["CoinArchived"], 42);
}

} // namespace
