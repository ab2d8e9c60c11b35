#pragma once

#include "framework/blueprint/converters/InvariantNumber.h"
#include "framework/utils/EnumMembers.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Texts of enumeration values: a member name (exact case), a number, or several of them joined by ','
// (blanks around each allowed there), whose values are or'ed together as flags.
template <class E> bool ParseEnumText(std::string_view text, E& value)
{
    using U = std::underlying_type_t<E>;
    using Utilities::Utils::MembersOfEnum;
    auto single = [](std::string_view part, U& out) {
        for (const auto& member : MembersOfEnum<E>()) {
            if (member.name == part) {
                out = static_cast<U>(member.value);
                return true;
            }
        }
        return !part.empty() && InvariantNumber::ParseInteger(part, out);
    };
    U result{};
    if (single(text, result)) {
        value = static_cast<E>(result);
        return true;
    }
    if (text.find(',') == std::string_view::npos) {
        return false;
    }
    result = U{};
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part = InvariantNumber::TrimBlanks(text.substr(start, comma - start));
        U bits{};
        if (!single(part, bits)) {
            return false;
        }
        result = static_cast<U>(result | bits);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    value = static_cast<E>(result);
    return true;
}

// The name of the first member with this value, or the value's number when no member has it.
template <class E> std::string FormatEnumText(E value)
{
    return Utilities::Utils::EnumValueText(value);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
