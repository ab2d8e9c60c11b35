/*
 * Converts between byte arrays and their hexadecimal or base64 text, with the options fixed at
 * construction steering both directions. Base64 is tested first and so wins over the hexadecimal
 * flags. Malformed input ends in Refuse, which throws with the full cell text, so no partial array
 * is returned.
 */
#include "framework/blueprint/converters/ByteArrayConverter.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Hex.h"

#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

[[noreturn]] void Refuse(std::string_view text, const char* what)
{
    throw Engine::FormatException("The text '" + std::string(text) + "' is not a byte array: " + what);
}

// Collects six bits per character and emits a byte whenever eight are waiting. In "TWFu" the
// second character brings the count to 12: one byte goes out and 4 bits stay for the next.
std::vector<uint8_t> DecodeBase64(std::string_view text)
{
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        // Padding may only end the text, so "TQ==TQ==" is refused at its second T.
        if (padding > 0) {
            Refuse(text, "base64 text continues after its padding");
        }
        const char* at = nullptr;
        for (const char* p = Base64Alphabet; *p; ++p) {
            if (*p == c) {
                at = p;
                break;
            }
        }
        if (at == nullptr) {
            Refuse(text, "expected base64 characters");
        }
        // Old bits are never masked off: they drop out of the unsigned buffer at the top, and the
        // cast to a byte below ignores them.
        buffer = (buffer << 6) | static_cast<uint32_t>(at - Base64Alphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    // Counts padding characters too: "TQ==" passes, while "TQ" and "T===" do not. Empty text
    // passes and gives an empty array.
    if ((text.size() % 4) != 0 || padding > 2) {
        Refuse(text, "base64 text must come in groups of four characters");
    }
    return bytes;
}

// Packs three bytes at a time into 24 bits and cuts them into four characters. Missing bytes count
// as zero bits and show as '=': a lone 0xFF becomes "/w==".
std::string EncodeBase64(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            chunk |= uint32_t(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            chunk |= bytes[i + 2];
        }
        text.push_back(Base64Alphabet[(chunk >> 18) & 63]);
        text.push_back(Base64Alphabet[(chunk >> 12) & 63]);
        text.push_back(i + 1 < bytes.size() ? Base64Alphabet[(chunk >> 6) & 63] : '=');
        text.push_back(i + 2 < bytes.size() ? Base64Alphabet[chunk & 63] : '=');
    }
    return text;
}
} // namespace

// The initialisers read the parameter, not the member of the same name, which is set last.
ByteArrayConverter::ByteArrayConverter(ByteArrayConverterOptions options)
    : byteLength(HasOption(options, ByteArrayConverterOptions::HexDashes) ? 3 : 2),
      hexStringPrefix(HasOption(options, ByteArrayConverterOptions::HexDashes) ? "-" : ""), options(options)
{
}

std::any ByteArrayConverter::ConvertFromString(std::string_view text, const Type&) const
{
    if (HasOption(options, ByteArrayConverterOptions::Base64)) {
        return std::any(DecodeBase64(text));
    }
    std::string_view digits = text;
    // The prefix is optional when reading, and "0x" alone gives an empty array.
    if (HasOption(options, ByteArrayConverterOptions::HexInclude0x) && digits.size() >= 2 && digits[0] == '0' &&
        (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    bool dashes = HasOption(options, ByteArrayConverterOptions::HexDashes);
    // The step is in the body because a pair may be followed by a dash. With HexDashes, "0A-FF"
    // gives 10 and 255, while "0AFF" is refused.
    for (size_t i = 0; i < digits.size();) {
        if (i + 1 >= digits.size()) {
            Refuse(text, "expected two hexadecimal digits per byte");
        }
        int high = Engine::HexDigitValue(digits[i]);
        int low = Engine::HexDigitValue(digits[i + 1]);
        if (high < 0 || low < 0) {
            Refuse(text, "expected hexadecimal digits");
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        i += 2;
        if (dashes && i < digits.size()) {
            if (digits[i] != '-') {
                Refuse(text, "expected '-' between the bytes");
            }
            ++i;
            // Without this check a trailing dash would end the loop unnoticed.
            if (i == digits.size()) {
                Refuse(text, "expected a byte after '-'");
            }
        }
    }
    return std::any(std::move(bytes));
}

std::string ByteArrayConverter::ConvertToString(const std::any& value, const Type&) const
{
    // The pointer form of any_cast gives null instead of throwing, so an empty value or another
    // type is written as empty text.
    const auto* bytes = std::any_cast<std::vector<uint8_t>>(&value);
    if (bytes == nullptr) {
        return {};
    }
    if (HasOption(options, ByteArrayConverterOptions::Base64)) {
        return EncodeBase64(*bytes);
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = HasOption(options, ByteArrayConverterOptions::HexInclude0x) ? "0x" : "";
    for (size_t i = 0; i < bytes->size(); ++i) {
        if (i > 0 && HasOption(options, ByteArrayConverterOptions::HexDashes)) {
            text += hexStringPrefix;
        }
        // High half first: 0x1F is written as "1F".
        text.push_back(digits[(*bytes)[i] >> 4]);
        text.push_back(digits[(*bytes)[i] & 0xF]);
    }
    return text;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
