/*
 * Checks MessagePackValue against bytes written out by hand, in both directions. The first test
 * encodes values and decodes the same bytes back, the second feeds Decode malformed input, and the
 * third converts held values to C++ types with As. Bad bytes and impossible conversions are both
 * expected to end in FormatException, so callers have one type to catch.
 */
#include "engine/net/MessagePackValue.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::FormatException;
using Engine::MessagePackValue;
using NetTesting::Bytes;

// One row of the table: the bytes are both the expected output of Encode and the input of Decode,
// so a single row covers both directions.
struct Golden {
    const char* name;
    MessagePackValue value;
    std::vector<std::uint8_t> bytes;
};

// Each value in its smallest MessagePack form, and back.
TEST(MessagePackValueTest, EncodesInTheSmallestFormAndDecodesBack)
{
    // The integers sit at the edges of the forms. 127 is the last that fits one byte, so 128 takes
    // the 0xcc prefix; -32 is the last negative one-byte value, so -33 becomes 0xd0 followed by
    // 256 - 33 = 0xdf. Short strings, arrays and maps carry their length in the low bits of the
    // first byte, as in 0xa3 for three characters.
    const std::vector<Golden> cases = {
        {"nil", MessagePackValue(), Bytes({0xc0})},
        {"true", MessagePackValue(true), Bytes({0xc3})},
        {"false", MessagePackValue(false), Bytes({0xc2})},
        {"fixint 0", MessagePackValue(0), Bytes({0x00})},
        {"fixint 127", MessagePackValue(127), Bytes({0x7f})},
        {"uint8 128", MessagePackValue(128), Bytes({0xcc, 0x80})},
        {"uint32 65536", MessagePackValue(65536), Bytes({0xce, 0x00, 0x01, 0x00, 0x00})},
        {"negative fixint -1", MessagePackValue(-1), Bytes({0xff})},
        {"int8 -33", MessagePackValue(-33), Bytes({0xd0, 0xdf})},
        {"uint64 max", MessagePackValue(std::numeric_limits<std::uint64_t>::max()),
         Bytes({0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"int64 min", MessagePackValue(std::numeric_limits<std::int64_t>::min()),
         Bytes({0xd3, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"float64 1.5", MessagePackValue(1.5), Bytes({0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0})},
        {"empty string", MessagePackValue(""), Bytes({0xa0})},
        {"fixstr", MessagePackValue("abc"), Bytes({0xa3, 'a', 'b', 'c'})},
        {"binary", MessagePackValue(MessagePackValue::Binary{1, 2}), Bytes({0xc4, 0x02, 0x01, 0x02})},
        {"empty array", MessagePackValue(MessagePackValue::Array{}), Bytes({0x90})},
        {"nested array", MessagePackValue(MessagePackValue::Array{1, MessagePackValue::Array{nullptr}}),
         Bytes({0x92, 0x01, 0x91, 0xc0})},
        {"map", MessagePackValue(MessagePackValue::Map{{"a", 1}, {2, "b"}}),
         Bytes({0x82, 0xa1, 'a', 0x01, 0x02, 0xa1, 'b'})},
    };
    for (const Golden& c : cases) {
        EXPECT_EQ(c.value.Encode(), c.bytes) << c.name;
        EXPECT_EQ(MessagePackValue::Decode(c.bytes), c.value) << c.name;
    }

    // A 32-byte string no longer fits the short form; a float32 reads as a double.
    const std::string longText(32, 'x');
    // The short form has five bits for the length and ends at 31, so 32 needs 0xd9 and a separate
    // length byte.
    EXPECT_EQ(MessagePackValue(longText).Encode()[0], 0xd9);
    EXPECT_EQ(MessagePackValue::Decode(Bytes({0xca, 0x3f, 0xc0, 0x00, 0x00})), MessagePackValue(1.5));
}

TEST(MessagePackValueTest, RefusesMalformedInput)
{
    // Each 0x91 opens an array of one element, so this run nests one level more than allowed
    // around a final nil. The nil makes the input complete, which leaves the depth as the only
    // reason to refuse it.
    std::vector<std::uint8_t> tooDeep(MessagePackValue::MaximumDepth + 1, 0x91);
    tooDeep.push_back(0xc0);
    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Bad> cases = {
        {"nothing", {}},
        {"the unused type byte", Bytes({0xc1})},
        {"string shorter than its length", Bytes({0xa3, 'a', 'b'})},
        {"array shorter than its count", Bytes({0x92, 0x01})},
        {"bytes after the value", Bytes({0xc0, 0xc0})},
        {"extension type", Bytes({0xd4, 0x01, 0x00})},
        {"nesting too deep", tooDeep},
        // Four billion elements announced, none present: refused without reserving room for them.
        {"huge array count", Bytes({0xdd, 0xff, 0xff, 0xff, 0xff})},
        {"huge map count", Bytes({0xdf, 0xff, 0xff, 0xff, 0xff, 0xc0})},
        {"huge binary length", Bytes({0xc6, 0xff, 0xff, 0xff, 0xff, 0x00})},
    };
    for (const Bad& c : cases) {
        EXPECT_THROW(MessagePackValue::Decode(c.bytes), FormatException) << c.name;
    }
    // Exactly the deepest nesting allowed still reads.
    std::vector<std::uint8_t> deepest(MessagePackValue::MaximumDepth, 0x91);
    // Without this innermost nil the input would be cut short and refused for that reason instead.
    deepest.push_back(0xc0);
    EXPECT_NO_THROW(MessagePackValue::Decode(deepest));
}

TEST(MessagePackValueTest, ReadsTypedValuesAndRefusesWhatDoesNotConvert)
{
    // Conversions go by value and not by stored form: 300 fits an int, and the integer 3 may be
    // read as a double.
    EXPECT_EQ(MessagePackValue(300).As<int>(), 300);
    EXPECT_EQ(MessagePackValue(3).As<double>(), 3.0);
    EXPECT_EQ(MessagePackValue("up").As<std::string>(), "up");
    EXPECT_EQ((MessagePackValue(MessagePackValue::Array{1, 2}).As<std::vector<int>>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(MessagePackValue(MessagePackValue::Binary{7}).As<std::vector<std::uint8_t>>(),
              std::vector<std::uint8_t>{7});
    // Nil reads as an empty optional, while a plain int refuses it further down.
    EXPECT_EQ(MessagePackValue().As<std::optional<int>>(), std::nullopt);
    EXPECT_EQ(MessagePackValue(4).As<std::optional<int>>(), 4);

    // Out-of-range numbers throw instead of wrapping: 300 is above 255, -1 has no unsigned value,
    // and the largest uint64 is above the largest int64.
    EXPECT_THROW(MessagePackValue(300).As<std::uint8_t>(), FormatException);
    EXPECT_THROW(MessagePackValue(-1).As<unsigned>(), FormatException);
    EXPECT_THROW(MessagePackValue(std::numeric_limits<std::uint64_t>::max()).As<std::int64_t>(), FormatException);
    EXPECT_THROW(MessagePackValue(5).As<std::string>(), FormatException);
    EXPECT_THROW(MessagePackValue().As<int>(), FormatException);
    // One element that does not convert fails the whole vector; no partial result comes back.
    EXPECT_THROW((MessagePackValue(MessagePackValue::Array{1, "x"}).As<std::vector<int>>()), FormatException);
}

} // namespace
