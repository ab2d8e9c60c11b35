#pragma once

#include "tools/levels/LevelTable.h"
#include "tools/levels/Solver.h"

#include <string>
#include <vector>

namespace Lanternfall::Levels {

// A level's stored solution, as the index lists it.
struct StoredSolution {
    LevelTable::Kind kind = LevelTable::Kind::Classic;
    int level = 0;
    // The script's file name, beside the index.
    std::string script;
    // The digest of the level the script was proven for (LevelTable::Digest).
    std::string digest;
    SolutionSummary summary;
};

// The folder of proven solutions: one input script per level ("classic_007.json", "bonus_after_012.json") and
// "index.json", which lists every script with the level it solves, that level's digest and what the solution
// does. Scripts are in the executable's --input-script form for the logical screen of 1080 x 1920 at 60 frames
// a second; their frame 0 is the first frame after the level is built.
class SolutionStore {
public:
    static constexpr int ScreenWidth = 1080;
    static constexpr int ScreenHeight = 1920;
    static constexpr const char* IndexName = "index.json";

    static std::string ScriptName(LevelTable::Kind kind, int level);
    // The index; IOException or FormatException when it cannot be read.
    static std::vector<StoredSolution> ReadIndex(const std::string& folder);
    // Writes the index and the scripts (`scripts[i]` is the JSON of `solutions[i]`), and removes the scripts
    // of levels no longer listed.
    static void Write(const std::string& folder, const std::vector<StoredSolution>& solutions,
                      const std::vector<std::string>& scripts);
};

} // namespace Lanternfall::Levels
