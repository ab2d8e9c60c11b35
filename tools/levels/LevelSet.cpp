/*
 * Loads both level tables with their companion tables, lines the levels up in play order and
 * builds a solver for one of them. Load comes first, because PlayOrder hands out pointers into the
 * classic and bonus vectors and SolverFor reads the parameters in tables. Those pointers stay good
 * only while the set lives and its vectors are left unchanged.
 */
#include "tools/levels/LevelSet.h"

#include "game/gameplay/camera/LevelCamera.h"
#include "tools/levels/SolutionStore.h"

namespace Lanternfall::Levels {

LevelSet LevelSet::Load(const std::string& folder)
{
    LevelSet set;
    set.tables = LevelSetTables::Load(folder);
    set.classic = LevelTable::ReadFile(folder + "/ClassicLevelData.csv", LevelTable::Kind::Classic);
    set.bonus = LevelTable::ReadFile(folder + "/BonusLevelData.csv", LevelTable::Kind::Bonus);
    return set;
}

std::vector<LevelSet::Entry> LevelSet::PlayOrder() const
{
    std::vector<Entry> order;
    for (const auto& level : classic) {
        order.push_back({LevelTable::Kind::Classic, &level});
        for (const auto& after : bonus) {
            // Classic 3 is followed by bonus 3 if there is one; a bonus level whose id matches no
            // classic level is left out.
            if (after.level.LevelID == level.level.LevelID) {
                order.push_back({LevelTable::Kind::Bonus, &after});
            }
        }
    }
    return order;
}

std::unique_ptr<Solver> LevelSet::SolverFor(const Entry& entry) const
{
    std::vector<std::string> problems;
    LevelGrid grid = LevelGrid::Build(entry.level->level, problems);
    const bool bonus = entry.kind == LevelTable::Kind::Bonus;
    // The first grid problem is thrown here, before a solver is built on an unsound grid.
    if (!problems.empty()) {
        throw Engine::InvalidOperationException(LevelChecks::Name(entry.level->level.LevelID, bonus) + ": " +
                                                problems.front());
    }
    PlayConditions conditions;
    conditions.bonus = bonus;
    conditions.timer = entry.level->level.Timer;
    conditions.tutorialArrow = entry.level->level.Tutorial;
    auto view = GamePlay::LevelCamera::View(SolutionStore::ScreenWidth, SolutionStore::ScreenHeight, grid.Width());
    return std::make_unique<Solver>(grid, PlayRules::FromMiscParam(tables.misc), conditions, view,
                                    tables.misc.OffsetMap);
}

} // namespace Lanternfall::Levels
