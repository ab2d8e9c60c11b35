/*
 * Checks how enum values are left out of a walk by the text of their names. An enum lists its
 * members through EnumMembers and may name exclusions through EnumEnumerableExclude; the marker
 * turns a value into text and looks it up among those names. The walking helpers apply that test
 * to each value and pass on the rest in their original order.
 */
#include "framework/utils/EnumEnumerableExcludeAttribute.h"
#include "framework/utils/EnumEnumerableExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Utils;

namespace Palette {
// Red and RED differ only in case, which lets the tests show that names are matched exactly.
enum class Colour { Red, RED, Green, Blue };
// The unnamed parameter serves only to choose the overload for this enum. The function stands in
// the enum's own namespace, so argument-dependent lookup can find it.
constexpr auto EnumMembers(Colour)
{
    return std::array{EnumMember<Colour>{Colour::Red, "Red"}, EnumMember<Colour>{Colour::RED, "RED"},
                      EnumMember<Colour>{Colour::Green, "Green"}, EnumMember<Colour>{Colour::Blue, "Blue"}};
}
inline EnumEnumerableExcludeAttribute EnumEnumerableExclude(Colour)
{
    // Red appears twice and 7 names no member, so this yields three distinct exclusions.
    return EnumEnumerableExcludeAttribute({"Red", "Blue", "Red", "7"});
}

// Declares its members but no exclusions, so nothing is filtered out for it.
enum class Plain { First, Second };
constexpr auto EnumMembers(Plain)
{
    return std::array{EnumMember<Plain>{Plain::First, "First"}, EnumMember<Plain>{Plain::Second, "Second"}};
}
} // namespace Palette

using Palette::Colour;
using Palette::Plain;

TEST(EnumEnumerable, ExclusionsCompareTheExactText)
{
    const auto& marker = EnumEnumerableExcludeAttribute::Of<Colour>();
    EXPECT_EQ(marker.Exclusions().size(), 3u); // repeated names count once
    struct Case {
        Colour value;
        bool excluded;
    };
    // The value 7 has no member name, so its text is the number, and that matches the listed 7.
    // The value 8 goes the same way and finds no match.
    const Case cases[] = {{Colour::Red, true},
                          {Colour::RED, false},
                          {Colour::Green, false},
                          {Colour::Blue, true},
                          {static_cast<Colour>(7), true}, // no member: its number
                          {static_cast<Colour>(8), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(marker.IsExcluded(c.value), c.excluded) << static_cast<int>(c.value);
    }
    EXPECT_TRUE(EnumEnumerableExcludeAttribute::Of<Plain>().Exclusions().empty());
    // Exclusions belong to the marker object and not to the enum type, so an empty marker lets
    // even Red through.
    EXPECT_FALSE(EnumEnumerableExcludeAttribute().IsExcluded(Colour::Red));
}

TEST(EnumEnumerable, WalksSkipExcludedValues)
{
    std::vector<Colour> seen;
    EnumEnumerableExtensions::ForEachWithoutExclusions(
        std::vector{Colour::Red, Colour::Green, Colour::RED, Colour::Blue}, [&](Colour c) { seen.push_back(c); });
    EXPECT_EQ(seen, (std::vector{Colour::Green, Colour::RED}));

    std::vector<Plain> plainSeen;
    // The repeated Second is kept: the walk filters values but does not remove duplicates.
    EnumEnumerableExtensions::ForEachWithoutExclusions(std::vector{Plain::Second, Plain::First, Plain::Second},
                                                       [&](Plain p) { plainSeen.push_back(p); });
    EXPECT_EQ(plainSeen, (std::vector{Plain::Second, Plain::First, Plain::Second}));

    // Lazy: the values are read when the walk runs.
    std::vector<Colour> values{Colour::Blue};
    auto filtered = EnumEnumerableExtensions::WithoutExclusions(values, [](Colour c) { return static_cast<int>(c); });
    values.push_back(Colour::Green);
    values.push_back(Colour::Red);
    // By now the list is Blue, Green, Red, and only Green is not excluded. The sequence yields the
    // colours themselves, not the numbers made by the second argument.
    EXPECT_EQ(std::vector<Colour>(filtered.begin(), filtered.end()), (std::vector{Colour::Green}));

    std::vector<Colour>* missing = nullptr;
    // The two helpers report a missing list with different exceptions, and this one does so at the
    // call, before any walk.
    EXPECT_THROW(EnumEnumerableExtensions::WithoutExclusions(missing, 0), Engine::ArgumentNullException);
    EXPECT_THROW(EnumEnumerableExtensions::ForEachWithoutExclusions(missing, [](Colour) {}),
                 Engine::NullReferenceException);
    void (*noCallback)(Colour) = nullptr;
    // Red is excluded, so the null callback is never called and nothing fails. Green does reach
    // the callback, and the next check throws.
    EXPECT_NO_THROW(EnumEnumerableExtensions::ForEachWithoutExclusions(std::vector{Colour::Red}, noCallback));
    EXPECT_THROW(EnumEnumerableExtensions::ForEachWithoutExclusions(std::vector{Colour::Green}, noCallback),
                 Engine::NullReferenceException);
}
