#pragma once

namespace GamePlay::Elements::Common {

// Where a gun fires: up (+y), down, left (-x) or right.
enum class ShootDirection {
    Top = 0,
    Down = 1,
    Left = 2,
    Right = 3,
};

} // namespace GamePlay::Elements::Common
