#include "app/DemoLevel.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Lanternfall::App {

using namespace Engine;

namespace {

// The cell template's wall objects, in the order of the flag bits.
constexpr const char* WallNames[] = {"Top", "Right", "Bottom", "Left"};

std::shared_ptr<const ObjectTemplate> RequireTemplate(AssetSystem& assets, const std::string& key)
{
    auto handle = assets.LoadAssetAsync<ObjectTemplate>(key);
    auto result = handle.WaitForCompletion();
    if (!result) {
        throw InvalidOperationException("The demo level needs the template '" + key +
                                        "': " + handle.ExceptionMessage());
    }
    return result;
}

int WallFlags(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    throw FormatException(std::string("demo_level: cells: '") + digit + "' is not a hex digit");
}

} // namespace

void DemoLevel::Build(AssetSystem& assets, const nlohmann::json& level, Transform& parent)
{
    int columns = 0;
    int rows = 0;
    std::string cellKey;
    try {
        columns = level.at("columns").get<int>();
        rows = level.at("rows").get<int>();
        cellKey = level.at("cellTemplate").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
        throw FormatException(std::string("demo_level: ") + e.what());
    }
    const auto& cells = level.at("cells");
    if (columns <= 0 || rows <= 0 || !cells.is_array() || cells.size() != static_cast<size_t>(rows)) {
        throw FormatException("demo_level: \"cells\" needs one string of " + std::to_string(columns) +
                              " digits for each of the " + std::to_string(rows) + " rows");
    }
    auto cellPosition = [&](int column, int row) {
        return Vector3(column - (columns - 1) / 2.0f, (rows - 1) / 2.0f - row, 0);
    };

    auto cellTemplate = RequireTemplate(assets, cellKey);
    for (int row = 0; row < rows; ++row) {
        if (!cells[row].is_string() || cells[row].get<std::string>().size() != static_cast<size_t>(columns)) {
            throw FormatException("demo_level: cells[" + std::to_string(row) + "] needs " + std::to_string(columns) +
                                  " digits");
        }
        const std::string line = cells[row].get<std::string>();
        for (int column = 0; column < columns; ++column) {
            int flags = WallFlags(line[column]);
            GameObject& cell = Instantiate(*cellTemplate, &parent);
            cell.SetName("Cell_" + std::to_string(column) + "_" + std::to_string(row));
            cell.transform().SetLocalPosition(cellPosition(column, row));
            for (int edge = 0; edge < 4; ++edge) {
                if (Transform* wall = cell.transform().Find(WallNames[edge])) {
                    wall->gameObject().SetActive((flags & (1 << edge)) != 0);
                }
            }
        }
    }

    if (!level.contains("elements")) {
        return;
    }
    for (const auto& element : level.at("elements")) {
        std::string key;
        int column = 0;
        int row = 0;
        try {
            key = element.at("template").get<std::string>();
            column = element.at("cell").at(0).get<int>();
            row = element.at("cell").at(1).get<int>();
        } catch (const nlohmann::json::exception& e) {
            throw FormatException(std::string("demo_level: elements: ") + e.what());
        }
        GameObject& object = Instantiate(*RequireTemplate(assets, key), &parent);
        object.transform().SetLocalPosition(cellPosition(column, row));
    }
}

} // namespace Lanternfall::App
