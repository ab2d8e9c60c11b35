/*
 * Checks how blueprint cell text becomes typed values and back, and what each kind of bad text
 * does. The helper templates look a converter up by C++ type in one shared cache, and the tests
 * state expected values, refusals or exception types through them. Text can end in a value, in no
 * value (an empty `std::any`) or in an exception, and the helpers keep these three apart. Tests
 * that count registrations, change them or race threads build a cache of their own, because
 * entries in the shared one outlive a single test.
 */
#include "framework/blueprint/converters/ByteArrayConverter.h"
#include "framework/blueprint/converters/DateConverter.h"
#include "framework/blueprint/converters/IndexOutOfRangeException.h"
#include "framework/blueprint/converters/JsonConverter.h"
#include "framework/blueprint/converters/NullableConverter.h"
#include "framework/blueprint/converters/Tuple2GenericConverter.h"
#include "framework/blueprint/converters/TypeConverterCache.h"
#include "framework/blueprint/converters/TypeConverterException.h"
#include "framework/blueprint/types/RecordMembers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

using namespace Kelvane::Scripts::BlueprintFlow::TypeConversion;
using Kelvane::Scripts::Utilities::Utils::EnumMember;

namespace CellTest {
// Zero is not a member here, so the `T{}` that `Read` falls back to would match neither name.
enum class RewardKind { Decoration = 1, Theme = 2 };
// The unnamed parameter only selects the overload for this enumeration; its value is not used.
constexpr auto EnumMembers(RewardKind)
{
    return std::array{EnumMember<RewardKind>{RewardKind::Decoration, "Decoration"},
                      EnumMember<RewardKind>{RewardKind::Theme, "Theme"}};
}

// The values are single bits, so members combine: Top with Left is 1 | 8 = 9, which has no name of
// its own.
enum class Edge : uint8_t { None = 0, Top = 1, Right = 2, Bottom = 4, Left = 8 };
constexpr auto EnumMembers(Edge)
{
    return std::array{EnumMember<Edge>{Edge::None, "None"}, EnumMember<Edge>{Edge::Top, "Top"},
                      EnumMember<Edge>{Edge::Right, "Right"}, EnumMember<Edge>{Edge::Bottom, "Bottom"},
                      EnumMember<Edge>{Edge::Left, "Left"}};
}

// Without an `IsValueType` flag this record may be absent: empty text gives no value instead of a
// refusal, unlike `Anchor`.
struct CellData {
    std::vector<bool> flags{false, false, false, false};
    float xPos = 0;
    float yPos = 0;
    static void Describe(RecordMembers<CellData>& m)
    {
        // These names are the JSON keys, and the expected output of the JSON test follows this
        // order, so renaming or reordering fields changes the written text.
        m.Field("flags", &CellData::flags).Field("xPos", &CellData::xPos).Field("yPos", &CellData::yPos);
    }
};
// A record that behaves as a structure: it cannot be absent.
struct Anchor {
    // Because of this flag the JSON test expects both empty text and `null` to be refused.
    static constexpr bool IsValueType = true;
    float x = 0;
    static void Describe(RecordMembers<Anchor>& m) { m.Field("x", &Anchor::x); }
};
} // namespace CellTest

using namespace CellTest;

