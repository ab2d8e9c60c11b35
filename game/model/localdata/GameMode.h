#pragma once

namespace GameData {

// The game's play modes; only Classic is played. Stored as its integer value.
enum class GameMode { Classic = 0, Monster = 1, Trap = 2, Time = 3, Move = 4 };

} // namespace GameData
