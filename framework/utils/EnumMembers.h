#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

namespace Kelvane::Scripts::Utilities::Utils {

// One named value of an enumeration.
template <class E> struct EnumMember {
    E value;
    std::string_view name;
};

// An enumeration names its values with a function `EnumMembers(E)` declared next to it (found by
// argument-dependent lookup) that returns an array of EnumMember<E> in declaration order, e.g.
//
//     enum class GameMode { Classic, Monster };
//     constexpr auto EnumMembers(GameMode)
//     {
//         return std::array{EnumMember<GameMode>{GameMode::Classic, "Classic"},
//                           EnumMember<GameMode>{GameMode::Monster, "Monster"}};
//     }
//
// An enumeration without it has no names: it is read and written by number only.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e)
{
    {EnumMembers(e)};
};

// The named values of E in declaration order (empty for an enumeration without names).
template <class E> std::span<const EnumMember<E>> MembersOfEnum()
{
    if constexpr (NamedEnum<E>) {
        static const auto members = EnumMembers(E{});
        return std::span<const EnumMember<E>>(members.data(), members.size());
    } else {
        return {};
    }
}

} // namespace Kelvane::Scripts::Utilities::Utils
