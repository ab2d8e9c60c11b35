/*
 * Parses and formats numbers without using the locale. Each parser trims blanks, takes off one
 * sign, works on the bare magnitude and puts the sign back at the end. Float texts are first
 * rewritten by CleanFloatText for std::from_chars, while integers and decimals are accumulated
 * digit by digit with range checks. A parser writes its output only on success, so callers must
 * not read it after false.
 */
#include "framework/blueprint/converters/InvariantNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits off an optional sign; returns false when nothing follows it.
bool TakeSign(std::string_view& text, bool& negative)
{
    negative = false;
    // Only one sign is taken, so "--5" fails later at the second '-'.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return !text.empty();
}

// The digits of a float text with group separators taken out, in the form std::from_chars reads
// (no sign). `magnitude` is the decimal exponent of the first significant digit, used to tell an
// overflow from an underflow.
bool CleanFloatText(std::string_view text, std::string& clean, long long& magnitude)
{
    clean.clear();
    size_t pos = 0;
    bool digits = false;
    long long integerSignificant = 0;
    long long leadingFractionZeros = 0;
    bool seenSignificant = false;
    // A separator needs a digit before it, but group sizes are not checked: "1,5" passes and ",5"
    // does not.
    while (pos < text.size() && (IsDigit(text[pos]) || (text[pos] == ',' && digits))) {
        if (text[pos] != ',') {
            digits = true;
            clean.push_back(text[pos]);
            // Leading zeros are not counted, so "007" has one significant integer digit.
            if (text[pos] != '0' || seenSignificant) {
                seenSignificant = true;
                ++integerSignificant;
            }
        }
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        clean.push_back('.');
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            digits = true;
            if (!seenSignificant) {
                if (text[pos] == '0') {
                    ++leadingFractionZeros;
                } else {
                    seenSignificant = true;
                }
            }
            clean.push_back(text[pos++]);
        }
    }
    // Either side of the point may be empty, as in "5." or ".5", but a lone "." stops here.
    if (!digits) {
        return false;
    }
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        clean.push_back('e');
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            clean.push_back(text[pos++]);
        }
        if (pos >= text.size() || !IsDigit(text[pos])) {
            return false;
        }
        while (pos < text.size() && IsDigit(text[pos])) {
            // The cap keeps a very long exponent from overflowing the counter; its digits are
            // still copied for from_chars.
            if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (text[pos] - '0');
            }
            clean.push_back(text[pos++]);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (pos != text.size()) {
        return false;
    }
    // Turns ".5" into "0.5". The text has at least one digit by now, so front() is valid.
    if (clean.front() == '.') {
        clean.insert(clean.begin(), '0');
    }
    // Only the sign of this matters to the caller: "1e400" gives 1 + 400 = 401, an overflow, and
    // "0.001e-400" gives -2 - 400 = -402, an underflow.
    magnitude = (integerSignificant > 0 ? integerSignificant : -leadingFractionZeros) + exponent;
    return true;
}

