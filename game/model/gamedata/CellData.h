#pragma once

#include <vector>

namespace GameData {

// One grid cell of a level. The cell pitch is one world unit; the position is the cell's centre before
// the map offset.
struct CellData {
    // One per edge of the cell template, in the template's order (top, down, left, right): true shows
    // that edge. A new cell holds four, all false.
    std::vector<bool> flags = std::vector<bool>(4, false);
    float xPos = 0;
    float yPos = 0;

    bool operator==(const CellData&) const = default;
};

} // namespace GameData
