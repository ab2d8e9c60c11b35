#pragma once

#include "engine/core/Math.h"
#include "game/model/gamedata/LevelData.h"
#include "tools/levels/ElementId.h"

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Lanternfall::Levels {

// A cell of a level's grid: x counts columns from the left, y rows from the bottom.
struct Cell {
    int x = 0;
    int y = 0;

    Cell Step(Direction direction) const { return {x + StepX(direction), y + StepY(direction)}; }
    auto operator<=>(const Cell&) const = default;
};

struct PlacedElement {
    ElementId id;
    // Position in the level (before the map offset).
    Engine::Vector2 position;
    // The cell it stands on; for a gate, the cell left of its edge (a vertical gate) or below it.
    Cell cell;
    // Its place in the level's element list.
    size_t index = 0;
};

// The grid of a level as the game builds it: cells of pitch 1 whose first record is the bottom-left one,
// each showing the edges its flags name (top, down, left, right); an edge is a wall when either of its two
// cells shows it. Elements stand on cell centres, gates on inner edges.
class LevelGrid {
public:
    // Reads the grid of `level`, appending each fault of its shape (cells off the pitch, a missing or doubled
    // cell, flags that are not four, an open outer edge, an edge its two cells disagree on, an unknown element
    // id, an element off the grid or off a cell centre) to `problems`. The grid is sound when none was added.
    static LevelGrid Build(const GameData::LevelData& level, std::vector<std::string>& problems);

    int Width() const { return width; }
    int Height() const { return height; }
    // The level position of cell (0, 0)'s centre.
    Engine::Vector2 Origin() const { return origin; }
    bool Has(Cell cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height; }
    Engine::Vector2 Centre(Cell cell) const
    {
        return {origin.x + static_cast<float>(cell.x), origin.y + static_cast<float>(cell.y)};
    }
    // The cell whose square holds the position; nullopt outside the grid.
    std::optional<Cell> CellAt(Engine::Vector2 position) const;
    // Whether the edge of `cell` towards `direction` is a wall.
    bool Wall(Cell cell, Direction direction) const;
    // The flags of a cell as the table holds them (top, down, left, right).
    const std::vector<bool>& Flags(Cell cell) const;
    // The gate standing on that edge, or null.
    const PlacedElement* GateOn(Cell cell, Direction direction) const;

    const std::vector<PlacedElement>& Elements() const { return elements; }
    // The elements standing on the cell (gates are on edges, not on cells).
    std::vector<const PlacedElement*> At(Cell cell) const;
    // The first element of that kind, or null.
    const PlacedElement* Find(ElementKind kind) const;
    int Count(ElementKind kind) const;

private:
    int width = 0;
    int height = 0;
    Engine::Vector2 origin;
    std::vector<std::vector<bool>> flags; // by y * width + x
    std::vector<PlacedElement> elements;
    std::map<std::pair<Cell, int>, size_t> gates; // (cell, direction) -> element index
};

} // namespace Lanternfall::Levels
