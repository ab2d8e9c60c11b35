#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Lanternfall::Levels {

// What a level's element id stands for. The ids are the keys of the element templates:
//   "player", "target", "arrow_tut" (the tutorial checkpoint), "hole", "box", "light", "thorn", "coin",
//   "switch" (the lever, which does nothing), "teleport_<n>" (a pair shares n), "button_<n>" (opens the
//   gates of n), "gate_<n>_h" and "gate_<n>_v" (on a horizontal or a vertical cell edge) and
//   "gun_<fire|ice>_<up|down|left|right>" (its projectile and its shot direction).
enum class ElementKind {
    Player,
    Target,
    TutorialArrow,
    Hole,
    Box,
    Light,
    Thorn,
    Coin,
    Switch,
    Teleport,
    Button,
    Gate,
    Gun
};

enum class Direction { Up, Down, Left, Right };

enum class GunKind { Fire, Ice };

struct ElementId {
    ElementKind kind = ElementKind::Player;
    // Teleport pair, button and gate number.
    int number = 0;
    // A gate on a vertical edge: the bar between two cells side by side.
    bool vertical = false;
    GunKind gun = GunKind::Fire;
    Direction direction = Direction::Up;

    // Nullopt for an id that names no element template.
    static std::optional<ElementId> Parse(std::string_view id);
    std::string ToString() const;

    bool operator==(const ElementId&) const = default;
};

// The highest teleport, button and gate number the templates provide.
constexpr int MaxTeleportNumber = 2;
constexpr int MaxGateNumber = 4;

// "hole", "teleport", "gun" ... : one name per kind, for messages and the table tests.
const char* KindName(ElementKind kind);
const char* DirectionName(Direction direction);
// The cell step of a direction (x right, y up).
int StepX(Direction direction);
int StepY(Direction direction);
Direction Opposite(Direction direction);

} // namespace Lanternfall::Levels
