/*
 * Feeds small CSV texts to blueprint tables and checks the records, error messages and warnings
 * that come back. The record types list their columns in Describe, the table classes bind a record
 * to a key type, and the fixture registers the tables before the tests read through them. Row
 * tables turn keyed rows into records and hand rows without a key to the nested lists of the
 * record before them; the parameter sheet sets members of a single object by name. Row and column
 * numbers in the expected messages start at 1, with the header as row 1 and comment lines counted.
 * A failed read throws but leaves what was read before the failing row in place.
 */
#include "engine/core/Log.h"
#include "framework/blueprint/converters/TypeConverterException.h"
#include "framework/blueprint/reader/BlueprintCellException.h"
#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "framework/blueprint/reader/CsvExceptions.h"
#include "framework/blueprint/reader/FieldDontExistInBlueprint.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByCol.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "framework/blueprint/reader/InvalidDataException.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::TypeConverterException;

namespace TableTest {

struct DailyRewardData {
    int ID = 0;
    std::string RewardType;
    int RewardValue = 0;
    float Prob = 0;
    // The strings are the column names and must match the header exactly, case included. Columns
    // are found by name, so the order of these calls need not follow the order in the text.
    static void Describe(RecordMembers<DailyRewardData>& m)
    {
        m.Field("ID", &DailyRewardData::ID)
            .Field("RewardType", &DailyRewardData::RewardType)
            .Field("RewardValue", &DailyRewardData::RewardValue)
            .Field("Prob", &DailyRewardData::Prob);
    }
};

class DailyRewardTable : public GenericBlueprintReaderByRow<int, DailyRewardData> {
public:
    // The class metadata hands these arguments back as DataPath, IsLoadFromResource and
    // BlueprintScope, which the metadata test compares one by one.
    static constexpr BlueprintReaderAttribute BlueprintReader{"DailyRewardData", true, BlueprintScope::Both};
    // Names the column that decides whether a row starts a record. A header that spells it "Id"
    // has no key column, so its rows make no records.
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"ID"};
};

// A level record as the game's level tables hold it.
struct LevelRecord {
    int LevelID = 0;
    Engine::Vector2 LevelSize;
    bool IsNight = false;
    std::string TileData;
    std::string ElementData;
    std::string LevelRewardType;
    int CoinReward = 0;
    int Timer = 0;
    bool Tutorial = false;
    std::string Character;
    static void Describe(RecordMembers<LevelRecord>& m)
    {
        m.Field("LevelID", &LevelRecord::LevelID)
            .Field("LevelSize", &LevelRecord::LevelSize)
            .Field("IsNight", &LevelRecord::IsNight)
            .Field("TileData", &LevelRecord::TileData)
            .Field("ElementData", &LevelRecord::ElementData)
            .Field("LevelRewardType", &LevelRecord::LevelRewardType)
            .Field("CoinReward", &LevelRecord::CoinReward)
            .Field("Timer", &LevelRecord::Timer)
            .Field("Tutorial", &LevelRecord::Tutorial)
            .Field("Character", &LevelRecord::Character);
    }
};

// Declares no attributes, so its ReaderAttribute is null. Its rows are keyed by LevelID, the first
// member described, even when another column comes first in the text.
class LevelTable : public GenericBlueprintReaderByRow<int, LevelRecord> {};

// The nested layout: outer records A (key), B with a list of inner records C (key), D.
struct InnerRecord {
    int C = 0;
    std::string D;
    static void Describe(RecordMembers<InnerRecord>& m) { m.Field("C", &InnerRecord::C).Field("D", &InnerRecord::D); }
};
class InnerList : public BlueprintByRow<InnerRecord> {};

// A nested dictionary keyed by its own column.
struct Tag {
    std::string Label;
    std::string Code;
    static void Describe(RecordMembers<Tag>& m) { m.Field("Label", &Tag::Label).Field("Code", &Tag::Code); }
};
class TagsByCode : public BlueprintByRow<std::string, Tag> {
public:
    // Overrides the choice of the first described member: without this line Label would stand
    // first, and the lookup of "blue" in the nested test depends on Code being the key.
    static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"Code"};
};

struct OuterRecord {
    int A = 0;
    std::string B;
    std::shared_ptr<InnerList> Items;
    std::shared_ptr<TagsByCode> Tags;
    static void Describe(RecordMembers<OuterRecord>& m)
    {
        // Items is described before B, yet writing puts the plain members first and the nested
        // columns after them: A, B, then C, D from Items, then Label, Code from Tags. Changing
        // this order changes the written header.
        m.Field("A", &OuterRecord::A)
            .Field("Items", &OuterRecord::Items)
            .Field("B", &OuterRecord::B)
            .Field("Tags", &OuterRecord::Tags);
    }
};
class NestedTable : public GenericBlueprintReaderByRow<int, OuterRecord> {};

