#pragma once

#include "game/model/blueprint/LevelDataRecord.h"
#include "game/model/gamedata/CellData.h"
#include "game/model/gamedata/ElementData.h"
#include "game/model/gamedata/Vector2Int.h"

#include <string>
#include <vector>

namespace GameData {

// A level ready to build, made from its table record. The cells and elements are read from the record's
// JSON texts; a text that is not a JSON list of cells or elements is a FormatException naming the level
// id and the column, thrown out of the constructor.
class LevelData {
public:
    explicit LevelData(const BlueprintLocal::LevelDataRecord& record);

    // Fills this level from `record`: ids, flags and texts copied, the size truncated toward zero, and the
    // cell and element lists replaced by those read from TileData and ElementData.
    void ConvertLevelRecordData(const BlueprintLocal::LevelDataRecord& record);

    int LevelID = 0;
    // Columns and rows of the grid.
    Vector2Int LevelSize;
    bool IsNight = false;
    std::vector<GameData::CellData> CellData;
    std::vector<GameData::ElementData> ElementData;
    int Timer = 0;
    int CoinReward = 0;
    std::string LevelRewardType;
    bool Tutorial = false;
    // Set by the progression when the record came from the bonus table.
    bool IsBonusLevel = false;
    std::string Character;

    // The cells of a TileData text and the elements of an ElementData text. Members missing from an
    // object keep their defaults and unknown ones are ignored; anything else that is not of the stated
    // form is a FormatException naming `levelID` and the column.
    static std::vector<GameData::CellData> ParseTileData(const std::string& text, int levelID);
    static std::vector<GameData::ElementData> ParseElementData(const std::string& text, int levelID);
};

} // namespace GameData
