#pragma once

#include <cstddef>
#include <span>
#include <string>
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

// The text form of a value: the name of the first member with this value, or the value's decimal
// number when no member has it.
template <class E> std::string EnumValueText(E value)
{
    for (const auto& member : MembersOfEnum<E>()) {
        if (member.value == value) {
            return std::string(member.name);
        }
    }
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        return std::to_string(static_cast<unsigned long long>(value));
    }
}

} // namespace Kelvane::Scripts::Utilities::Utils
