#pragma once

namespace GamePlay::Elements::Common {

// What a level object is for the boy: his contact handling acts on it by this type. Objects whose type is
// never set (guns, levers) stay Player, which he ignores.
enum class ElementType {
    Player = 0,
    Target = 1,
    Hole = 2,
    Teleport = 3,
    Box = 4,
    Light = 5,
    Button = 6,
    Coin = 7,
    Thorn = 8,
};

} // namespace GamePlay::Elements::Common