// A parameter sheet with members of the game's kinds.
class MiscParams : public GenericBlueprintReaderByCol {
public:
    static constexpr BlueprintReaderAttribute BlueprintReader{"MiscParam", true, BlueprintScope::Both};
    std::string PencilID;
    float LineWidth = 0;
    int CollectCoinToAdd = 0;
    std::vector<std::string> TeleportID;
    std::vector<int> LevelShowRate;
    Engine::Vector3 OffsetMap;
    // Starts at a value other than zero so that a test can tell a member left alone from one reset
    // to its default.
    int Untouched = 42;
    static void Describe(RecordMembers<MiscParams>& m)
    {
        m.Field("PencilID", &MiscParams::PencilID)
            .Field("LineWidth", &MiscParams::LineWidth)
            .Field("CollectCoinToAdd", &MiscParams::CollectCoinToAdd)
            .Field("TeleportID", &MiscParams::TeleportID)
            .Field("LevelShowRate", &MiscParams::LevelShowRate)
            .Field("OffsetMap", &MiscParams::OffsetMap)
            .Field("Untouched", &MiscParams::Untouched);
    }
};

// Shares its record type with DailyRewardTable, which is registered. Reading it must still fail,
// because registration goes by table class and not by record. Do not add it to SetUpTestSuite.
class NeverRegistered : public GenericBlueprintReaderByRow<int, DailyRewardData> {};

// Attributes are inherited; the name is the class's own.
class SeasonRewardTable : public DailyRewardTable {};

} // namespace TableTest

using namespace TableTest;

namespace {
class TableReaders : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, because a table class has to be registered
    // before it can read text. InnerList and TagsByCode need no call of their own, since
    // registering NestedTable reaches them through the members of OuterRecord.
    static void SetUpTestSuite()
    {
        BlueprintRegistry::Register<DailyRewardTable>();
        BlueprintRegistry::Register<LevelTable>();
        BlueprintRegistry::Register<NestedTable>();
        BlueprintRegistry::Register<MiscParams>();
    }

    // Turns the outcome of a read into text that a test can compare. The three results stay
    // distinct: the bare message for the expected type E, a prefixed one for a different
    // exception, and "no error" when the read succeeds, so a wrong exception type shows up in the
    // failure output.
    template <class E, class Table> static std::string ErrorOf(Table& table, std::string_view text)
    {
        try {
            table.DeserializeFromCsv(text);
        } catch (const E& e) {
            return e.what();
        } catch (const std::exception& e) {
            return std::string("other error: ") + Engine::DescribeException(e);
        }
        return "no error";
    }
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // Searching backwards from position 0 can match at the start of the text and nowhere else, so
    // a prefix that occurs later does not count.
    return text.rfind(prefix, 0) == 0;
}
} // namespace

TEST_F(TableReaders, KeyedTableReadsColumnsInAnyOrderAndIgnoresExtraOnes)
{
    LevelTable levels;
    // The quotes keep the comma of "5,8" inside one cell, and a doubled quote inside a quoted cell
    // reads as a single one, which is how the JSON text survives. TRUE and 1 both read as true,
    // and the single blank in the second record is kept as text instead of being trimmed away.
    levels.DeserializeFromCsv(
        "# level table\n"
        "Timer,LevelID,Unused,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Tutorial,Character\n"
        "0,1,zzz,\"5,8\",false,\"[{\"\"flags\"\":[true,false,true,false],\"\"xPos\"\":0,\"\"yPos\"\":1}]\","
        "\"[{\"\"elementID\"\":\"\"player\"\",\"\"xPos\"\":0,\"\"yPos\"\":0}]\",Decoration,10,TRUE,boy\n"
        "# a comment between records\n"
        "30,2,,\"10,16\",1,[],[], ,5,0,girl\n");
    ASSERT_EQ(levels.size(), 2u);
    const LevelRecord& first = levels.GetDataById(1);
    EXPECT_EQ(first.LevelSize, (Engine::Vector2{5, 8}));
    EXPECT_EQ(first.TileData, R"([{"flags":[true,false,true,false],"xPos":0,"yPos":1}])");
    EXPECT_EQ(first.ElementData, R"([{"elementID":"player","xPos":0,"yPos":0}])");
    EXPECT_TRUE(first.Tutorial);
    EXPECT_EQ(first.Character, "boy");
    const LevelRecord& second = levels.at(2);
    EXPECT_EQ(second.Timer, 30);
    EXPECT_TRUE(second.IsNight);
    EXPECT_EQ(second.LevelRewardType, " ");
    EXPECT_EQ(levels.begin()->first, 1); // rows keep their order

    try {
        levels.GetDataById(9);
        // FAIL leaves the test at once, so reaching it means the missing id raised no exception.
        // The expected message uses the short class name, unlike the reading errors, which carry
        // the namespace as well.
        FAIL();
    } catch (const InvalidDataException& e) {
        EXPECT_STREQ(e.what(), "Blueprint LevelTable doesn't contain Id 9");
    }
}

