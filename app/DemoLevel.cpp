/*
 * Builds a grid level from parsed JSON in one pass: the size and cell members are checked first,
 * then the cells are instantiated row by row, then the optional elements are placed with the same
 * cell-to-position mapping. Checking and building alternate, so an error in a later row or element
 * throws after earlier objects already hang under the parent. Nothing is kept between calls; the
 * objects under the parent are the only result.
 */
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

// Blocks until the load has ended, so the caller can instantiate the result at once. A null result
// counts as a failed load and becomes an exception that carries the handle's own message.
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

// Gives the digit's value, whose bit i belongs to WallNames[i]. For example '9' is 8 + 1, so the
// left and top walls show, and 'c' or 'C' is 8 + 4, left and bottom.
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
    throw FormatException(std::string("the level's cells: '") + digit + "' is not a hex digit");
}

} // namespace

void DemoLevel::Build(AssetSystem& assets, const nlohmann::json& level, Transform& parent)
{
    // Errors name the level's file and the member.
    const CatalogEntry* entry = assets.Catalog().Find("demo_level");
    const std::string source = entry != nullptr ? entry->path : "demo_level";
    auto fail = [&](const std::string& place, const std::string& problem) {
        return FormatException(source + ": " + place + ": " + problem);
    };
    // The explicit return type keeps the result a reference into the level document; a deduced one
    // would copy the whole member. An empty place stands for the document's root.
    auto member = [&](const nlohmann::json& object, const std::string& place,
                      const char* name) -> const nlohmann::json& {
        if (!object.is_object() || !object.contains(name)) {
            throw fail(place.empty() ? "level" : place, "the member \"" + std::string(name) + "\" is missing");
        }
        return object.at(name);
    };
    auto integer = [&](const nlohmann::json& value, const std::string& place) {
        // A value such as 6.0 is stored as a floating-point number and is refused too; without
        // this test get<int> would silently cut 6.5 down to 6.
        if (!value.is_number_integer()) {
            throw fail(place, "expected a whole number, got " + value.dump());
        }
        return value.get<int>();
    };

    const int columns = integer(member(level, "", "columns"), "columns");
    const int rows = integer(member(level, "", "rows"), "rows");
    const nlohmann::json& cellTemplateKey = member(level, "", "cellTemplate");
    if (!cellTemplateKey.is_string()) {
        throw fail("cellTemplate", "expected a template key (a string)");
    }
    const std::string cellKey = cellTemplateKey.get<std::string>();
    const auto& cells = member(level, "", "cells");
    // The signs are tested before the cast, because a negative row count would turn into a huge
    // size_t. The length of each row is checked later, when the loop reaches it.
    if (columns <= 0 || rows <= 0 || !cells.is_array() || cells.size() != static_cast<size_t>(rows)) {
        throw fail("cells", "needs one string of " + std::to_string(columns) + " digits for each of the " +
                                std::to_string(rows) + " rows");
    }
    // Row 0 gets the highest y, since rows count downwards. With 6 columns and 8 rows, cell [0, 7]
    // lands at x = 0 - 2.5 = -2.5 and y = 3.5 - 7 = -3.5.
    auto cellPosition = [&](int column, int row) {
        return Vector3(column - (columns - 1) / 2.0f, (rows - 1) / 2.0f - row, 0);
    };

    auto cellTemplate = RequireTemplate(assets, cellKey);
    for (int row = 0; row < rows; ++row) {
        if (!cells[row].is_string() || cells[row].get<std::string>().size() != static_cast<size_t>(columns)) {
            throw fail("cells[" + std::to_string(row) + "]", "needs " + std::to_string(columns) + " digits");
        }
        const std::string line = cells[row].get<std::string>();
        for (int column = 0; column < columns; ++column) {
            int flags = WallFlags(line[column]);
            GameObject& cell = Instantiate(*cellTemplate, &parent);
            cell.SetName("Cell_" + std::to_string(column) + "_" + std::to_string(row));
            cell.transform().SetLocalPosition(cellPosition(column, row));
            // Each wall is switched on or off explicitly, so its state in the template does not
            // matter. A cell template without one of the named children is accepted, and that flag
            // then has no effect.
            for (int edge = 0; edge < 4; ++edge) {
                if (Transform* wall = cell.transform().Find(WallNames[edge])) {
                    wall->gameObject().SetActive((flags & (1 << edge)) != 0);
                }
            }
        }
    }

    // A level without elements is valid and ends here with its grid alone.
    if (!level.contains("elements")) {
        return;
    }
    const nlohmann::json& elements = level.at("elements");
    if (!elements.is_array()) {
        throw fail("elements", "expected an array of elements");
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        const std::string place = "elements[" + std::to_string(i) + "]";
        const nlohmann::json& templateKey = member(elements[i], place, "template");
        if (!templateKey.is_string()) {
            throw fail(place + ".template", "expected a template key (a string)");
        }
        const nlohmann::json& at = member(elements[i], place, "cell");
        if (!at.is_array() || at.size() != 2) {
            throw fail(place + ".cell", "expected [column, row]");
        }
        const int column = integer(at[0], place + ".cell[0]");
        const int row = integer(at[1], place + ".cell[1]");
        GameObject& object = Instantiate(*RequireTemplate(assets, templateKey.get<std::string>()), &parent);
        object.transform().SetLocalPosition(cellPosition(column, row));
    }
}

} // namespace Lanternfall::App
