/*
 * Builds a checked grid from a level's cell and element records and answers questions about its
 * walls, gates and elements. Build measures positions from the first cell record, fills in the
 * flags, compares neighbouring edges and then places the elements. It gathers faults rather than
 * stopping at the first, so one run reports as many as it can. The queries read what Build stored:
 * flags by cell index, elements in level order, and gates under both cells that share their edge.
 */
#include "tools/levels/LevelGrid.h"

#include <cmath>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

bool Whole(float value)
{
    return std::fabs(value - std::round(value)) < 1e-4f;
}

// Used once Whole has accepted a value: plain truncation would turn 0.99999 into 0.
int Round(float value)
{
    return static_cast<int>(std::lround(value));
}

std::string Position(float x, float y)
{
    std::ostringstream text;
    text << "(" << x << ", " << y << ")";
    return text.str();
}

std::string CellName(Cell cell)
{
    return "cell " + std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// A direction's numeric value is also its index into a cell's four flags, so the enum and the flag
// order must stay in step.
constexpr Direction AllDirections[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

} // namespace

LevelGrid LevelGrid::Build(const GameData::LevelData& level, std::vector<std::string>& problems)
{
    LevelGrid grid;
    grid.width = level.LevelSize.x;
    grid.height = level.LevelSize.y;
    // The only early return. Going on would convert a negative cell count to size_t or divide by a
    // zero width below.
    if (grid.width <= 0 || grid.height <= 0) {
        problems.push_back("the size " + std::to_string(grid.width) + " x " + std::to_string(grid.height) +
                           " has no cells");
        grid.width = grid.height = 0;
        return grid;
    }
    // Every cell starts with four open edges, so the later passes can index even those that no
    // record fills.
    grid.flags.assign(static_cast<size_t>(grid.width * grid.height), std::vector<bool>(4, false));
    if (level.CellData.size() != static_cast<size_t>(grid.width * grid.height)) {
        problems.push_back(std::to_string(level.CellData.size()) + " cells for a grid of " +
                           std::to_string(grid.width) + " x " + std::to_string(grid.height));
    }
    if (!level.CellData.empty()) {
        grid.origin = {level.CellData[0].xPos, level.CellData[0].yPos};
    }
    std::vector<bool> seen(grid.flags.size(), false);
    for (const auto& cellData : level.CellData) {
        // With the origin at (-1.5, -0.5), a cell at (0.5, 0.5) gets offsets 2 and 1; in a grid 4
        // wide its index is 1 * 4 + 2 = 6.
        float i = cellData.xPos - grid.origin.x, j = cellData.yPos - grid.origin.y;
        if (!Whole(i) || !Whole(j)) {
            problems.push_back("the cell at " + Position(cellData.xPos, cellData.yPos) + " is off the cell pitch");
            continue;
        }
        Cell cell{Round(i), Round(j)};
        if (!grid.Has(cell)) {
            problems.push_back("the cell at " + Position(cellData.xPos, cellData.yPos) +
                               " lies outside the grid, or the first cell is not the bottom-left one");
            continue;
        }
        size_t index = static_cast<size_t>(cell.y * grid.width + cell.x);
        // The first record of a cell wins; a later one is reported and dropped.
        if (seen[index]) {
            problems.push_back("two cells at " + Position(cellData.xPos, cellData.yPos));
            continue;
        }
        seen[index] = true;
        if (cellData.flags.size() != 4) {
            problems.push_back("the cell at " + Position(cellData.xPos, cellData.yPos) + " has " +
                               std::to_string(cellData.flags.size()) + " edge flags, not 4");
        }
        grid.flags[index] = cellData.flags;
        // Pads a short list with open edges and cuts a long one, keeping lookups by direction in
        // range after the fault is reported.
        grid.flags[index].resize(4, false);
    }
    for (size_t index = 0; index < seen.size(); ++index) {
        if (!seen[index]) {
            Cell cell{static_cast<int>(index % grid.width), static_cast<int>(index / grid.width)};
            problems.push_back(CellName(cell) + " is missing");
        }
    }

    // Runs after all cells are read, since each edge is compared with the neighbour's flags.
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            Cell cell{x, y};
            for (Direction d : AllDirections) {
                Cell next = cell.Step(d);
                bool shown = grid.Flags(cell)[static_cast<int>(d)];
                if (!grid.Has(next)) {
                    if (!shown) {
                        problems.push_back("open outer edge (" + std::string(DirectionName(d)) + ") at " +
                                           CellName(cell));
                    }
                } else if (shown != grid.Flags(next)[static_cast<int>(Opposite(d))] &&
                           (d == Direction::Up || d == Direction::Right)) {
                    problems.push_back("the edge " + std::string(DirectionName(d)) + " of " + CellName(cell) +
                                       " is shown by one of its cells only");
                }
            }
        }
    }

    for (size_t index = 0; index < level.ElementData.size(); ++index) {
        const auto& data = level.ElementData[index];
        auto id = ElementId::Parse(data.elementID);
        const std::string name = "\"" + data.elementID + "\" at " + Position(data.xPos, data.yPos);
        if (!id) {
            problems.push_back("element " + name + ": no element template has that id");
            continue;
        }
        PlacedElement element{*id, {data.xPos, data.yPos}, {}, index};
        float i = data.xPos - grid.origin.x, j = data.yPos - grid.origin.y;
        if (id->kind == ElementKind::Gate) {
            // A vertical gate stands between cells side by side: half-way in x, on a row in y.
            float along = id->vertical ? j : i, across = id->vertical ? i : j;
            if (!Whole(along) || !Whole(across + 0.5f)) {
                problems.push_back("element " + name + ": a gate must stand on a cell edge");
                continue;
            }
            Cell low =
                id->vertical ? Cell{Round(across - 0.5f), Round(along)} : Cell{Round(along), Round(across - 0.5f)};
            Direction d = id->vertical ? Direction::Right : Direction::Up;
            if (!grid.Has(low) || !grid.Has(low.Step(d))) {
                problems.push_back("element " + name + ": a gate must stand on an inner edge");
                continue;
            }
            element.cell = low;
            // Gates are always keyed from their low cell first, so a failed emplace means the edge
            // is taken. The stored index is the slot the push_back below fills, so nothing may be
            // added to elements in between.
            if (!grid.gates.emplace(std::pair{low, static_cast<int>(d)}, grid.elements.size()).second) {
                problems.push_back("element " + name + ": two gates on one edge");
                continue;
            }
            // The second key lets GateOn find the same gate from the other side.
            grid.gates.emplace(std::pair{low.Step(d), static_cast<int>(Opposite(d))}, grid.elements.size());
            grid.elements.push_back(element);
            continue;
        }
        if (!Whole(i) || !Whole(j)) {
            problems.push_back("element " + name + " is not on a cell centre");
            continue;
        }
        element.cell = {Round(i), Round(j)};
        if (!grid.Has(element.cell)) {
            problems.push_back("element " + name + " lies outside the grid");
            continue;
        }
        grid.elements.push_back(element);
    }
    return grid;
}