TEST_F(TableReaders, EmptyTablesAndTheMissingKeyColumn)
{
    DailyRewardTable rewards;
    rewards.DeserializeFromCsv("ID,RewardType,RewardValue,Prob\n");
    EXPECT_TRUE(rewards.empty());
    rewards.DeserializeFromCsv("# one\nID,RewardType,RewardValue,Prob\n# two\n");
    EXPECT_TRUE(rewards.empty());
    // Text without even a header is accepted as an empty table, just like a header with no rows
    // under it.
    rewards.DeserializeFromCsv("");
    EXPECT_TRUE(rewards.empty());
    // Without the key column every row is a continuation row: the table ends empty, without error, and a
    // warning names the table and the missing column.
    Engine::LogCapture log;
    rewards.DeserializeFromCsv("Id,RewardType,RewardValue,Prob\n1,Coin,5,50\n2,Gem,1,50\n");
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(log.Lines(Engine::LogType::Warning),
              (std::vector<std::string>{"TableTest.DailyRewardTable: the header has no key column 'ID' "
                                        "(names match exactly, case included), so its 2 rows make no records"}));
    // The capture is still the one from the read before, so a count of 1 means that this read
    // added nothing to the earlier warning.
    rewards.DeserializeFromCsv("ID,RewardType,RewardValue,Prob\n");
    EXPECT_EQ(log.Entries().size(), 1u); // a table without rows is no reason to warn
}

TEST_F(TableReaders, MemberWithoutItsColumnNamesTableMemberAndRow)
{
    DailyRewardTable rewards;
    // The last header name is "prob" while the member asks for "Prob", so the lookup fails at the
    // first record. That record is row 3: the header is row 1 and the comment line takes row 2.
    std::string message =
        ErrorOf<FieldDontExistInBlueprint>(rewards, "ID,RewardType,RewardValue,prob\n# comment\n1,Coin,5,50\n");
    EXPECT_TRUE(StartsWith(message, "TableTest.DailyRewardTable - Prob- ")) << message;
    EXPECT_NE(message.find("row 3"), std::string::npos) << message;
    EXPECT_NE(message.find("'Prob'"), std::string::npos) << message;
}

TEST_F(TableReaders, RejectedCellNamesTableMemberRowColumnAndExpectedType)
{
    DailyRewardTable rewards;
    // "abc" stands in the third line and the third cell, hence Row 3 and Column 3. The record with
    // key 1 was finished before that, which is why one record remains.
    std::string message =
        ErrorOf<Engine::Exception>(rewards, "ID,RewardType,RewardValue,Prob\n1,Coin,5,50\n2,Coin,abc,1\n");
    EXPECT_EQ(message, "TableTest.DailyRewardTable - RewardValue- TypeConverterException: The conversion "
                       "cannot be performed.\n    Text: 'abc'\n    MemberType: Int32\n    Row: 3\n    Column: 3\n");
    EXPECT_EQ(rewards.size(), 1u); // the rows before the failing one stay

    // A blank key cell is a keyed row; an empty cell in a number column fails as the empty text.
    message = ErrorOf<Engine::Exception>(rewards, "ID,RewardType,RewardValue,Prob\n ,Coin,5,50\n");
    EXPECT_TRUE(StartsWith(message, "TableTest.DailyRewardTable - ID- TypeConverterException")) << message;
    EXPECT_NE(message.find("Text: ' '"), std::string::npos);
    message = ErrorOf<Engine::Exception>(rewards, "ID,RewardType,RewardValue,Prob\n3,Coin\n");
    EXPECT_NE(message.find("RewardValue- TypeConverterException: The conversion cannot be performed.\n    Text: ''"),
              std::string::npos)
        << message;
}

