// Reading a level table of 1,000 rows whose TileData and ElementData cells hold realistic JSON (a
// 10 x 16 grid of cells and 20 elements per level), as the game's level tables do.
#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByRow.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>

using namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::JsonRead;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers;

namespace BenchData {

// The cell and element shapes of the level JSON texts, for the extra parse benchmark.
struct CellData {
    std::vector<bool> flags;
    float xPos = 0;
    float yPos = 0;
    // The keys must match those LevelTableText writes, since JsonRead finds the members through
    // this description.
    static void Describe(RecordMembers<CellData>& m)
    {
        m.Field("flags", &CellData::flags).Field("xPos", &CellData::xPos).Field("yPos", &CellData::yPos);
    }
};

struct ElementData {
    std::string elementID;
    float xPos = 0;
    float yPos = 0;
    static void Describe(RecordMembers<ElementData>& m)
    {
        m.Field("elementID", &ElementData::elementID)
            .Field("xPos", &ElementData::xPos)
            .Field("yPos", &ElementData::yPos);
    }
};

} // namespace BenchData

namespace {

// A quoted CSV cell holding `json`, every '"' doubled.
std::string Quoted(const std::string& json)
{
    // The outer quotes let the commas inside the JSON stay in one cell. For example, {"a":1}
    // becomes "{""a"":1}".
    std::string cell = "\"";
    for (char c : json) {
        cell.push_back(c);
        if (c == '"') {
            cell.push_back('"');
        }
    }
    cell.push_back('"');
    return cell;
}

std::string Number(float value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end of the text comes from result.ptr. The 32
    // characters are enough for any float in this form.
    return std::string(buffer, result.ptr);
}

// The text is built on the first call and kept for the program's life, so the benchmarks share one
// table. Each of them calls this before its timed loop, which keeps the building out of the
// results.
const std::string& LevelTableText()
{
    static const std::string text = [] {
        // A fixed seed makes the generator give the same sequence in every run, so timings from
        // different runs compare the same data.
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> bit(0, 1);
        const char* elements[] = {"player", "target", "box", "hole", "button", "gate", "light", "coin", "gun", "thorn"};
        std::string csv = "LevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,"
                          "Character\n";
        for (int level = 1; level <= 1000; ++level) {
            std::string tiles = "[";
            for (int row = 0; row < 16; ++row) {
                for (int col = 0; col < 10; ++col) {
                    // A size above 1 means a cell already follows the opening bracket. Testing col
                    // instead would miss the comma between the last cell of one row and the first
                    // of the next.
                    if (tiles.size() > 1) {
                        tiles += ",";
                    }
                    tiles += "{\"flags\":[";
                    for (int edge = 0; edge < 4; ++edge) {
                        tiles += bit(random) ? "true" : "false";
                        tiles += edge < 3 ? "," : "";
                    }
                    // Positions are centred on the origin: columns 0 to 9 give x from -4.5 to 4.5,
                    // and rows 0 to 15 give y from 7.5 down to -7.5.
                    tiles += "],\"xPos\":" + Number(-4.5f + col) + ",\"yPos\":" + Number(7.5f - row) + "}";
                }
            }
            tiles += "]";
            std::string items = "[";
            for (int e = 0; e < 20; ++e) {
                if (e > 0) {
                    items += ",";
                }
                // Twenty elements over ten names put each name in a level twice. The random
                // offsets land on cell centres, so a draw of 3 gives x = -1.5, and two elements
                // may share a cell.
                items += std::string("{\"elementID\":\"") + elements[e % 10] +
                         "\",\"xPos\":" + Number(-4.5f + static_cast<float>(random() % 10)) +
                         ",\"yPos\":" + Number(7.5f - static_cast<float>(random() % 16)) + "}";
            }
            items += "]";
            // The values follow the header's column order, and LevelSize is quoted because it
            // holds a comma. Level 21, for example, is a night level with an empty reward type, 21
            // coins, a timer of 60 and no tutorial.
            csv += std::to_string(level) + ",\"10,16\"," + (level % 7 == 0 ? "true" : "false") + "," + Quoted(tiles) +
                   "," + Quoted(items) + "," + (level % 5 == 0 ? "Decoration" : "") + "," + std::to_string(level % 50) +
                   "," + (level % 3 == 0 ? "60" : "0") + "," + (level < 4 ? "true" : "false") + ",boy\n";
        }
        return csv;
    }();
    return text;
}

void ReadLevelTable(benchmark::State& state)
{
    // Registered here as well as in ParseLevelJson, because a benchmark filter can run either one
    // alone.
    BlueprintRegistry::Register<BlueprintLocal::ClassicLevelDataBlueprint>();
    const std::string& text = LevelTableText();
    BlueprintLocal::ClassicLevelDataBlueprint table;
    for (auto _ : state) {
        table.DeserializeFromCsv(text);
        benchmark::DoNotOptimize(table.size());
    }
    // One table object is read into by every iteration, so this also checks that repeated reads
    // still leave 1000 records.
    if (table.size() != 1000) {
        state.SkipWithError("the table did not read 1000 levels");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
    state.counters["table_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(ReadLevelTable)->Unit(benchmark::kMillisecond);

// The text layer alone: every row split into cells, nothing converted.
void ScanLevelTable(benchmark::State& state)
{
    const std::string& text = LevelTableText();
    for (auto _ : state) {
        // Reading runs to the end of the text, so each iteration needs a new reader, and its
        // construction is part of the measured time.
        CsvReader reader(text, CsvHelper::CsvDataReaderOptions(), "bench");
        size_t cells = 0;
        while (reader.Read()) {
            // Summing the counts gives the loop a result that DoNotOptimize can keep alive.
            cells += reader.CellCount();
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(ScanLevelTable)->Unit(benchmark::kMillisecond);

// What the level builder adds later: the JSON texts of every record read into cell and element lists.
void ParseLevelJson(benchmark::State& state)
{
    BlueprintRegistry::Register<BlueprintLocal::ClassicLevelDataBlueprint>();
    const std::string& text = LevelTableText();
    BlueprintLocal::ClassicLevelDataBlueprint table;
    // The CSV is read once, before timing starts, so the loop below measures JSON work alone.
    table.DeserializeFromCsv(text);
    size_t jsonBytes = 0;
    for (const auto& [id, level] : table) {
        // Only the two JSON columns are counted, so the byte rate has a smaller base than in the
        // two benchmarks above, which count the whole CSV text.
        jsonBytes += level.TileData.size() + level.ElementData.size();
    }
    for (auto _ : state) {
        size_t cells = 0;
        for (const auto& [id, level] : table) {
            // Both stages are timed: parsing into a JSON tree, then converting the tree into
            // records. With 160 cells and 20 elements in each of 1000 levels, the sum reaches
            // 180,000 per iteration.
            cells += JsonRead<std::vector<BenchData::CellData>>(nlohmann::json::parse(level.TileData)).size();
            cells += JsonRead<std::vector<BenchData::ElementData>>(nlohmann::json::parse(level.ElementData)).size();
        }
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * jsonBytes));
    // An item is a level, as in the other two benchmarks, so their item rates can be compared
    // directly.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(ParseLevelJson)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
