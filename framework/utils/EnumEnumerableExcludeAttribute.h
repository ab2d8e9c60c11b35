#pragma once

#include "framework/utils/EnumMembers.h"

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

namespace Kelvane::Scripts::Utilities::Utils {

// Names values of an enumeration type that walks over the type's values skip. An enumeration carries
// the marker through a function `EnumEnumerableExclude(E)` declared next to it (found by argument-
// dependent lookup, like EnumMembers), e.g.
//
//     inline EnumEnumerableExcludeAttribute EnumEnumerableExclude(Colour)
//     {
//         return EnumEnumerableExcludeAttribute({"Red"});
//     }
//
// A type without one behaves as having no exclusions.
class EnumEnumerableExcludeAttribute {
public:
    EnumEnumerableExcludeAttribute() = default;
    // The names of the values to skip, compared exactly (case-sensitive); repeated names count once.
    EnumEnumerableExcludeAttribute(std::initializer_list<std::string_view> exclusions)
        : exclusions(exclusions.begin(), exclusions.end())
    {
    }

    const std::set<std::string, std::less<>>& Exclusions() const { return exclusions; }

    // True when the value's text form (its member name, or its number when no member has the value) is
    // one of the exclusions.
    template <class TEnum> bool IsExcluded(TEnum enumValue) const
    {
        static_assert(std::is_enum_v<TEnum>);
        return exclusions.contains(EnumValueText(enumValue));
    }

    // The marker of TEnum, or one without exclusions when the type has none.
    template <class TEnum> static const EnumEnumerableExcludeAttribute& Of()
    {
        static_assert(std::is_enum_v<TEnum>);
        if constexpr (requires(TEnum e) { EnumEnumerableExclude(e); }) {
            static const EnumEnumerableExcludeAttribute marker = EnumEnumerableExclude(TEnum{});
            return marker;
        } else {
            static const EnumEnumerableExcludeAttribute none;
            return none;
        }
    }

private:
    std::set<std::string, std::less<>> exclusions;
};

} // namespace Kelvane::Scripts::Utilities::Utils