TEST_F(TableReaders, DuplicateKeyFailsAtTheSecondRowAndKeepsTheFirst)
{
    // Keys 1 and 2 are stored from rows 2 and 3, then row 4 repeats key 1. The read stops there:
    // the first value 5 is not replaced by 9, and key 3 on row 5 is not reached.
    DailyRewardTable rewards;
    std::string message = ErrorOf<Engine::ArgumentException>(
        rewards, "ID,RewardType,RewardValue,Prob\n1,Coin,5,50\n2,Gem,1,25\n1,Coin,9,25\n3,Coin,1,1\n");
    EXPECT_EQ(message, "TableTest.DailyRewardTable: row 4, column 'ID': the key '1' is already in the "
                       "table (row 2); a key may appear once");
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards.at(1).RewardValue, 5);
    EXPECT_FALSE(rewards.contains(3));
}

TEST_F(TableReaders, RepeatedHeaderNames)
{
    // The two messages differ because different lookups fail. The key is looked up for the row as
    // a whole, so its message names no member, while Prob is looked up for a member and the
    // message carries " - Prob- ".
    DailyRewardTable rewards;
    // The key column twice: the key lookup itself fails, at the first row.
    EXPECT_EQ(ErrorOf<CsvAmbiguousColumnException>(rewards, "ID,RewardType,RewardValue,Prob,ID\n1,Coin,5,50,1\n"),
              "TableTest.DailyRewardTable: row 2: the header names the column 'ID' 2 times; a column "
              "name may appear once");
    // A plain column twice fails in the member's own message form.
    std::string message = ErrorOf<Engine::Exception>(rewards, "ID,Prob,RewardType,RewardValue,Prob\n1,1,Coin,5,50\n");
    EXPECT_TRUE(StartsWith(message, "TableTest.DailyRewardTable - Prob- CsvAmbiguousColumnException")) << message;
}

