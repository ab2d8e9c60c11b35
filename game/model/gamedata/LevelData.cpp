/*
 * Turns a level's table record into the form the game plays, parsing two text columns that hold
 * JSON lists of cells and elements. The constructor hands over to ConvertLevelRecordData, which
 * copies the plain columns and sends the lists through ReadList, where a small lambda reads the
 * members of each object. Absent or null members keep the item's defaults, while a wrong JSON type
 * throws a FormatException that names the level and column. IsBonusLevel is not set here;
 * GameState marks it afterwards.
 */
#include "game/model/gamedata/LevelData.h"

#include "engine/core/Exceptions.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace GameData {

namespace {

using nlohmann::json;

// Reads one column's text as a JSON array of objects, each handed to `readItem` with its index.
template <class Item, class ReadItem>
std::vector<Item> ReadList(const std::string& text, int levelID, const char* column, const char* itemName,
                           ReadItem readItem)
{
    // Message prefix, extended per item below: the fourth cell of level 12 is reported as "Level
    // 12, column TileData, cell 3", counting from 0.
    const std::string where = "Level " + std::to_string(levelID) + ", column " + column;
    json list;
    // Translates the library's exception so callers meet one error type for bad text. An empty
    // column is not valid JSON and ends here too; a level without items needs "[]".
    try {
        list = json::parse(text);
    } catch (const json::parse_error& e) {
        throw Engine::FormatException(where + ": the text is not valid JSON (" + e.what() + ")");
    }
    if (!list.is_array()) {
        throw Engine::FormatException(where + ": expected a JSON array of " + itemName + "s, found JSON " +
                                      list.type_name());
    }
    std::vector<Item> items;
    items.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const json& object = list[i];
        const std::string at = where + ", " + itemName + " " + std::to_string(i);
        if (!object.is_object()) {
            throw Engine::FormatException(at + ": expected a JSON object, found JSON " + object.type_name());
        }
        // Starts from the type's defaults, which readItem overwrites member by member; a cell
        // without "flags" therefore keeps four false values.
        Item item;
        readItem(object, item, at);
        items.push_back(std::move(item));
    }
    return items;
}

// A position member; missing or null keeps `target`.
void ReadNumber(const json& object, const char* name, float& target, const std::string& at)
{
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return;
    }
    if (!it->is_number()) {
        throw Engine::FormatException(at + ": \"" + name + "\" must be a number, found JSON " + it->type_name());
    }
    target = it->get<float>();
}

// Truncated toward zero; a size beyond the integer range is refused.
int TruncatedSize(float value, int levelID)
{
    // Checked before the cast because converting an out-of-range float to int is undefined. The
    // int maximum rounds up to 2147483648 as a float, hence >= and not >. Within range 8.9 becomes
    // 8 and -3.7 becomes -3, so negative sizes pass.
    if (!std::isfinite(value) || std::fabs(value) >= static_cast<float>(std::numeric_limits<int>::max())) {
        throw Engine::FormatException("Level " + std::to_string(levelID) +
                                      ", column LevelSize: the size is not a number of cells");
    }
    return static_cast<int>(value);
}

} // namespace

LevelData::LevelData(const BlueprintLocal::LevelDataRecord& record)
{
    ConvertLevelRecordData(record);
}

void LevelData::ConvertLevelRecordData(const BlueprintLocal::LevelDataRecord& record)
{
    // Fields are assigned one after another and a bad column throws midway. In the constructor no
    // object results; a direct call on an existing level would leave it partly updated.
    LevelID = record.LevelID;
    LevelSize = Vector2Int{TruncatedSize(record.LevelSize.x, record.LevelID),
                           TruncatedSize(record.LevelSize.y, record.LevelID)};
    IsNight = record.IsNight;
    CellData = ParseTileData(record.TileData, record.LevelID);
    ElementData = ParseElementData(record.ElementData, record.LevelID);
    LevelRewardType = record.LevelRewardType;
    CoinReward = record.CoinReward;
    Timer = record.Timer;
    Tutorial = record.Tutorial;
    Character = record.Character;
}

std::vector<GameData::CellData> LevelData::ParseTileData(const std::string& text, int levelID)
{
    return ReadList<GameData::CellData>(
        text, levelID, "TileData", "cell", [](const json& object, GameData::CellData& cell, const std::string& at) {
            auto flags = object.find("flags");
            if (flags != object.end() && !flags->is_null()) {
                if (!flags->is_array()) {
                    throw Engine::FormatException(at + ": \"flags\" must be an array of booleans, found JSON " +
                                                  flags->type_name());
                }
                // Replaces the default flags as a whole, so the cell gets exactly as many as the
                // text lists; the count is not compared with the four edges.
                std::vector<bool> values;
                for (const json& flag : *flags) {
                    if (!flag.is_boolean()) {
                        throw Engine::FormatException(at + ": \"flags\" must hold only true or false, found JSON " +
                                                      flag.type_name());
                    }
                    values.push_back(flag.get<bool>());
                }
                cell.flags = std::move(values);
            }
            ReadNumber(object, "xPos", cell.xPos, at);
            ReadNumber(object, "yPos", cell.yPos, at);
        });
}

std::vector<GameData::ElementData> LevelData::ParseElementData(const std::string& text, int levelID)
{
    return ReadList<GameData::ElementData>(
        text, levelID, "ElementData", "element",
        [](const json& object, GameData::ElementData& element, const std::string& at) {
            // An element without an id is accepted and keeps an empty elementID; a number in its
            // place is refused, not converted to text.
            auto id = object.find("elementID");
            if (id != object.end() && !id->is_null()) {
                if (!id->is_string()) {
                    throw Engine::FormatException(at + ": \"elementID\" must be a string, found JSON " +
                                                  id->type_name());
                }
                element.elementID = id->get<std::string>();
            }
            ReadNumber(object, "xPos", element.xPos, at);
            ReadNumber(object, "yPos", element.yPos, at);
        });
}

} // namespace GameData
