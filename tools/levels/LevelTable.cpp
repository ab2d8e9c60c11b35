/*
 * Turns the text of a level table into levels sorted by key, and gives each one a digest of what
 * its play depends on. Parse goes over the text twice: ReadRecords deserialises the records, then
 * a plain CSV pass finds the line of each key, which the records do not carry. Both kinds of
 * failure leave as a LevelTableException whose message OneLine has flattened.
 */
#include "tools/levels/LevelTable.h"

#include "engine/core/Digest.h"
#include "framework/blueprint/reader/CsvHelper.h"
#include "framework/blueprint/reader/CsvReader.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "tools/levels/TextFile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

using Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHelper;
using Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvReader;

// The reader's messages run over several indented lines; one line reads better in a tool's output.
std::string OneLine(std::string text)
{
    // A line break is only remembered at first and written as "; " once another character follows,
    // so breaks at the end leave nothing behind. "bad cell", a break, three spaces and "row 3"
    // become "bad cell; row 3".
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            space = true;
            continue;
        }
        if (space) {
            while (!out.empty() && out.back() == ' ') {
                out.pop_back();
            }
            out += "; ";
            space = false;
            if (c == ' ') {
                continue;
            }
        }
        // Runs of spaces shrink to one, which also swallows the indentation left after a
        // separator.
        if (c == ' ' && !out.empty() && out.back() == ' ') {
            continue;
        }
        out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ';')) {
        out.pop_back();
    }
    return out;
}

template <class Table>
std::vector<std::pair<int, BlueprintLocal::LevelDataRecord>> ReadRecords(const std::string& text,
                                                                         const std::string& source)
{
    Table table;
    try {
        table.DeserializeFromCsv(text);
    } catch (const std::exception& e) {
        throw LevelTableException(source + ": " + OneLine(e.what()));
    }
    std::vector<std::pair<int, BlueprintLocal::LevelDataRecord>> records;
    for (const auto& [key, record] : table) {
        records.emplace_back(key, record);
    }
    // Sorting by key makes the result independent of the order in which the table hands out its
    // records.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return records;
}

} // namespace

std::vector<TableLevel> LevelTable::Parse(const std::string& text, Kind kind, const std::string& source)
{
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    auto records = kind == Kind::Classic ? ReadRecords<BlueprintLocal::ClassicLevelDataBlueprint>(text, source)
                                         : ReadRecords<BlueprintLocal::BonusLevelDataBlueprint>(text, source);

    // The row of each key, and the columns of the JSON texts, for messages.
    std::map<int, size_t> rows;
    // This pass serves the error messages alone: the levels come from the records above, and the
    // map only tells which line a key stood on.
    CsvReader reader(text, CsvHelper::CsvDataReaderOptions(), source);
    const int keyColumn = reader.GetFieldIndex("LevelID");
    while (keyColumn >= 0 && reader.Read()) {
        std::string_view cell = reader.GetField(static_cast<size_t>(keyColumn));
        int key = 0;
        // A cell that does not start with a number is passed over, and emplace keeps the first row
        // if a key comes up again.
        if (std::from_chars(cell.data(), cell.data() + cell.size(), key).ec == std::errc()) {
            rows.emplace(key, reader.Row());
        }
    }
    // Messages count columns from 1, the reader's index from 0.
    const int tileColumn = reader.GetFieldIndex("TileData") + 1;
    const int elementColumn = reader.GetFieldIndex("ElementData") + 1;

    std::vector<TableLevel> levels;
    for (const auto& [key, record] : records) {
        // Row 0 stands for a key that the second pass did not find.
        size_t row = rows.count(key) ? rows.at(key) : 0;
        try {
            levels.push_back({row, record, GameData::LevelData(record), Digest(record, kind)});
        } catch (const std::exception& e) {
            std::string message = e.what();
            // The conversion reports the column only inside its message text, so the text is
            // searched for it; a message without "column ElementData" is put down to TileData.
            int column = message.find("column ElementData") != std::string::npos ? elementColumn : tileColumn;
            throw LevelTableException(source + ": row " + std::to_string(row) + ", column " + std::to_string(column) +
                                      ": " + OneLine(message));
        }
    }
    return levels;
}

std::vector<TableLevel> LevelTable::ReadFile(const std::string& path, Kind kind)
{
    return Parse(TextFile::Read(path), kind, path);
}

std::string LevelTable::Digest(const BlueprintLocal::LevelDataRecord& record, Kind kind)
{
    std::ostringstream text;
    // The kind goes in first, so a classic and a bonus level with equal cells get different
    // digests. Stored solutions are matched by this value: changing the fields, their order or the
    // separators makes the stored digests stale.
    text << (kind == Kind::Classic ? "classic" : "bonus") << '\n'
         << record.LevelID << '\n'
         << record.LevelSize.x << ',' << record.LevelSize.y << '\n'
         << record.TileData << '\n'
         << record.ElementData << '\n'
         << record.Timer << '\n'
         << (record.Tutorial ? "tutorial" : "") << '\n';
    return Engine::Digest::Md5Hex(text.str());
}

} // namespace Lanternfall::Levels
