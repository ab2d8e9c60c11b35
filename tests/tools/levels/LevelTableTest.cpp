/*
 * Checks how a CSV level table is read and which fields of a record its digest depends on. Tables
 * are put together in memory from Header and Row and parsed under a made-up file name, which the
 * error messages must repeat. The digest test skips the parser and fills in a record directly.
 */
#include "tools/levels/LevelTable.h"

#include <gtest/gtest.h>

using namespace Lanternfall::Levels;

namespace {

const std::string Header =
    "# a comment\nLevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,Character\n";
// The outer quotes and the doubled inner ones are CSV quoting, which the commas in the JSON make
// necessary.
const std::string Tiles = R"("[{""flags"":[true,true,true,true],""xPos"":0,""yPos"":0}]")";
const std::string Elements =
    R"("[{""elementID"":""player"",""xPos"":0,""yPos"":0},{""elementID"":""target"",""xPos"":0,""yPos"":0}]")";

// The size carries its own quotes because of its comma. The fixed tail leaves the reward type
// empty and sets 10 coins, no timer, no tutorial and the boy.
std::string Row(const std::string& id, const std::string& size = "\"1,1\"", const std::string& night = "false",
                const std::string& tiles = Tiles)
{
    return id + "," + size + "," + night + "," + tiles + "," + Elements + ",,10,0,false,boy\n";
}

// A table that cannot be read stops at its first fault, named by row (the line) and column.
TEST(LevelTable, AMalformedTableNamesTheRowAndTheColumn)
{
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // Columns count from 1, so LevelSize is 2 and TileData is 4. The cut-off tile text is a
    // well-formed CSV cell with broken JSON, while "{}" is good JSON of the wrong kind.
    const Case cases[] = {
        {Header + Row("1") + Row("2", "\"1,x\""), {"LevelSize", "Row: 4", "Column: 2"}},
        {Header + Row("1", "\"1,1\"", "maybe"), {"IsNight", "Row: 3", "Column: 3"}},
        {Header + Row("1") + Row("1"), {"row 4", "column 'LevelID'", "already in the table"}},
        {Header + Row("1") + Row("2", "\"1,1\"", "false", R"("[{""flags"":")"), {"row 4, column 4", "TileData"}},
        {Header + Row("1", "\"1,1\"", "false", R"("{}")"), {"row 3, column 4", "expected a JSON array"}},
        {"LevelID,LevelSize\n1,\"1,1\"\n", {"no column 'IsNight'"}},
    };
    for (const auto& c : cases) {
        try {
            LevelTable::Parse(c.text, LevelTable::Kind::Classic, "Classic.csv");
            ADD_FAILURE() << "accepted:\n" << c.text;
        } catch (const LevelTableException& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_NE(message.find("Classic.csv"), std::string::npos) << message;
            for (const auto& name : c.names) {
                EXPECT_NE(message.find(name), std::string::npos) << name << " in: " << message;
            }
        }
    }
}

TEST(LevelTable, LevelsComeInKeyOrderWithTheirRows)
{
    auto levels = LevelTable::Parse(Header + Row("2") + Row("1"), LevelTable::Kind::Classic, "t");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level.LevelID, 1);
    EXPECT_EQ(levels[0].row, 4u);
    EXPECT_EQ(levels[1].row, 3u);
}

// The digest follows what the play depends on, not the rewards or the look.
TEST(LevelTable, TheDigestChangesWithThePlayOnly)
{
    BlueprintLocal::LevelDataRecord record;
    record.LevelID = 3;
    record.TileData = "[]";
    record.ElementData = "[]";
    const std::string digest = LevelTable::Digest(record, LevelTable::Kind::Classic);
    EXPECT_NE(digest, LevelTable::Digest(record, LevelTable::Kind::Bonus));
    // Each change is made to a fresh copy, so exactly one field differs from the base record at a
    // time.
    auto changed = [&](auto change) {
        auto copy = record;
        change(copy);
        return LevelTable::Digest(copy, LevelTable::Kind::Classic) != digest;
    };
    // "[ ]" means the same JSON as "[]", yet the digest must differ: it follows the stored text,
    // not the parsed value.
    EXPECT_TRUE(changed([](auto& r) { r.TileData = "[ ]"; }));
    EXPECT_TRUE(changed([](auto& r) { r.ElementData = "[ ]"; }));
    EXPECT_TRUE(changed([](auto& r) { r.Timer = 30; }));
    EXPECT_TRUE(changed([](auto& r) { r.Tutorial = true; }));
    EXPECT_TRUE(changed([](auto& r) { r.LevelID = 4; }));
    EXPECT_FALSE(changed([](auto& r) { r.CoinReward = 99; }));
    EXPECT_FALSE(changed([](auto& r) { r.LevelRewardType = "Theme"; }));
    EXPECT_FALSE(changed([](auto& r) { r.Character = "girl"; }));
}

} // namespace
