#pragma once

#include "engine/core/Math.h"

namespace Kelvane::Scripts::Utilities {

// The eight swipe directions as (x, y) with y up; the diagonals are not normalised.
struct CardinalDirection {
    static constexpr Engine::Vector2 Up{0, 1};
    static constexpr Engine::Vector2 Down{0, -1};
    static constexpr Engine::Vector2 Right{1, 0};
    static constexpr Engine::Vector2 Left{-1, 0};
    static constexpr Engine::Vector2 UpRight{1, 1};
    static constexpr Engine::Vector2 UpLeft{-1, 1};
    static constexpr Engine::Vector2 DownRight{1, -1};
    static constexpr Engine::Vector2 DownLeft{-1, -1};
};

} // namespace Kelvane::Scripts::Utilities