std::optional<Cell> LevelGrid::CellAt(Engine::Vector2 position) const
{
    // Adding half a cell before floor makes a square run from -0.5 up to but not including 0.5
    // around its centre. An offset of -0.6 gives -1 and is rejected, where truncation would give
    // 0.
    Cell cell{static_cast<int>(std::floor(position.x - origin.x + 0.5f)),
              static_cast<int>(std::floor(position.y - origin.y + 0.5f))};
    if (!Has(cell)) {
        return std::nullopt;
    }
    return cell;
}

// Call it only for a cell that Has accepts, as Build and Wall do: the index is computed from x and
// y together.
const std::vector<bool>& LevelGrid::Flags(Cell cell) const
{
    return flags.at(static_cast<size_t>(cell.y * width + cell.x));
}

bool LevelGrid::Wall(Cell cell, Direction direction) const
{
    // Outside the grid everything counts as wall, so a walk cannot leave it.
    if (!Has(cell)) {
        return true;
    }
    if (Flags(cell)[static_cast<int>(direction)]) {
        return true;
    }
    Cell next = cell.Step(direction);
    return !Has(next) || Flags(next)[static_cast<int>(Opposite(direction))];
}

const PlacedElement* LevelGrid::GateOn(Cell cell, Direction direction) const
{
    auto it = gates.find({cell, static_cast<int>(direction)});
    // The pointer refers to this grid's own list and must not outlive the grid.
    return it == gates.end() ? nullptr : &elements[it->second];
}

std::vector<const PlacedElement*> LevelGrid::At(Cell cell) const
{
    std::vector<const PlacedElement*> found;
    for (const auto& element : elements) {
        // A gate's cell only names one side of its edge, so it must not count as standing there.
        if (element.id.kind != ElementKind::Gate && element.cell == cell) {
            found.push_back(&element);
        }
    }
    return found;
}

const PlacedElement* LevelGrid::Find(ElementKind kind) const
{
    for (const auto& element : elements) {
        if (element.id.kind == kind) {
            return &element;
        }
    }
    return nullptr;
}

// A gate counts once, although the gate map holds it under two keys.
int LevelGrid::Count(ElementKind kind) const
{
    int count = 0;
    for (const auto& element : elements) {
        count += element.id.kind == kind ? 1 : 0;
    }
    return count;
}

} // namespace Lanternfall::Levels