TEST_F(TableReaders, ContinuationRowsFeedTheNestedCollectionsOfTheLastKeyedRow)
{
    NestedTable table;
    // Key 1 opens a record and takes 10/p and red/Red from its own row. The next row has no A, so
    // 11/q and blue/Blue go to the same record. The row holding just "r" has neither a C nor a
    // Code and adds nothing to either collection. Key 2 then opens the second record with a single
    // inner one.
    table.DeserializeFromCsv("A,B,C,D,Code,Label\n"
                             ",,99,dropped,,\n" // before the first keyed row: dropped
                             "1,x,10,p,red,Red\n"
                             ",,11,q,blue,Blue\n"
                             ",,,r,,\n"
                             "2,y,20,s,,\n");
    ASSERT_EQ(table.size(), 2u);
    const OuterRecord& one = table.at(1);
    EXPECT_EQ(one.B, "x");
    ASSERT_EQ(one.Items->size(), 2u); // the row with an empty C adds no inner record
    EXPECT_EQ((*one.Items)[0].C, 10);
    EXPECT_EQ((*one.Items)[0].D, "p");
    EXPECT_EQ((*one.Items)[1].C, 11);
    EXPECT_EQ((*one.Items)[1].D, "q");
    ASSERT_EQ(one.Tags->size(), 2u); // keyed by its own CsvHeaderKey column
    EXPECT_EQ(one.Tags->at("blue").Label, "Blue");
    const OuterRecord& two = table.at(2);
    EXPECT_EQ(two.B, "y");
    ASSERT_EQ(two.Items->size(), 1u);
    EXPECT_EQ((*two.Items)[0].D, "s");
    EXPECT_TRUE(two.Tags->empty());

    // A second read starts afresh: nothing of the first text leaks into it.
    auto firstItems = one.Items;
    table.DeserializeFromCsv("A,B,C,D,Code,Label\n,,5,lost,,\n3,z,,,,\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.at(3).Items->empty());
    EXPECT_EQ(firstItems->size(), 2u);
}

TEST_F(TableReaders, ShortRowsWithoutTheKeyCellContinueTheKeyedRow)
{
    // The key column comes last: the short rows end before it, so they have no key cell at all.
    NestedTable table;
    // The row ",12" ends after C, so D is read as empty text. A string member accepts that,
    // whereas a number member would reject it.
    table.DeserializeFromCsv("B,C,D,A\n"
                             "x,10,p,1\n"
                             ",11,q\n"
                             ",12\n"
                             "y,20,s,2\n");
    ASSERT_EQ(table.size(), 2u);
    const OuterRecord& one = table.at(1);
    ASSERT_EQ(one.Items->size(), 3u) << "the keyed row and its two continuation rows";
    EXPECT_EQ((*one.Items)[0].C, 10);
    EXPECT_EQ((*one.Items)[1].C, 11);
    EXPECT_EQ((*one.Items)[1].D, "q");
    EXPECT_EQ((*one.Items)[2].C, 12);
    EXPECT_EQ((*one.Items)[2].D, "");
    ASSERT_EQ(table.at(2).Items->size(), 1u);
}

TEST_F(TableReaders, RowsWriteBackWithNestedColumnsAfterTheOuterOnes)
{
    NestedTable table;
    table.DeserializeFromCsv("A,B,C,D,Code,Label\n1,x,10,p,red,Red\n,,11,q,,\n2,y,,,,\n");
    auto rows = table.SerializeToRawData();
    using Row = std::vector<std::string>;
    // One header, two rows for record 1 and one for record 2. The first item and the first tag
    // share the row of their record, and each further item takes a row of its own with blank outer
    // cells.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Row{"A", "B", "C", "D", "Label", "Code"}));
    EXPECT_EQ(rows[1], (Row{"1", "x", "10", "p", "Red", "red"}));
    // Rows stop at their last filled cell: the second item has no tag beside it, so the row has
    // four cells and not six. Code that indexes these rows has to check their length.
    EXPECT_EQ(rows[2], (Row{"", "", "11", "q"}));
    EXPECT_EQ(rows[3], (Row{"2", "y"}));
}

TEST_F(TableReaders, ParameterSheetSetsNamedMembers)
{
    MiscParams params;
    params.PencilID = "old";
    // Each row holds a member name and its value, with the header row skipped. "Unknown" matches
    // no member and is passed over without an error. Lists and vectors sit in one quoted cell and
    // are split at their commas, so "3,8,15" gives three numbers.
    params.DeserializeFromCsv("Name,Value\n"
                              "PencilID,pencil_1\n"
                              "LineWidth,0.25\n"
                              "Unknown,whatever\n"
                              "TeleportID,\"gate_a,gate_b\"\n"
                              "LevelShowRate,\"3,8,15\"\n"
                              "OffsetMap,\"-4.5,-8,0\"\n"
                              "CollectCoinToAdd,1\n"
                              "CollectCoinToAdd,2\n");
    EXPECT_EQ(params.PencilID, "pencil_1");
    EXPECT_EQ(params.LineWidth, 0.25f);
    EXPECT_EQ(params.TeleportID, (std::vector<std::string>{"gate_a", "gate_b"}));
    EXPECT_EQ(params.LevelShowRate, (std::vector{3, 8, 15}));
    EXPECT_EQ(params.OffsetMap, (Engine::Vector3{-4.5f, -8, 0}));
    EXPECT_EQ(params.CollectCoinToAdd, 2); // the later row wins
    EXPECT_EQ(params.Untouched, 42);       // no row names it
}

TEST_F(TableReaders, ParameterSheetFailureKeepsTheConverterTextAndSaysWhere)
{
    MiscParams params;
    try {
        params.DeserializeFromCsv("Name,Value\nPencilID,p\nLineWidth,wide\nCollectCoinToAdd,5\n");
        FAIL();
    } catch (const BlueprintCellException& e) {
        // The converter's own text comes first and the place is added below it. The name after the
        // column number is the parameter "LineWidth" from the first cell, not the header "Value".
        // The original exception stays available through Inner.
        EXPECT_STREQ(e.what(), "The conversion cannot be performed.\n    Text: 'wide'\n    MemberType: Single\n"
                               "    Blueprint: TableTest.MiscParams\n    Row: 3\n    Column: 2 'LineWidth'\n");
        EXPECT_THROW(std::rethrow_exception(e.Inner()), TypeConverterException);
    }
    // Members are set row by row, so a failed sheet is left half applied: PencilID from row 2 has
    // its new value while the rows after row 3 have had no effect.
    EXPECT_EQ(params.PencilID, "p");
    EXPECT_EQ(params.CollectCoinToAdd, 0); // rows after the failing one are not read

    // A value cell beyond both the row and a one-column header is the text layer's error.
    EXPECT_THROW(params.DeserializeFromCsv("Name\nPencilID\n"), CsvIndexOutOfRangeException);
}

TEST_F(TableReaders, ClassMetadataAndTheTableRegistry)
{
    // Holds the list as it was before the repeated registration, so the sizes can be compared.
    // SeasonRewardTable is registered further down, after that comparison.
    auto tables = BlueprintRegistry::Tables();
    BlueprintRegistry::Register<DailyRewardTable>();
    EXPECT_EQ(BlueprintRegistry::Tables().size(), tables.size()); // registering again adds nothing
    const BlueprintClass* rewards = BlueprintClass::Find(typeid(DailyRewardTable));
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->FullName(), "TableTest.DailyRewardTable");
    EXPECT_EQ(rewards->Name(), "DailyRewardTable");
    ASSERT_NE(rewards->ReaderAttribute(), nullptr);
    EXPECT_EQ(rewards->ReaderAttribute()->DataPath(), "DailyRewardData");
    EXPECT_TRUE(rewards->ReaderAttribute()->IsLoadFromResource());
    EXPECT_EQ(rewards->ReaderAttribute()->BlueprintScope(), BlueprintScope::Both);
    EXPECT_EQ(rewards->HeaderKeyAttribute()->HeaderKey(), "ID");
    auto made = rewards->Create();
    made->DeserializeFromCsv("ID,RewardType,RewardValue,Prob\n4,Coin,1,2.5\n");
    // Create returns the table through a base type. Casting to a reference throws when the object
    // is of another class, so a wrong factory ends the test instead of giving a null pointer.
    EXPECT_EQ(dynamic_cast<DailyRewardTable&>(*made).at(4).Prob, 2.5f);

    const BlueprintClass* levels = BlueprintClass::Find(typeid(LevelTable));
    EXPECT_EQ(levels->FullName(), "TableTest.LevelTable");
    EXPECT_EQ(levels->ReaderAttribute(), nullptr);
    EXPECT_NE(BlueprintClass::Find(typeid(InnerList)), nullptr); // nested classes are known through their records

    const BlueprintClass& season = BlueprintRegistry::Register<SeasonRewardTable>();
    EXPECT_EQ(season.FullName(), "TableTest.SeasonRewardTable");
    // Finds the attributes through ordinary static member lookup in the base class, so the derived
    // table shares the data path of DailyRewardTable while FullName still tells the two apart.
    EXPECT_EQ(season.ReaderAttribute()->DataPath(), "DailyRewardData");
    EXPECT_EQ(season.HeaderKeyAttribute()->HeaderKey(), "ID");

    NeverRegistered unknown;
    EXPECT_THROW(unknown.DeserializeFromCsv("ID\n1\n"), Engine::InvalidOperationException);
}

