#pragma once

#include "tools/levels/LevelSet.h"
#include "tools/levels/SolutionStore.h"

#include <set>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

// What the `solve` command is asked to do.
struct SolveRequest {
    // The solution store's folder.
    std::string solutions;
    int jobs = 1;
    // Search every level again, keeping no stored solution.
    bool fresh = false;
    // When not empty, only these levels ("classic:12", "bonus:4") are searched again; the others keep their
    // stored solution while it still proves.
    std::set<std::string> only;
    SolveOptions search;
};

// How one level of the round ended.
struct SolveOutcome {
    LevelSet::Entry entry;
    // The level has a proven solution in the store: its stored one (kept) or a new one.
    bool proven = false;
    bool kept = false;
    SolutionSummary summary;
    // "kept", "solved in 120 ms", or why the level has no solution.
    std::string message;
};

// One round of `solve` over a level set, in play order. A level that breaks a rule of LevelChecks is not
// searched; a stored solution is kept only while its level is unchanged and it still proves; every other
// level is searched, on `jobs` threads. The store is then written with the proven solutions alone: a level
// without one has no script in it afterwards, whatever was stored for it before.
class SolveRound {
public:
    static std::vector<SolveOutcome> Run(const LevelSet& set, const SolveRequest& request);
};

} // namespace Lanternfall::Levels