namespace {

TypeConverterCache& Cache()
{
    // Built on first use and kept until the process ends, so converters made for one test are
    // still there for the next.
    static TypeConverterCache cache;
    return cache;
}

// Returns the raw `std::any`, which lets a test tell "no value" from a value equal to the type's
// default.
template <class T> std::any Convert(std::string_view text)
{
    return Cache().GetConverter<T>()->ConvertFromString(text, TypeOf<T>());
}

// The value read from a cell; no value reads as the type's empty state, as a member would receive it.
template <class T> T Read(std::string_view text)
{
    std::any value = Convert<T>(text);
    // `any_cast` needs the exact type: for `std::optional<int>` the converter must store the
    // optional itself, as a plain `int` would throw `std::bad_any_cast`.
    return value.has_value() ? std::any_cast<T>(value) : T{};
}

template <class T> std::string Write(const T& value)
{
    return Cache().GetConverter<T>()->ConvertToString(std::any(value), TypeOf<T>());
}

// Every text in `texts` is refused with the "The conversion cannot be performed." message.
template <class T> void ExpectConversionFailures(std::initializer_list<std::string_view> texts)
{
    for (auto text : texts) {
        try {
            // Returning at all counts as acceptance, even with no value. The failure is nonfatal,
            // so the remaining texts are still tried, while an exception of another type leaves
            // the helper.
            Convert<T>(text);
            ADD_FAILURE() << TypeOf<T>().FullName() << " accepted '" << text << "'";
        } catch (const TypeConverterException& e) {
            // The message quotes the text exactly as given, blanks included, and names the type
            // that was asked for.
            std::string expected = "The conversion cannot be performed.\n    Text: '" + std::string(text) +
                                   "'\n    MemberType: " + TypeOf<T>().FullName() + "\n";
            EXPECT_EQ(e.what(), expected);
        }
    }
}

// An aggregate, so tests can write `{"12", 12}`. `T` must be spelled out at the call, since it
// cannot be deduced from nested braces.
template <class T> struct Cell {
    std::string_view text;
    T expected;
};

template <class T> void ExpectCells(std::initializer_list<Cell<T>> cells)
{
    for (const auto& cell : cells) {
        // `Read` turns no value into `T{}`, so a test for absence has to call `Convert` instead.
        EXPECT_EQ(Read<T>(cell.text), cell.expected) << TypeOf<T>().FullName() << " '" << cell.text << "'";
    }
}

// A locale whose decimal point is ',' and group separator '.', as on a German device.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // One byte of value 3: digits are grouped in threes, and the last size repeats for all further
    // groups.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(CellConverters, Integers)
{
    // Blanks around the number, a plus sign and leading zeros are accepted, and the smallest
    // `int32_t` must not overflow while its sign is applied.
    ExpectCells<int32_t>({{"12", 12},
                          {" 12 ", 12},
                          {"+7", 7},
                          {"-2147483648", std::numeric_limits<int32_t>::min()},
                          {"007", 7},
                          {"1.0", 1}}); // "1.0" reaches the JSON fallback, a whole number
    // 2147483648 is one above the maximum. "1.5" is not whole, and unlike the float cells below,
    // integers take no group separators.
    ExpectConversionFailures<int32_t>({"abc", "", "2147483648", "1.5", "1,000", "1 2"});

    ExpectCells<uint8_t>({{"255", 255}, {"0", 0}});
    ExpectConversionFailures<uint8_t>({"256", "-1"});
    ExpectCells<int8_t>({{"-128", -128}});
    // A minus sign alone does not rule out an unsigned type: "-0" is zero, while "-1" is refused
    // above.
    ExpectCells<uint16_t>({{"-0", 0}, {"65535", 65535}});
    ExpectCells<int16_t>({{"-32768", -32768}});
    ExpectCells<uint32_t>({{"4294967295", 4294967295u}});
    ExpectCells<int64_t>({{"9223372036854775807", std::numeric_limits<int64_t>::max()},
                          {"-9223372036854775808", std::numeric_limits<int64_t>::min()}});
    ExpectCells<uint64_t>({{"18446744073709551615", std::numeric_limits<uint64_t>::max()}});
    // Where `int64_t` is `long`, `long long` is a distinct type of the same width and needs its
    // own registration.
    ExpectCells<long long>({{"-5", -5}});
    // This is 2^64, one more than the largest `uint64_t`.
    ExpectConversionFailures<uint64_t>({"18446744073709551616"});
}

TEST(CellConverters, FloatsReadTheInvariantFormWhateverTheLocale)
{
    // The new locale owns the facet and deletes it with its last copy. `global` returns the locale
    // it replaces, which is kept for the end of the test.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A comma is a group separator wherever it stands between digits, so "1,5" is 15 and not one
    // and a half, even under this locale.
    ExpectCells<float>({{"3.5", 3.5f},
                        {"1,5", 15.0f},
                        {"1e3", 1000.0f},
                        {" -2.25 ", -2.25f},
                        {".5", 0.5f},
                        {"5.", 5.0f},
                        {"1,000,000.5", 1000000.5f}});
    // Magnitudes out of range do not fail: too large becomes infinity and too small becomes zero.
    ExpectCells<double>({{"0.1", 0.1},
                         {"Infinity", std::numeric_limits<double>::infinity()},
                         {"-Infinity", -std::numeric_limits<double>::infinity()},
                         {"1e400", std::numeric_limits<double>::infinity()},
                         {"1e-400", 0.0}});
    // NaN is unequal to itself, so `ExpectCells` could not confirm it.
    EXPECT_TRUE(std::isnan(Read<double>("NaN")));
    // 1e39 fits a `double` but exceeds the largest `float`, about 3.4e38, so the range that counts
    // is that of the target type.
    EXPECT_EQ(Read<float>("1e39"), std::numeric_limits<float>::infinity());
    // Only the spellings "Infinity" and "NaN" are understood, and a comma may not come before the
    // first digit.
    ExpectConversionFailures<float>({"", "abc", ",5", "1.2.3", "inf", "nan", "0x10", "e5"});
    ExpectConversionFailures<double>({"3,5e", "--1"});
    // Still under the comma locale, so a writer that followed it would give "0,1".
    EXPECT_EQ(Write(0.1), "0.1");
    EXPECT_EQ(Write(1.5f), "1.5");
    EXPECT_EQ(Write(-std::numeric_limits<double>::infinity()), "-Infinity");
    // A failed EXPECT does not leave the function, so this line still runs; an ASSERT added above
    // would skip it and leave later tests in the comma locale.
    std::locale::global(previous);
}

TEST(CellConverters, MakingACacheChangesNoProcessLocale)
{
    // A null argument only queries. The returned buffer may be overwritten by a later `setlocale`,
    // so it is copied into a string.
    std::string cBefore = std::setlocale(LC_ALL, nullptr);
    std::string cppBefore = std::locale().name();
    // A fresh cache is needed, since the shared one may have been constructed by an earlier test.
    TypeConverterCache cache;
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);
    EXPECT_EQ(std::locale().name(), cppBefore);
}

