#pragma once

#include "engine/core/Exceptions.h"
#include "game/model/blueprint/LevelDataRecord.h"
#include "game/model/gamedata/LevelData.h"

#include <string>
#include <vector>

namespace Lanternfall::Levels {

// A level table that cannot be read: the message names the file, the row (its line) and the column.
class LevelTableException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "LevelTableException"; }
};

struct TableLevel {
    // The line where the level's row starts.
    size_t row = 0;
    BlueprintLocal::LevelDataRecord record;
    GameData::LevelData level;
    // Identifies the level's play: changes whenever a cell that the play depends on changes.
    std::string digest;
};

// Reads "ClassicLevelData" or "BonusLevelData" text with the game's own table reader and level conversion,
// in key order. The first fault stops the read with a LevelTableException naming the row and the column: a
// cell of the wrong format, a missing column, a doubled key, a TileData or ElementData text that is not a
// list of cells or elements.
class LevelTable {
public:
    enum class Kind { Classic, Bonus };

    static std::vector<TableLevel> Parse(const std::string& text, Kind kind, const std::string& source);
    // IOException when the file cannot be read.
    static std::vector<TableLevel> ReadFile(const std::string& path, Kind kind);
    // The digest of a record's play.
    static std::string Digest(const BlueprintLocal::LevelDataRecord& record, Kind kind);
};

} // namespace Lanternfall::Levels
