/*
 * Checks the text format of level designs in both directions: a picture becomes a record with
 * cells and elements at set coordinates, a record is drawn back as text, and records written as a
 * table are read again by the table reader. The three conversion tests share one dense design,
 * Rich, so moving anything in it changes the coordinates the first test expects. The last test
 * feeds in faulty text and expects an exception that names the source and the line.
 */
#include "engine/core/Exceptions.h"
#include "tests/tools/levels/LevelFixtures.h"
#include "tools/levels/LevelTable.h"

#include <gtest/gtest.h>

using namespace Lanternfall::Levels;
using namespace Lanternfall::Levels::Testing;

namespace {

// A cell is two characters wide with one character for each edge, so four columns make lines of 3
// * 4 + 1 = 13 characters. One test compares this text with the drawn result exactly, so spacing
// and the order of the header words matter.
const char* Rich = R"(level 7 night timer=40 gift=Theme coins=25 character=girl
+--+--+--+--+
|P  F> X |T |
+  +--+AA+  +
|1  a  B A1 |
+  +  +  +  +
|L  H  *  Iv|
+--+--+--+--+
)";

TEST(LevelDesign, ADesignBecomesARecordCentredOnTheOrigin)
{
    auto designs = LevelDesigns::Parse(Rich, "rich");
    ASSERT_EQ(designs.size(), 1u);
    EXPECT_EQ(designs[0].line, 1u);
    auto record = LevelDesigns::ToRecord(designs[0]);
    EXPECT_EQ(record.LevelID, 7);
    EXPECT_EQ(record.LevelSize, (Engine::Vector2{4, 3}));
    EXPECT_TRUE(record.IsNight);
    EXPECT_EQ(record.Timer, 40);
    EXPECT_EQ(record.LevelRewardType, "Theme");
    EXPECT_EQ(record.CoinReward, 25);
    EXPECT_EQ(record.Character, "girl");
    EXPECT_FALSE(record.Tutorial);

    GameData::LevelData level(record);
    ASSERT_EQ(level.CellData.size(), 12u);
    // The first cell is the bottom-left one; flags run top, down, left, right.
    EXPECT_EQ(level.CellData[0], (GameData::CellData{{false, true, true, false}, -1.5f, -1}));
    // Four columns centre on x = -1.5 to 1.5 and three rows on y = -1 to 1, which makes cell 11
    // the top right one, T. Its left flag is the wall drawn after X.
    EXPECT_EQ(level.CellData[11], (GameData::CellData{{true, false, true, true}, 1.5f, 1}));
    // Comparing floats exactly works because each position is a whole or a half number, which a
    // float holds without rounding.
    auto has = [&](const std::string& id, float x, float y) {
        for (const auto& element : level.ElementData) {
            if (element == GameData::ElementData{id, x, y}) {
                return true;
            }
        }
        return false;
    };
    // The target comes last although T is drawn in the top row, ahead of most other elements.
    EXPECT_EQ(level.ElementData.front().elementID, "player");
    EXPECT_EQ(level.ElementData.back().elementID, "target");
    EXPECT_TRUE(has("gun_fire_right", -0.5f, 1));
    EXPECT_TRUE(has("gun_ice_down", 1.5f, -1));
    EXPECT_TRUE(has("thorn", 0.5f, 1));
    EXPECT_TRUE(has("teleport_1", -1.5f, 0));
    EXPECT_TRUE(has("teleport_1", 1.5f, 0));
    EXPECT_TRUE(has("button_1", -0.5f, 0));
    EXPECT_TRUE(has("arrow_tut", 0.5f, -1));
    EXPECT_TRUE(has("light", -1.5f, -1));
    // Gates stand on edges: across between rows, upright between columns.
    EXPECT_TRUE(has("gate_1_h", 0.5f, 0.5f));
    // In "B A1" the A stands on the edge between the columns at 0.5 and 1.5, hence x = 1; the 1
    // after it is the teleport in the last cell.
    EXPECT_TRUE(has("gate_1_v", 1, 0));
    std::vector<std::string> problems;
    LevelGrid::Build(level, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(LevelDesign, ARecordDrawsBackAsItsDesign)
{
    auto design = LevelDesigns::Parse(Rich, "rich").at(0);
    auto drawn = LevelDesigns::FromRecord(LevelDesigns::ToRecord(design), false);
    EXPECT_EQ(LevelDesigns::ToText(drawn), Rich);
}

TEST(LevelDesign, ATableOfDesignsReadsBackThroughTheGamesReader)
{
    auto design = LevelDesigns::Parse(Rich, "rich").at(0);
    auto record = LevelDesigns::ToRecord(design);
    auto levels = LevelTable::Parse(LevelDesigns::TableText({record}, false), LevelTable::Kind::Classic, "table");
    ASSERT_EQ(levels.size(), 1u);
    // The row is the line in the file, so the written table has three lines above its first level.
    EXPECT_EQ(levels[0].row, 4u);
    EXPECT_EQ(levels[0].record.TileData, record.TileData);
    EXPECT_EQ(levels[0].record.ElementData, record.ElementData);
    EXPECT_EQ(levels[0].record.LevelRewardType, "Theme");

    auto bonus = LevelDesigns::Parse("bonus 3 timer=20\n+--+--+\n|P  T |\n+--+--+\n", "bonus").at(0);
    EXPECT_TRUE(bonus.bonus);
    // The header names no coins, so 2 is what a bonus design gets by default.
    EXPECT_EQ(LevelDesigns::ToRecord(bonus).CoinReward, 2);
}

TEST(LevelDesign, AFaultyDesignNamesItsLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"level 1\n+--+--+\n|P  T|\n+--+--+\n", "designs:3: all lines of a picture are 7 characters"},
        {"level 1\n+--+--+\n|P  Q |\n+--+--+\n", "designs:3: unknown cell \"Q \""},
        {"level 1\n+--+  +\n|P  T |\n+--+--+\n", "designs:2: edge \"  \""},
        {"level 1\n+--+--+\n|P +T |\n+--+--+\n", "designs:3: unexpected '+'"},
        {"level x\n", "designs:1: a design header starts with"},
        {"level 1 colour=red\n+--+\n|P |\n+--+\n", "designs:1: unknown header word \"colour=red\""},
        {"level 1 timer=soon\n+--+\n|P |\n+--+\n", "designs:1: \"timer=soon\" needs a whole number"},
        {"+--+\n", "designs:1: a picture line outside a design"},
        {"level 1\n+--+--+\n|P  T |\n", "designs:1: the picture needs"},
    };
    for (const auto& c : cases) {
        try {
            LevelDesigns::Parse(c.text, "designs");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