TEST_F(TableReaders, BadTextFailsTheTableAndNamesIt)
{
    DailyRewardTable rewards;
    // The quote opened in cell 2 of row 2 runs to the end of the text, and the error points to
    // where it was opened.
    std::string message = ErrorOf<CsvBadDataException>(rewards, "ID,RewardType,RewardValue,Prob\n1,\"Coin,5,50\n");
    EXPECT_TRUE(StartsWith(message, "TableTest.DailyRewardTable: row 2, column 2: a quoted cell is not closed"))
        << message;
    // The reported 20008 is the raw length of the row: three characters up to and including the
    // opening quote, 20000 of content, and five from the closing quote on. The quotes count and
    // the line break does not.
    std::string longRow = "2,\"" + std::string(20000, 'x') + "\",1,1\n";
    message = ErrorOf<CsvBadDataException>(rewards, "ID,RewardType,RewardValue,Prob\n1,Coin,5,50\n" + longRow);
    EXPECT_TRUE(StartsWith(message, "TableTest.DailyRewardTable: row 3, column 1: the row holds 20008")) << message;
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(TableReaders, TablesReadOnSeveralThreadsAtOnce)
{
    std::string text = "ID,RewardType,RewardValue,Prob\n";
    for (int i = 1; i <= 300; ++i) {
        text += std::to_string(i) + ",Coin," + std::to_string(i * 2) + ",0.5\n";
    }
    // The tables all exist before the first thread starts and the vector is not resized
    // afterwards, so the captured references stay valid. Each thread fills its own table; the text
    // and the class metadata are what they share.
    std::vector<DailyRewardTable> tables(6);
    std::vector<std::thread> threads;
    for (auto& table : tables) {
        threads.emplace_back([&table, &text] { table.DeserializeFromCsv(text); });
    }
    // Joins before any assertion, because a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the whole program.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& table : tables) {
        ASSERT_EQ(table.size(), 300u);
        EXPECT_EQ(table.at(300).RewardValue, 600);
    }
}
