/*
 * Reads and writes the folder that holds one input script per solved level and the index that
 * describes them. The index is parsed with a JSON library but written as plain text, so a new
 * field needs the same key in both ReadIndex and Write. Write puts out the scripts first, then the
 * index, and last removes the script files that the new list no longer names.
 */
#include "tools/levels/SolutionStore.h"

#include "engine/core/Exceptions.h"
#include "tools/levels/TextFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

using nlohmann::json;

// ReadIndex spells out these two names as well and refuses others, so a change here has to be made
// there too.
const char* TableName(LevelTable::Kind kind)
{
    return kind == LevelTable::Kind::Classic ? "ClassicLevelData" : "BonusLevelData";
}

} // namespace

std::string SolutionStore::ScriptName(LevelTable::Kind kind, int level)
{
    // The number is padded to at least three digits: level 7 gives "classic_007.json", and 1234
    // would simply take four. The longest int still fits well inside the 64 bytes. Write
    // recognises its own files by these prefixes.
    char name[64];
    std::snprintf(name, sizeof name, kind == LevelTable::Kind::Classic ? "classic_%03d.json" : "bonus_after_%03d.json",
                  level);
    return name;
}

std::vector<StoredSolution> SolutionStore::ReadIndex(const std::string& folder)
{
    const std::string path = folder + "/" + IndexName;
    const std::string text = TextFile::Read(path);
    std::vector<StoredSolution> solutions;
    try {
        json index = json::parse(text);
        // at() and get() throw when a key is absent or has the wrong type, so one bad entry
        // rejects the whole index.
        for (const json& entry : index.at("levels")) {
            StoredSolution solution;
            const std::string table = entry.at("table").get<std::string>();
            if (table != "ClassicLevelData" && table != "BonusLevelData") {
                throw Engine::FormatException(path + ": unknown table \"" + table + "\"");
            }
            solution.kind = table == "ClassicLevelData" ? LevelTable::Kind::Classic : LevelTable::Kind::Bonus;
            solution.level = entry.at("level").get<int>();
            solution.script = entry.at("script").get<std::string>();
            // The name is joined to the folder when the script is opened, so it must not lead out
            // of it. Even "a..b.json" is refused.
            if (solution.script.find('/') != std::string::npos || solution.script.find("..") != std::string::npos) {
                throw Engine::FormatException(path + ": a script is named by its bare file name");
            }
            solution.digest = entry.at("digest").get<std::string>();
            solution.summary.strokes = entry.at("strokes").get<int>();
            solution.summary.winFrame = entry.at("winFrame").get<int64_t>();
            solution.summary.targetSeconds = entry.at("targetSeconds").get<double>();
            solution.summary.coins = entry.at("coins").get<int>();
            solution.summary.lights = entry.at("lights").get<int>();
            solution.summary.timedCrossings = entry.at("timedCrossings").get<int>();
            solutions.push_back(solution);
        }
    } catch (const json::exception& e) {
        // Parse, key and type errors all derive from json::exception, and callers see them as one
        // FormatException that names the index.
        throw Engine::FormatException(path + ": " + e.what());
    }
    return solutions;
}

void SolutionStore::Write(const std::string& folder, const std::vector<StoredSolution>& solutions,
                          const std::vector<std::string>& scripts)
{
    std::filesystem::create_directories(folder);
    std::set<std::string> names;
    std::ostringstream index;
    index << "{\n"
          << "  \"about\": \"Proven solutions of the shipped levels, written by tools/levels (lanternfall_levels "
             "solve). Each script is an --input-script file for the logical screen of "
          << ScreenWidth << " x " << ScreenHeight
          << " at 60 frames a second, whose frame 0 is the first frame after the level is built; see "
             "tools/levels/README.md for how a replay runs them. digest identifies the level a script was "
             "proven for.\",\n"
          << "  \"screen\": {\"width\": " << ScreenWidth << ", \"height\": " << ScreenHeight << "},\n"
          << "  \"levels\": [\n";
    for (size_t i = 0; i < solutions.size(); ++i) {
        const StoredSolution& s = solutions[i];
        names.insert(s.script);
        // scripts runs parallel to solutions, and at() throws if it is shorter. The index has not
        // been rewritten at this point, so a failure here leaves the earlier one in place.
        TextFile::Write((std::filesystem::path(folder) / s.script).string(), scripts.at(i));
        char seconds[32];
        // Three fixed decimals, so 12.5 is stored as 12.500.
        std::snprintf(seconds, sizeof seconds, "%.3f", s.summary.targetSeconds);
        index << "    {\"table\": \"" << TableName(s.kind) << "\", \"level\": " << s.level << ", \"script\": \""
              << s.script << "\", \"digest\": \"" << s.digest << "\", \"strokes\": " << s.summary.strokes
              << ", \"winFrame\": " << s.summary.winFrame << ", \"targetSeconds\": " << seconds
              << ", \"coins\": " << s.summary.coins << ", \"lights\": " << s.summary.lights
              << ", \"timedCrossings\": " << s.summary.timedCrossings << "}" << (i + 1 < solutions.size() ? "," : "")
              << "\n";
    }
    index << "  ]\n}\n";
    TextFile::Write((std::filesystem::path(folder) / IndexName).string(), index.str());
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        bool script = name.rfind("classic_", 0) == 0 || name.rfind("bonus_after_", 0) == 0;
        // Only .json files with one of the two script prefixes are removed, which spares the index
        // and anything else kept in the folder.
        if (script && entry.path().extension() == ".json" && !names.contains(name)) {
            std::filesystem::remove(entry.path());
        }
    }
}

} // namespace Lanternfall::Levels
