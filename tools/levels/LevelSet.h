#pragma once

#include "tools/levels/LevelChecks.h"
#include "tools/levels/LevelTable.h"
#include "tools/levels/Solver.h"

#include <memory>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

// The shipped level set: both level tables and the tables they are checked against, read from one folder.
struct LevelSet {
    struct Entry {
        LevelTable::Kind kind;
        const TableLevel* level;
    };

    LevelSetTables tables;
    std::vector<TableLevel> classic;
    std::vector<TableLevel> bonus;

    // "ClassicLevelData.csv", "BonusLevelData.csv" and the others from `folder`; LevelTableException naming
    // the row and column of the first fault, IOException for a missing file.
    static LevelSet Load(const std::string& folder);
    // The levels in the order a player meets them: each classic level, then the bonus level after it.
    std::vector<Entry> PlayOrder() const;
    // The solver of a level, played at the frontier on the logical screen the stored solutions are written
    // for. InvalidOperationException when the level's grid is not sound.
    std::unique_ptr<Solver> SolverFor(const Entry& entry) const;
};

} // namespace Lanternfall::Levels
