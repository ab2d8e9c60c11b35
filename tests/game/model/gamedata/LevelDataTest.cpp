/*
 * Checks how a table record becomes a LevelData: plain fields are copied, the size is truncated to
 * whole numbers, and the tile and element texts are parsed from JSON. Most tests start from
 * Record(), which fixes the plain fields and leaves the two texts to the caller. Malformed text
 * must raise a FormatException that names the level and the column, and a table load must not fail
 * because of it.
 */
#include "game/model/gamedata/LevelData.h"
#include "engine/core/Exceptions.h"
#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using BlueprintLocal::LevelDataRecord;
using GameData::CellData;
using GameData::ElementData;
using GameData::LevelData;

namespace {

// Everything except the two texts is fixed. Id 7 is what the error tests look for in the message,
// and the size has fractions so that truncation shows.
LevelDataRecord Record(std::string tiles, std::string elements)
{
    LevelDataRecord record;
    record.LevelID = 7;
    record.LevelSize = {5.9f, 7.2f};
    record.IsNight = true;
    record.TileData = std::move(tiles);
    record.ElementData = std::move(elements);
    record.LevelRewardType = "Theme";
    record.CoinReward = 12;
    record.Timer = 30;
    record.Tutorial = true;
    record.Character = "girl";
    return record;
}

TEST(LevelDataConversion, CopiesTheRecordTruncatesTheSizeAndReadsTheCellsAndElements)
{
    // The second cell has no flags, the gate has no yPos and the target has an extra "note".
    // Absent fields take their defaults and unknown ones are ignored.
    LevelData level(Record(R"([{"flags":[true,false,true,false],"xPos":-1.5,"yPos":0.5},{"xPos":2,"yPos":-3}])",
                           R"([{"elementID":"player","xPos":-1.5,"yPos":0.5},{"elementID":"gate_1_v","xPos":2.5},
                              {"elementID":"target","xPos":2,"yPos":-3,"note":"ignored"}])"));
    EXPECT_EQ(level.LevelID, 7);
    // 5.9 becomes 5 and 7.2 becomes 7; rounding would have given 6 for the first.
    EXPECT_EQ(level.LevelSize, (GameData::Vector2Int{5, 7}));
    EXPECT_TRUE(level.IsNight);
    EXPECT_EQ(level.LevelRewardType, "Theme");
    EXPECT_EQ(level.CoinReward, 12);
    EXPECT_EQ(level.Timer, 30);
    EXPECT_TRUE(level.Tutorial);
    EXPECT_EQ(level.Character, "girl");
    EXPECT_FALSE(level.IsBonusLevel);

    ASSERT_EQ(level.CellData.size(), 2u);
    EXPECT_EQ(level.CellData[0], (CellData{{true, false, true, false}, -1.5f, 0.5f}));
    // No "flags": the cell keeps its four hidden edges.
    EXPECT_EQ(level.CellData[1], (CellData{{false, false, false, false}, 2.0f, -3.0f}));
    EXPECT_EQ(level.ElementData,
              (std::vector<ElementData>{{"player", -1.5f, 0.5f}, {"gate_1_v", 2.5f, 0.0f}, {"target", 2.0f, -3.0f}}));
}

TEST(LevelDataConversion, NegativeSizesTruncateTowardZeroAndEmptyListsAreEmpty)
{
    auto record = Record("[]", "[]");
    record.LevelSize = {-2.7f, 3.0f};
    LevelData level(record);
    // -2.7 becomes -2, where rounding down would give -3.
    EXPECT_EQ(level.LevelSize, (GameData::Vector2Int{-2, 3}));
    EXPECT_TRUE(level.CellData.empty());
    EXPECT_TRUE(level.ElementData.empty());
}

// One malformed text and the column the error must name. The other text is a valid empty list, so
// the error can come only from the column under test.
struct BadText {
    const char* tiles;
    const char* elements;
    const char* column;
};

TEST(LevelDataConversion, AMalformedTextIsAnErrorNamingTheLevelAndTheColumn)
{
    // Covers text that is not complete JSON as well as valid JSON of the wrong shape: an object
    // instead of a list, numbers in place of booleans, text in place of a number, a null cell.
    const BadText cases[] = {
        {R"([{"flags":[true,true,)", "[]", "TileData"},
        {"", "[]", "TileData"},
        {R"({"flags":[true]})", "[]", "TileData"},
        {R"([{"flags":"true"}])", "[]", "TileData"},
        {R"([{"flags":[1,0,0,0]}])", "[]", "TileData"},
        {R"([{"xPos":"left"}])", "[]", "TileData"},
        {R"([null])", "[]", "TileData"},
        {"[]", R"([{"elementID":"player","xPos":0}, {])", "ElementData"},
        {"[]", R"([{"elementID":3}])", "ElementData"},
        {"[]", R"([{"elementID":"hole","yPos":true}])", "ElementData"},
        {"[]", R"("player")", "ElementData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tiles) + " / " + c.elements);
        // Caught by hand because the message is inspected too. An exception of another type is not
        // caught here and ends the test as a failure.
        try {
            LevelData level(Record(c.tiles, c.elements));
            ADD_FAILURE() << "no error";
        } catch (const Engine::FormatException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Level 7"), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("column ") + c.column), std::string::npos) << message;
        }
    }
}

// A table whose rows read but whose level texts are malformed: the level that is asked for fails with
// its id and column, the others build.
TEST(LevelDataConversion, MalformedLevelTextsInATableNameTheLevelThatHoldsThem)
{
    // This suite has no fixture to register its table, so the test does it before loading any
    // rows.
    Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintRegistry::Register<
        BlueprintLocal::ClassicLevelDataBlueprint>();
    BlueprintLocal::ClassicLevelDataBlueprint table;
    // Inside a quoted CSV field a doubled quote stands for one quote. The second row is sound CSV,
    // but its element text lacks the comma between "player" and "xPos".
    table.DeserializeFromCsv(
        "LevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,Character\n"
        R"(1,"1,1",false,"[{""flags"":[true,true,true,true]}]","[{""elementID"":""player""}]",,10,0,false,boy)"
        "\n"
        R"(2,"1,1",false,"[{""flags"":[true,true,true,true]}]","[{""elementID"":""player"" ""xPos"":0}]",,10,0,false,boy)"
        "\n");
    // Both rows load, which shows that the table keeps the texts unparsed until a level is built
    // from them.
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_NO_THROW(LevelData(table.GetDataById(1)));
    try {
        LevelData level(table.GetDataById(2));
        ADD_FAILURE() << "no error";
    } catch (const Engine::FormatException& e) {
        const std::string message = e.what();
        // A match at position 0 requires the message to begin with these words; anything the JSON
        // library adds may follow.
        EXPECT_EQ(message.rfind("Level 2, column ElementData: the text is not valid JSON", 0), 0u) << message;
    }
}

} // namespace
