#pragma once

namespace GameData {

// Two whole numbers: a level's columns (x) and rows (y).
struct Vector2Int {
    int x = 0;
    int y = 0;

    bool operator==(const Vector2Int&) const = default;
};

} // namespace GameData