TEST(CellConverters, BooleansCharsAndTexts)
{
    // Case and surrounding blanks do not matter, and 1 and 0 are the only numbers taken.
    ExpectCells<bool>({{"true", true}, {"TRUE", true}, {" False ", false}, {"1", true}, {"0", false}, {" 1", true}});
    ExpectConversionFailures<bool>({"", "2", "yes", "-1"});

    ExpectCells<std::string>({{"", ""}, {" a b ", " a b "}, {"#x", "#x"}});
    // Reading keeps blanks, as in " a b ", but a text of nothing but blanks is written as an empty
    // cell.
    EXPECT_EQ(Write(std::string("   ")), "");
    EXPECT_EQ(Write(std::string("x")), "x");

    // A character is one code point, not one byte: C3 A9 is the UTF-8 form of U+00E9.
    ExpectCells<char32_t>({{"a", U'a'}, {" b ", U'b'}, {"\xC3\xA9", U'\u00E9'}, {"\"c\"", U'c'}});
    // A lone C3 opens a two-byte sequence that never ends, so it is no character.
    ExpectConversionFailures<char32_t>({"", "ab", "\xC3"});
}

TEST(CellConverters, Enumerations)
{
    ExpectCells<RewardKind>(
        {{"Theme", RewardKind::Theme}, {"2", RewardKind::Theme}, {"\"Decoration\"", RewardKind::Decoration}});
    // Unlike booleans, names must match in case and may not have a leading blank.
    ExpectConversionFailures<RewardKind>({"", "theme", " Theme", "Gift"});
    // Names joined by commas are combined bit by bit: Top,Left is 1 | 8 = 9 and Top, Bottom is 1 |
    // 4 = 5. A blank after the comma is allowed.
    ExpectCells<Edge>(
        {{"Top,Left", static_cast<Edge>(9)}, {"Top, Bottom", static_cast<Edge>(5)}, {"Right", Edge::Right}});
    EXPECT_EQ(Write(RewardKind::Theme), "Theme");
    // A value without a name is written as its number rather than failing.
    EXPECT_EQ(Write(static_cast<RewardKind>(7)), "7");
    EXPECT_EQ(Cache().GetConverter<RewardKind>()->ConvertToString(std::any(), TypeOf<RewardKind>()), "");
}

