#pragma once

#include "framework/blueprint/converters/DefaultTypeConverter.h"

#include <cstdint>
#include <string>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

enum class ByteArrayConverterOptions : uint8_t {
    None = 0,
    Hexadecimal = 1,
    Base64 = 2,
    HexDashes = 4,
    HexInclude0x = 8,
};

constexpr ByteArrayConverterOptions operator|(ByteArrayConverterOptions a, ByteArrayConverterOptions b)
{
    return static_cast<ByteArrayConverterOptions>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasOption(ByteArrayConverterOptions set, ByteArrayConverterOptions option)
{
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(option)) != 0;
}

// Byte arrays (std::vector<uint8_t>) as hexadecimal digit pairs, optionally after "0x" and with '-'
// between the pairs (HexDashes), or as base64 text. An empty cell is an empty array; a digit that is
// not hexadecimal, a missing digit or broken base64 is a format error.
class ByteArrayConverter : public DefaultTypeConverter {
public:
    explicit ByteArrayConverter(ByteArrayConverterOptions options = ByteArrayConverterOptions::Hexadecimal |
                                                                    ByteArrayConverterOptions::HexInclude0x);

    std::any ConvertFromString(std::string_view text, const Type& memberType) const override;
    // "0x" (with HexInclude0x) and two upper-case digits per byte ('-' between them with HexDashes), or
    // base64.
    std::string ConvertToString(const std::any& value, const Type& memberType) const override;

    // Characters per byte in hexadecimal text: 2, or 3 with HexDashes.
    uint8_t ByteLength() const { return byteLength; }
    const std::string& HexStringPrefix() const { return hexStringPrefix; }
    ByteArrayConverterOptions Options() const { return options; }

private:
    uint8_t byteLength;
    std::string hexStringPrefix;
    ByteArrayConverterOptions options;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
