/*
 * Turns element id strings into ElementId values and back, and supplies the names and cell steps
 * that go with kinds and directions. Parse first looks for a whole match in FixedIds, then tries
 * the prefixes that carry a number or a direction; ToString goes through the same table and
 * rebuilds the rest from the fields. Both sides share FixedIds and DirectionNames, so an id that
 * parses is written back with the same spelling.
 */
#include "tools/levels/ElementId.h"

#include <charconv>

namespace Lanternfall::Levels {

namespace {

// Ids without a number or a direction. The table settles these kinds in both Parse and ToString,
// so a new plain kind needs an entry here and a case in KindName.
constexpr std::pair<ElementKind, const char*> FixedIds[] = {
    {ElementKind::Player, "player"}, {ElementKind::Target, "target"}, {ElementKind::TutorialArrow, "arrow_tut"},
    {ElementKind::Hole, "hole"},     {ElementKind::Box, "box"},       {ElementKind::Light, "light"},
    {ElementKind::Thorn, "thorn"},   {ElementKind::Coin, "coin"},     {ElementKind::Switch, "switch"},
};

// The order must match the Direction enum: Parse turns an index into a Direction and DirectionName
// does the reverse.
constexpr const char* DirectionNames[] = {"up", "down", "left", "right"};

// "<n>" with 1 <= n <= max, and nothing else.
std::optional<int> Number(std::string_view text, int max)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters and overflow fail, and a leading zero is refused so that a number has
    // one spelling: with max 4, "3" gives 3, while "03", "3x", "-1" and "5" give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '0' || value < 1 ||
        value > max) {
        return std::nullopt;
    }
    return value;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix just compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<ElementId> ElementId::Parse(std::string_view id)
{
    for (const auto& [kind, name] : FixedIds) {
        if (id == name) {
            return ElementId{kind};
        }
    }
    // Fields that a kind does not use keep their defaults, which lets operator== compare whole
    // ids, for instance to find a teleport's partner.
    ElementId element;
    if (StartsWith(id, "teleport_")) {
        auto number = Number(id.substr(9), MaxTeleportNumber);
        if (!number) {
            return std::nullopt;
        }
        element.kind = ElementKind::Teleport;
        element.number = *number;
        return element;
    }
    if (StartsWith(id, "button_")) {
        auto number = Number(id.substr(7), MaxGateNumber);
        if (!number) {
            return std::nullopt;
        }
        element.kind = ElementKind::Button;
        element.number = *number;
        return element;
    }
    // The number sits between "gate_" and the two-character suffix: "gate_3_v" has 8 characters,
    // so substr(5, 1) is "3". The length test demands at least one character there and keeps size
    // - 7 from wrapping around.
    if (StartsWith(id, "gate_") && id.size() > 7 && id[id.size() - 2] == '_' &&
        (id.back() == 'h' || id.back() == 'v')) {
        auto number = Number(id.substr(5, id.size() - 7), MaxGateNumber);
        if (!number) {
            return std::nullopt;
        }
        element.kind = ElementKind::Gate;
        element.number = *number;
        element.vertical = id.back() == 'v';
        return element;
    }
    if (StartsWith(id, "gun_")) {
        std::string_view rest = id.substr(4);
        if (StartsWith(rest, "fire_")) {
            element.gun = GunKind::Fire;
            rest.remove_prefix(5);
        } else if (StartsWith(rest, "ice_")) {
            element.gun = GunKind::Ice;
            rest.remove_prefix(4);
        } else {
            return std::nullopt;
        }
        // What is left must be a direction's whole name: "gun_ice_left" leaves "left", index 2. An
        // unknown one runs on to the final nullopt.
        for (int d = 0; d < 4; ++d) {
            if (rest == DirectionNames[d]) {
                element.kind = ElementKind::Gun;
                element.direction = static_cast<Direction>(d);
                return element;
            }
        }
    }
    return std::nullopt;
}

std::string ElementId::ToString() const
{
    for (const auto& [fixed, name] : FixedIds) {
        if (kind == fixed) {
            return name;
        }
    }
    switch (kind) {
    case ElementKind::Teleport:
        return "teleport_" + std::to_string(number);
    case ElementKind::Button:
        return "button_" + std::to_string(number);
    case ElementKind::Gate:
        return "gate_" + std::to_string(number) + (vertical ? "_v" : "_h");
    case ElementKind::Gun:
        return std::string("gun_") + (gun == GunKind::Fire ? "fire_" : "ice_") + DirectionName(direction);
    default:
        return {};
    }
}

// Meant for messages, not for Parse: the tutorial arrow's id is "arrow_tut", but its name here has
// a space.
const char* KindName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Player:
        return "player";
    case ElementKind::Target:
        return "target";
    case ElementKind::TutorialArrow:
        return "tutorial arrow";
    case ElementKind::Hole:
        return "hole";
    case ElementKind::Box:
        return "box";
    case ElementKind::Light:
        return "light";
    case ElementKind::Thorn:
        return "thorn";
    case ElementKind::Coin:
        return "coin";
    case ElementKind::Switch:
        return "switch";
    case ElementKind::Teleport:
        return "teleport";
    case ElementKind::Button:
        return "button";
    case ElementKind::Gate:
        return "gate";
    case ElementKind::Gun:
        return "gun";
    }
    return "?";
}

const char* DirectionName(Direction direction)
{
    // The index is not checked, so the value must be one of the four enumerators.
    return DirectionNames[static_cast<int>(direction)];
}

int StepX(Direction direction)
{
    return direction == Direction::Left ? -1 : direction == Direction::Right ? 1 : 0;
}

int StepY(Direction direction)
{
    return direction == Direction::Down ? -1 : direction == Direction::Up ? 1 : 0;
}

Direction Opposite(Direction direction)
{
    switch (direction) {
    case Direction::Up:
        return Direction::Down;
    case Direction::Down:
        return Direction::Up;
    case Direction::Left:
        return Direction::Right;
    case Direction::Right:
        return Direction::Left;
    }
    return direction;
}

} // namespace Lanternfall::Levels