TEST(CellConverters, NullableDatesGuidsAndAddresses)
{
    EXPECT_FALSE(Convert<std::optional<int>>("").has_value());
    EXPECT_EQ(Read<std::optional<int>>(" 5"), 5);
    ExpectConversionFailures<int>({"x"}); // a nullable fails as its underlying type does
    // Checks the exception type only; `ExpectConversionFailures` would also compare the MemberType
    // line with the name of the nullable.
    EXPECT_THROW(Convert<std::optional<int>>("x"), TypeConverterException);

    auto date = Read<std::optional<DateTime>>("2021-07-15T22:13:27.0000000Z");
    // Must be an ASSERT, because the lines after it dereference the optional.
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(date->ToRoundTripString(), "2021-07-15T22:13:27.0000000Z");
    // An offset is applied and the result is in UTC: 22:13 at +02:00 is 20:13Z.
    EXPECT_EQ(Read<DateTime>("2021-07-15T22:13:27.1234567+02:00").ToRoundTripString(), "2021-07-15T20:13:27.1234567Z");
    EXPECT_EQ(Read<DateTime>("2021-07-15T22:13:27.0000000").Kind(), DateTimeKind::Unspecified);
    // Bad dates give no value instead of an exception. The fourth text lacks the seven decimals of
    // a second, 30 February does not exist, and the last falls in the final second of 9999, which
    // is already too late.
    for (auto text : {"1700-01-01T00:00:00.0000000Z", "tomorrow", "", "2021-07-15T22:13:27Z",
                      "2021-02-30T00:00:00.0000000Z", "9999-12-31T23:59:59.5000000"}) {
        EXPECT_FALSE(Convert<DateTime>(text).has_value()) << text;
    }
    EXPECT_TRUE(Convert<DateTime>("1753-01-01T00:00:00.0000000").has_value());
    EXPECT_EQ(Write(Read<DateTime>("2021-07-15T22:13:27.0000000Z")), "2021-07-15T22:13:27.0000000Z");

    // The month comes first in this form, and +02:00 is 120 minutes.
    auto offset = Read<DateTimeOffset>("07/15/2021 22:13:27 +02:00");
    EXPECT_EQ(offset.OffsetMinutes(), 120);
    // Equality compares instants, so two different clock readings with different offsets can be
    // equal.
    EXPECT_EQ(offset, Read<DateTimeOffset>("2021-07-15T20:13:27Z"));
    EXPECT_EQ(offset.ToString(), "07/15/2021 22:13:27 +02:00");
    auto local = Read<DateTimeOffset>(" 2021-07-15 "); // no offset: the device's
    // A missing time means midnight. Only the clock is compared, as the offset depends on the
    // machine.
    EXPECT_EQ(local.ClockDateTime().ToRoundTripString(), "2021-07-15T00:00:00.0000000");
    // Unlike `DateTime`, this type throws on empty or unreadable text.
    EXPECT_THROW(Convert<DateTimeOffset>(""), Engine::FormatException);
    EXPECT_THROW(Convert<DateTimeOffset>("15.07.2021"), Engine::FormatException);
    // Dates across the whole window the table cells accept, beyond the system clock's years 1677 to 2262,
    // take the device's offset too.
    const std::pair<const char*, const char*> farDates[] = {{"1753-01-01", "1753-01-01T00:00:00"},
                                                            {"01/01/1753 12:00", "1753-01-01T12:00:00"},
                                                            {"2263-01-01", "2263-01-01T00:00:00"},
                                                            {"12/31/9999 00:00:00", "9999-12-31T00:00:00"}};
    for (const auto& [text, clock] : farDates) {
        // The first 19 characters run to the seconds and drop the decimals.
        EXPECT_EQ(Read<DateTimeOffset>(text).ClockDateTime().ToRoundTripString().substr(0, 19), clock) << text;
    }
    {
        // In a zone with daylight saving time, the far dates get that zone's rules: standard time in winter,
        // summer time in summer, and the local mean time before the zone had standard time.
        const char* previous = std::getenv("TZ");
        // Copied before `setenv`, which may invalidate the pointer that `getenv` returned.
        const std::string restore = previous != nullptr ? previous : "";
        ::setenv("TZ", "America/New_York", 1);
        ::tzset();
        // New York's local mean time is 4 hours 56 minutes behind UTC, which is -(4 * 60 + 56) =
        // -296; the odd seconds are dropped.
        EXPECT_EQ(Read<DateTimeOffset>("1753-01-01").OffsetMinutes(), -296);
        EXPECT_EQ(Read<DateTimeOffset>("2263-01-01").OffsetMinutes(), -300);
        EXPECT_EQ(Read<DateTimeOffset>("2263-07-01").OffsetMinutes(), -240);
        EXPECT_EQ(Read<DateTimeOffset>("9999-12-31").OffsetMinutes(), -300);
        // The pointer is only compared with null here, to tell an unset variable from an empty
        // one; the text comes from the copy.
        if (previous != nullptr) {
            ::setenv("TZ", restore.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    EXPECT_NO_THROW(DateTimeOffset::Parse("0001-01-01")); // outside the window: a value or none, never a fault

    Guid expected = *Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    // The digits may come without dashes, in upper case, or inside braces or parentheses with
    // blanks around them.
    for (auto text : {"0f8fad5bd9cb469fa16570867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
                      "{0f8fad5b-d9cb-469f-a165-70867728950e}", " (0f8fad5b-d9cb-469f-a165-70867728950e) "}) {
        EXPECT_EQ(Read<Guid>(text), expected) << text;
    }
    EXPECT_THROW(Convert<Guid>(""), Engine::FormatException);
    EXPECT_THROW(Convert<Guid>("0f8fad5b-d9cb-469f-a165"), Engine::FormatException);
    // Written with its quotes, as a JSON string.
    EXPECT_EQ(Write(expected), "\"0f8fad5b-d9cb-469f-a165-70867728950e\"");

    EXPECT_EQ(Read<Uri>("https://example.org/a?b=1").OriginalString(), "https://example.org/a?b=1");
    EXPECT_FALSE(Convert<Uri>("").has_value());
    EXPECT_EQ(Read<Uri>("\"relative/path\"").OriginalString(), "relative/path"); // JSON may hold a relative one
    // Bare text must be a full address: a scheme with no host is refused, and a relative path is
    // read only when quoted, as above.
    ExpectConversionFailures<Uri>({"not an address", "http://"});
}

TEST(CellConverters, NumbersWithoutFloatRounding)
{
    Decimal d = Read<Decimal>(" 1,234.50 ");
    // The trailing zero survives because the scale of the text is kept; the next check shows that
    // equality ignores it.
    EXPECT_EQ(d.ToString(), "1234.50");
    EXPECT_EQ(d, Read<Decimal>("1234.5"));
    EXPECT_EQ(Read<Decimal>("-0.1").ToString(), "-0.1");
    // The text has 29 decimals and the result holds 28.
    EXPECT_EQ(Read<Decimal>("0.12345678901234567890123456789").Scale(), 28);
    // The last text is 2^96, one more than the largest value a 96-bit integer part can hold.
    ExpectConversionFailures<Decimal>({"", "abc", "79228162514264337593543950336"});
}

TEST(CellConverters, ByteArrays)
{
    const std::vector<uint8_t> bytes{10, 11};
    EXPECT_EQ(Read<std::vector<uint8_t>>("0x0A0B"), bytes);
    EXPECT_EQ(Read<std::vector<uint8_t>>("0a0b"), bytes);
    EXPECT_TRUE(Read<std::vector<uint8_t>>("").empty());
    // G is not a hexadecimal digit, and the three digits of the next text leave half a byte over.
    EXPECT_THROW(Convert<std::vector<uint8_t>>("0G"), Engine::FormatException);
    EXPECT_THROW(Convert<std::vector<uint8_t>>("0A0"), Engine::FormatException);
    EXPECT_EQ(Write(bytes), "0x0A0B");

    ByteArrayConverter dashes(ByteArrayConverterOptions::Hexadecimal | ByteArrayConverterOptions::HexDashes);
    // With dashes each byte takes three characters, two digits and a dash.
    EXPECT_EQ(dashes.ByteLength(), 3);
    EXPECT_EQ(std::any_cast<std::vector<uint8_t>>(dashes.ConvertFromString("0A-0B", TypeOf<std::vector<uint8_t>>())),
              bytes);
    EXPECT_EQ(dashes.ConvertToString(std::any(bytes), TypeOf<std::vector<uint8_t>>()), "0A-0B");
    ByteArrayConverter base64(ByteArrayConverterOptions::Base64);
    // Three bytes fill the group "YWJj"; the fourth is left alone and becomes "ZA" with two
    // padding signs.
    EXPECT_EQ(
        base64.ConvertToString(std::any(std::vector<uint8_t>{'a', 'b', 'c', 'd'}), TypeOf<std::vector<uint8_t>>()),
        "YWJjZA==");
    EXPECT_EQ(std::any_cast<std::vector<uint8_t>>(base64.ConvertFromString("YWJjZA==", TypeOf<std::vector<uint8_t>>())),
              (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
    // Padding may stand only at the end.
    EXPECT_THROW(base64.ConvertFromString("YW=J", TypeOf<std::vector<uint8_t>>()), Engine::FormatException);
}

TEST(CellConverters, ListsArraysAndDictionaries)
{
    EXPECT_EQ(Read<std::vector<int>>("1,2,3"), (std::vector{1, 2, 3}));
    // Empty text is a list of no elements, not a list of one empty element.
    EXPECT_TRUE(Read<std::vector<int>>("").empty());
    // An empty element between commas is kept, which suits a string but makes the `int` list below
    // fail.
    EXPECT_EQ(Read<std::vector<std::string>>("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    ExpectConversionFailures<int>({""});
    EXPECT_THROW(Convert<std::vector<int>>("1,,3"), TypeConverterException); // the empty element fails as an int
    EXPECT_EQ(Write(std::vector<int>{1, 2, 3}), "1,2,3");

    EXPECT_EQ(Read<std::vector<RewardKind>>("Theme,1"), (std::vector{RewardKind::Theme, RewardKind::Decoration}));
    EXPECT_EQ(Read<std::vector<std::vector<int>>>("1,2").size(), 2u); // inner lists take one element each

    using Triple = std::array<int, 3>;
    EXPECT_EQ(Read<Triple>("1,2,3"), (Triple{1, 2, 3}));
    EXPECT_FALSE(Convert<Triple>("").has_value());
    // A fixed array needs an element for each slot, so two of three throws, while wholly empty
    // text just gives no value.
    EXPECT_THROW(Convert<Triple>("1,2"), IndexOutOfRangeException);
    EXPECT_EQ(Write(Triple{1, 2, 3}), "[1,2,3]");

    using Names = std::map<int, std::string>;
    EXPECT_EQ(Read<Names>("1:one,2:two"), (Names{{1, "one"}, {2, "two"}}));
    EXPECT_TRUE(Read<Names>("").empty());
    // Only the first two parts of an entry count, so ":b" is dropped.
    EXPECT_EQ(Read<Names>("1:a:b"), (Names{{1, "a"}}));
    // A repeated key is an error; neither value silently wins.
    EXPECT_THROW(Convert<Names>("1:one,1:uno"), Engine::ArgumentException);
    EXPECT_THROW(Convert<Names>("1"), IndexOutOfRangeException);
    // `std::map` iterates in key order, which makes this text predictable; the unordered map below
    // is only checked by lookup.
    EXPECT_EQ(Write(Names{{1, "one"}, {2, "two"}}), "1:one,2:two");
    using Weights = std::unordered_map<std::string, float>;
    EXPECT_EQ(Read<Weights>("a:1.5").at("a"), 1.5f);

    try {
        Convert<std::set<int>>("1");
        FAIL();
    } catch (const TypeConverterException& e) {
        EXPECT_STREQ(e.what(), "Converting IEnumerable types is not supported for a single field. If you want to do "
                               "this, create your own ITypeConverter and register it in the TypeConverterFactory by "
                               "calling AddConverter.");
    }
    // The type itself is unsupported, so even empty text throws, whereas lists and dictionaries
    // read it as empty.
    EXPECT_THROW(Convert<std::set<int>>(""), TypeConverterException);
}

TEST(CellConverters, TuplesAndVectors)
{
    using Pair = std::pair<int, std::string>;
    EXPECT_EQ(Read<Pair>("1:a"), (Pair{1, "a"}));
    EXPECT_EQ(Read<Pair>("1:a:ignored"), (Pair{1, "a"}));
    EXPECT_FALSE(Convert<Pair>("").has_value());
    EXPECT_THROW(Convert<Pair>("1"), IndexOutOfRangeException);
    // A pair is written as a JSON array, while the tuple below is written with the colons it is
    // read with.
    EXPECT_EQ(Write(Pair{1, "a"}), "[1,\"a\"]");

    using Triple = std::tuple<int, int, std::string>;
    EXPECT_EQ(Read<Triple>("1:2:x"), (Triple{1, 2, "x"}));
    EXPECT_THROW(Convert<Triple>("1:2"), IndexOutOfRangeException);
    EXPECT_EQ(Write(Triple{1, 2, "x"}), "1:2:x");
    // Built directly to exercise the two-element converter with a given separator; the cache
    // supplies the converters for the elements.
    Tuple2GenericConverter tuple2(':', Cache());
    EXPECT_EQ(tuple2.ConvertToString(std::any(std::tuple<int, int>{3, 4}), TypeOf<std::tuple<int, int>>()), "3:4");

    EXPECT_EQ(Read<Engine::Vector2>("1.5,2"), (Engine::Vector2{1.5f, 2.0f}));
    // Blanks around a component are ignored, and so is a surplus third one.
    EXPECT_EQ(Read<Engine::Vector2>(" 1 , 2 ,9"), (Engine::Vector2{1.0f, 2.0f}));
    EXPECT_EQ(Read<Engine::Vector2>(""), (Engine::Vector2{}));
    // Shows that the zero vector on the previous line came from `Read`, not from the converter.
    EXPECT_FALSE(Convert<Engine::Vector2>("").has_value());
    EXPECT_THROW(Convert<Engine::Vector2>("1.5"), IndexOutOfRangeException);
    EXPECT_THROW(Convert<Engine::Vector2>("a,2"), Engine::FormatException);
    EXPECT_EQ(Read<Engine::Vector3>("0,-1.5,2"), (Engine::Vector3{0.0f, -1.5f, 2.0f}));
    EXPECT_THROW(Convert<Engine::Vector3>("1,2"), IndexOutOfRangeException);
    EXPECT_EQ(Write(Engine::Vector2{1.5f, 2.0f}), "{\"x\":1.5,\"y\":2.0}");
}

TEST(CellConverters, JsonFallbackReadsRecordsAndNamesTheFailure)
{
    // The unknown key is skipped, and a whole JSON number such as -2 is accepted for a float
    // field.
    auto cell = Read<CellData>(R"({"flags":[true,false,true,true],"xPos":1.5,"yPos":-2,"extra":0})");
    EXPECT_EQ(cell.flags, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(cell.xPos, 1.5f);
    EXPECT_EQ(cell.yPos, -2.0f);
    EXPECT_FALSE(Convert<CellData>("").has_value()); // a record can be absent
    EXPECT_EQ(TypeOf<CellData>().FullName(), "CellTest.CellData");
    // "[1]" is valid JSON but not an object, and the last two have fields of the wrong kind: a
    // text for a float and a number for a boolean.
    ExpectConversionFailures<CellData>({"abc", "[1]", R"({"xPos":"left"})", R"({"flags":[1]})"});
    ExpectConversionFailures<Anchor>({"", "null"});
    EXPECT_EQ(Read<Anchor>(R"({"x":2})").x, 2.0f);

    auto cells = Read<std::vector<CellData>>("");
    EXPECT_TRUE(cells.empty());
    // Goes straight to the JSON reader, since a list cell is split at its commas.
    EXPECT_EQ(JsonRead<std::vector<CellData>>(nlohmann::json::parse(R"([{"xPos":1},{"yPos":2}])")).size(), 2u);
    EXPECT_EQ(Write(cell), R"({"flags":[true,false,true,true],"xPos":1.5,"yPos":-2.0})");

    // Used directly, this converter wants the brackets and refuses "1,2", the reverse of what the
    // cache's list converter reads.
    JsonConverter<std::vector<int>> json;
    EXPECT_EQ(std::any_cast<std::vector<int>>(json.ConvertFromString("[1,2]", TypeOf<std::vector<int>>())),
              (std::vector{1, 2}));
    EXPECT_THROW(json.ConvertFromString("1,2", TypeOf<std::vector<int>>()), TypeConverterException);
}

TEST(TypeConverterCache, DefaultsRegistrationsAndArguments)
{
    TypeConverterCache cache;
    // 19 + 2 = 21. The later counts build on this one, so a new default converter shifts them all.
    EXPECT_EQ(cache.Count(), 21u); // 19 types, plus C++'s second spelling of the two 64-bit integers
    EXPECT_FALSE(cache.HasConverter(TypeOf<std::vector<int>>()));
    auto first = cache.GetConverter<std::vector<int>>();
    EXPECT_EQ(cache.Count(), 22u);
    // The first request stored the converter, so the second returns the same object and the count
    // stays at 22.
    EXPECT_EQ(cache.GetConverter<std::vector<int>>(), first);
    cache.GetConverter<CellData>(); // the JSON fallback is not kept
    cache.GetConverter<std::set<int>>();
    EXPECT_EQ(cache.Count(), 22u);
    cache.GetConverter<std::optional<RewardKind>>(); // the nullable and the enumeration underneath it
    // 22 + 2 = 24.
    EXPECT_EQ(cache.Count(), 24u);

    // Runs a call that must throw and compares the reported parameter name, so the right exception
    // for the wrong argument still fails.
    auto expectNull = [](auto call, const std::string& parameter) {
        try {
            call();
            ADD_FAILURE() << "no error for " << parameter;
        } catch (const Engine::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), parameter);
        }
    };
    expectNull([&] { cache.GetConverter(nullptr); }, "type");
    expectNull([&] { cache.AddConverter(nullptr, std::make_shared<DefaultTypeConverter>()); }, "type");
    expectNull([&] { cache.AddConverter<int>(nullptr); }, "typeConverter");
    expectNull([&] { cache.RemoveConverter(nullptr); }, "type");

    // A converter for every enumeration serves enumerations that have none of their own.
    auto general = std::make_shared<DefaultTypeConverter>();
    // `Edge` has not been requested from this cache, so it falls to the general converter.
    // `RewardKind` got its own through the optional above, so the order of these steps matters.
    cache.AddConverter<EnumerationType>(general);
    EXPECT_EQ(cache.GetConverter<Edge>(), general);
    EXPECT_NE(cache.GetConverter<RewardKind>(), general);

    cache.RemoveConverter<int32_t>();
    EXPECT_FALSE(cache.HasConverter(TypeOf<int32_t>()));

    try {
        // The constructor itself rejects a type that is not nullable, before any text is
        // converted.
        NullableConverter wrong(TypeOf<int>(), cache);
        FAIL();
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "type is not a nullable type.");
    }
}

TEST(TypeConverterCache, ServesManyThreadsAtOnce)
{
    TypeConverterCache cache;
    std::vector<std::thread> threads;
    std::atomic<int> converted{0};
    for (int t = 0; t < 8; ++t) {
        // Everything is captured by reference, which holds because the threads are joined before
        // the cache and the counter go out of scope.
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // The cache starts without these list types, so threads may ask for the same
                // missing converter at once, and the optional needs further converters beneath it.
                auto list = cache.GetConverter<std::vector<float>>();
                auto optional = cache.GetConverter<std::optional<std::vector<int>>>();
                auto value = list->ConvertFromString("1,2.5", TypeOf<std::vector<float>>());
                optional->ConvertFromString("3,4", TypeOf<std::optional<std::vector<int>>>());
                // "1,2.5" has two elements, so each pass adds 2. The counter is atomic because all
                // threads add to it.
                converted += static_cast<int>(std::any_cast<std::vector<float>>(value).size());
            }
        });
    }
    for (auto& thread : threads) {
        // Joining comes before the total is read, and destroying a thread that is still joinable
        // would end the process.
        thread.join();
    }
    EXPECT_EQ(converted.load(), 8 * 200 * 2);
}
