#pragma once

#include "game/gameplay/camera/LevelCamera.h"
#include "game/model/gamedata/LevelData.h"
#include "tools/levels/LevelChecks.h"
#include "tools/levels/LevelDesign.h"
#include "tools/levels/Solver.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace Lanternfall::Levels::Testing {

inline std::string SourceRoot()
{
    return LANTERNFALL_SOURCE_ROOT;
}

inline std::string TablesFolder()
{
    if (const char* assets = std::getenv("LANTERNFALL_ASSETS")) {
        return std::string(assets) + "/Resources/BlueprintData";
    }
    return SourceRoot() + "/assets/Resources/BlueprintData";
}

// The shipped parameter sheet and theme tables, read once.
inline const LevelSetTables& Tables()
{
    static const LevelSetTables tables = LevelSetTables::Load(TablesFolder());
    return tables;
}

// The level of a design's text (its first design).
inline GameData::LevelData Level(const std::string& design)
{
    return GameData::LevelData(LevelDesigns::ToRecord(LevelDesigns::Parse(design, "fixture").at(0)));
}

// A level from its design with its grid and its solver, played on the stored solutions' screen.
struct Played {
    GameData::LevelData level;
    LevelGrid grid;
    std::unique_ptr<Solver> solver;

    explicit Played(const std::string& design, bool bonus = false) : level(Level(design))
    {
        std::vector<std::string> problems;
        grid = LevelGrid::Build(level, problems);
        PlayConditions conditions;
        conditions.bonus = bonus;
        conditions.timer = level.Timer;
        conditions.tutorialArrow = level.Tutorial;
        solver =
            std::make_unique<Solver>(grid, PlayRules::FromMiscParam(Tables().misc), conditions,
                                     GamePlay::LevelCamera::View(1080, 1920, grid.Width()), Tables().misc.OffsetMap);
    }
    const PlaySimulator& Model() const { return solver->Nominal(); }
};

} // namespace Lanternfall::Levels::Testing
