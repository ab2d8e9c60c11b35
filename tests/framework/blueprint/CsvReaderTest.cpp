/*
 * Checks how the reader splits table text into a header and rows, and what its errors say.
 * `ReadAll` drains a reader into plain vectors so that a test can compare a whole table at once,
 * and `ErrorOf` runs the same path to capture a message. Column lookup needs a reader standing on
 * a row, so that test drives one directly.
 */
#include "framework/blueprint/reader/CsvReader.h"
#include "framework/blueprint/reader/CsvExceptions.h"
#include "framework/blueprint/reader/CsvHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader;

namespace {
using Rows = std::vector<std::vector<std::string>>;

// `lines` runs parallel to `rows` and holds the line of the text on which each row starts, counted
// from 1.
struct Table {
    std::vector<std::string> header;
    Rows rows;
    std::vector<size_t> lines;
};

Table ReadAll(std::string_view text)
{
    CsvReader reader(text, CsvHelper::CsvDataReaderOptions(), "Test.Table");
    // The header is available before the first `Read`, so `rows` holds data rows only.
    Table table{reader.HeaderRecord(), {}, {}};
    while (reader.Read()) {
        std::vector<std::string> row;
        for (size_t i = 0; i < reader.CellCount(); ++i) {
            row.emplace_back(reader.GetField(i));
        }
        table.rows.push_back(row);
        table.lines.push_back(reader.Row());
    }
    return table;
}

// Catches only `E`; an exception of another type leaves the helper and fails the test.
template <class E> std::string ErrorOf(std::string_view text)
{
    try {
        ReadAll(text);
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}
} // namespace

TEST(CsvReader, QuotedCellsKeepDelimitersLineBreaksAndDoubledQuotes)
{
    auto table = ReadAll("A,B,C\n1,\"1,2,3\",\"say \"\"hi\"\"\"\n2,\"two\nlines\",\"\"\n3,a\"b, c \n");
    EXPECT_EQ(table.header, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"1", "1,2,3", "say \"hi\""}));
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"2", "two\nlines", ""}));
    EXPECT_EQ(table.rows[2], (std::vector<std::string>{"3", "a\"b", " c "})); // a quote inside an unquoted cell is text
    EXPECT_EQ(table.lines, (std::vector<size_t>{2, 3, 5}));
}

TEST(CsvReader, CommentsBlankLinesLineEndsAndByteOrderMark)
{
    // The byte order mark has to be dropped first, or the '#' after it would not open the line and
    // the comment would become the header.
    auto table = ReadAll("\xEF\xBB\xBF# leading comment\r\n\r\nKey,Value\r\n#skipped, row\r\nk1,#not a comment\r\n"
                         "\"#k2\",v\r\n\nk3,lone\rcr\nk4,\"crlf\"\r\n");
    EXPECT_EQ(table.header, (std::vector<std::string>{"Key", "Value"}));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"k1", "#not a comment"}));
    // Quoting the first cell keeps a leading '#' from making the row a comment.
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"#k2", "v"}));
    EXPECT_EQ(table.rows[2], (std::vector<std::string>{"k3", "lone\rcr"})); // only LF and CR LF end a row
    EXPECT_EQ(table.rows[3], (std::vector<std::string>{"k4", "crlf"}));
    // Comments and blank lines yield no rows but are still counted, so the numbers match the text.
    EXPECT_EQ(table.lines, (std::vector<size_t>{5, 6, 8, 9}));

    EXPECT_TRUE(ReadAll("").header.empty());
    EXPECT_TRUE(ReadAll("# only\n#comments").rows.empty());
    EXPECT_EQ(ReadAll("A\nx").rows.size(), 1u); // no line break at the end
    // A comma at the end of a row opens one more, empty cell.
    EXPECT_EQ(ReadAll("A,B\nx,\n").rows[0], (std::vector<std::string>{"x", ""}));
}

TEST(CsvReader, ShortRowsAndColumnLookup)
{
    // The repeated B does no harm on construction; it is reported only when that name is looked
    // up.
    std::string text = "A,B,C,B\n1\n";
    CsvReader reader(text, CsvHelper::CsvDataReaderOptions(), "Test.Table");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.GetField(0), "1");
    EXPECT_EQ(reader.GetField(2), ""); // missing cell of a short row
    // The header has four columns, 0 to 3, and an index past them throws even though the row is
    // short.
    EXPECT_THROW(reader.GetField(4), CsvIndexOutOfRangeException);
    EXPECT_EQ(reader.GetFieldIndex("C"), 2);
    EXPECT_EQ(reader.GetFieldIndex("c"), -1); // case-sensitive
    // As text, an unknown column reads as empty; the typed form below throws instead.
    EXPECT_EQ(CsvHelper::GetField(reader, "Missing"), "");
    try {
        reader.GetFieldIndex("B");
        FAIL();
    } catch (const CsvAmbiguousColumnException& e) {
        EXPECT_EQ(std::string(e.what()), "Test.Table: row 2: the header names the column 'B' 2 times; a column "
                                         "name may appear once");
    }
    try {
        CsvHelper::GetField<int>(reader, "D");
        FAIL();
    } catch (const CsvIndexOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("Test.Table: row 2: the header has no column 'D'"), std::string::npos);
    }
    EXPECT_EQ(CsvHelper::GetField<int>(reader, "A"), 1);
}

TEST(CsvReader, BrokenQuotingNamesTheRowAndColumn)
{
    // The open quote swallows the rest of the text, and the error names the row and column where
    // that cell began.
    EXPECT_EQ(ErrorOf<CsvBadDataException>("A,B\n1,2\n3,\"open\n4,5\n"),
              "Test.Table: row 3, column 2: a quoted cell is not closed before the end of the text; expected a "
              "closing '\"'");
    EXPECT_EQ(ErrorOf<CsvBadDataException>("A,B\n\"x\"y,2\n"),
              "Test.Table: row 2, column 1: text follows the closing quote of a quoted cell; expected ',' or the end "
              "of the row");
    // The header follows the same quoting rules and counts as row 1.
    EXPECT_EQ(ErrorOf<CsvBadDataException>("\"A\nB"),
              "Test.Table: row 1, column 1: a quoted cell is not closed before the end of the text; expected a "
              "closing '\"'");
}

TEST(CsvReader, RowsHoldAtMost16384Characters)
{
    auto rowOf = [](size_t characters, const std::string& unit) {
        // The key, the comma and both quotes make 4 characters, so the loop adds `characters - 4`
        // units. A unit is one character but may be several bytes.
        std::string row = "k,\"";
        for (size_t i = 0; i < characters - 4; ++i) {
            row += unit;
        }
        return row + "\"";
    };
    EXPECT_EQ(ReadAll("K,V\n" + rowOf(16384, "x") + "\n").rows.size(), 1u);
    // 16380 two-byte letters plus 4 make 32764 bytes yet only 16384 characters, and the line end
    // is not counted.
    EXPECT_EQ(ReadAll("K,V\n" + rowOf(16384, "\xC3\xA9") + "\r\n").rows.size(), 1u); // characters, not bytes
    EXPECT_EQ(ErrorOf<CsvBadDataException>("K,V\nok,1\n" + rowOf(16385, "x") + "\n"),
              "Test.Table: row 3, column 1: the row holds 16385 characters; a row may hold at most 16384");
}