template <class F> bool ParseFloating(std::string_view text, F& value)
{
    text = InvariantNumber::TrimBlanks(text);
    // Tested before the sign is taken, so "-NaN" is refused, whereas "+Infinity" is accepted
    // below.
    if (text == "NaN") {
        value = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    bool negative;
    if (!TakeSign(text, negative)) {
        return false;
    }
    if (text == "Infinity") {
        value = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // Keeps its capacity between calls to save allocations; each thread has its own.
    thread_local std::string clean;
    long long magnitude = 0;
    if (!CleanFloatText(text, clean, magnitude)) {
        return false;
    }
    F parsed{};
    auto result = std::from_chars(clean.data(), clean.data() + clean.size(), parsed, std::chars_format::general);
    if (result.ptr != clean.data() + clean.size()) {
        return false;
    }
    // from_chars leaves `parsed` unchanged when out of range and does not say which end was
    // passed, so the magnitude decides.
    if (result.ec == std::errc::result_out_of_range) {
        parsed = magnitude > 0 ? std::numeric_limits<F>::infinity() : F(0);
    } else if (result.ec != std::errc()) {
        return false;
    }
    // Applied last, so "-0" gives negative zero and "-1e400" negative infinity.
    value = negative ? -parsed : parsed;
    return true;
}

template <class F> std::string FormatFloating(F value)
{
    // These words are the ones ParseFloating reads; to_chars would spell them differently.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    char buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back to the same
    // value.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
} // namespace

std::string_view InvariantNumber::TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool InvariantNumber::ParseSigned(std::string_view text, int64_t min, int64_t max, int64_t& value)
{
    text = TrimBlanks(text);
    bool negative;
    if (!TakeSign(text, negative)) {
        return false;
    }
    // Accumulate the magnitude as unsigned so the most negative value fits.
    uint64_t limit = negative ? uint64_t(-(min + 1)) + 1 : uint64_t(max);
    uint64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        uint64_t digit = uint64_t(c - '0');
        // Tests before multiplying, so nothing wraps. With limit 127 and magnitude 12, digit 7
        // passes as (127 - 7) / 10 = 12, but digit 8 fails as (127 - 8) / 10 = 11.
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negating one less and then subtracting 1 reaches the minimum without overflow: 128 becomes
    // -127 - 1 = -128. Zero is kept apart because magnitude - 1 would wrap.
    value = negative ? (magnitude == 0 ? 0 : -int64_t(magnitude - 1) - 1) : int64_t(magnitude);
    return true;
}

bool InvariantNumber::ParseUnsigned(std::string_view text, uint64_t max, uint64_t& value)
{
    text = TrimBlanks(text);
    bool negative;
    if (!TakeSign(text, negative)) {
        return false;
    }
    uint64_t magnitude = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        uint64_t digit = uint64_t(c - '0');
        // The same test as in ParseSigned: with max 255 and magnitude 25, digit 5 passes and 6
        // fails.
        if (magnitude > (max - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative && magnitude != 0) { // "-0" is zero; any other negative number is out of range
        return false;
    }
    value = magnitude;
    return true;
}

bool InvariantNumber::ParseDouble(std::string_view text, double& value)
{
    return ParseFloating(text, value);
}

bool InvariantNumber::ParseSingle(std::string_view text, float& value)
{
    return ParseFloating(text, value);
}

bool InvariantNumber::ParseDecimal(std::string_view text, Decimal& value)
{
    text = TrimBlanks(text);
    bool negative;
    if (!TakeSign(text, negative)) {
        return false;
    }
    using Mantissa = Decimal::Mantissa;
    Mantissa mantissa = 0;
    int scale = 0;
    bool digits = false;
    bool full = false;   // further fraction digits no longer fit
    int roundDigit = -1; // the first fraction digit that did not fit
    size_t pos = 0;
    while (pos < text.size() && (IsDigit(text[pos]) || (text[pos] == ',' && digits))) {
        if (text[pos] != ',') {
            digits = true;
            // The product is formed before it is compared, so Mantissa needs room for ten times
            // MaxMantissa plus 9.
            mantissa = mantissa * 10 + Mantissa(text[pos] - '0');
            if (mantissa > Decimal::MaxMantissa) {
                return false;
            }
        }
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            digits = true;
            int digit = text[pos] - '0';
            // Once one digit does not fit, later ones are only checked to be digits; that first
            // one alone decides the rounding.
            if (!full) {
                Mantissa next = mantissa * 10 + Mantissa(digit);
                if (scale < Decimal::MaxScale && next <= Decimal::MaxMantissa) {
                    mantissa = next;
                    ++scale;
                } else {
                    full = true;
                    roundDigit = digit;
                }
            }
            ++pos;
        }
    }
    if (!digits || pos != text.size()) {
        return false;
    }
    // Stays -1 when nothing was dropped. The mantissa carries no sign, so adding 1 moves the value
    // away from zero.
    if (roundDigit >= 5) {
        if (mantissa == Decimal::MaxMantissa) {
            return false;
        }
        ++mantissa;
    }
    auto made = Decimal::FromParts(mantissa, scale, negative);
    if (!made) {
        return false;
    }
    value = *made;
    return true;
}

std::string InvariantNumber::FormatDouble(double value)
{
    return FormatFloating(value);
}

std::string InvariantNumber::FormatSingle(float value)
{
    return FormatFloating(value);
}

std::string InvariantNumber::FormatSigned(int64_t value)
{
    // The longest int64_t text has 20 characters, sign included, so the buffer cannot run out.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string InvariantNumber::FormatUnsigned(uint64_t value)
{
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
