/*
 * Rounds numbers, writes them as text and places text in a format; the functions share no state.
 * Digits come from std::to_chars, which ignores the locale.
 */
#include "framework/screenflow/timeline/CounterText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Kelvane::CustomTimeline {

std::string CounterText::Format(std::string_view format, std::string_view value)
{
    std::string out;
    out.reserve(format.size() + value.size());
    for (size_t i = 0; i < format.size();) {
        // Braces are consumed left to right, so "{{0}}" gives the literal "{0}", while "{{{0}}}"
        // with the value 7 gives "{7}". The inserted value is not scanned again.
        if (format.compare(i, 3, "{0}") == 0) {
            out.append(value);
            i += 3;
        } else if (format.compare(i, 2, "{{") == 0 || format.compare(i, 2, "}}") == 0) {
            out.push_back(format[i]);
            i += 2;
        } else {
            out.push_back(format[i]);
            ++i;
        }
    }
    return out;
}

std::string CounterText::Number(double value)
{
    if (value == 0) {
        return "0"; // also for -0
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Kept apart from the double overload so that 0.1f is written "0.1"; widened to double it would
// show its extra digits.
std::string CounterText::Number(float value)
{
    if (value == 0) {
        return "0";
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int CounterText::RoundToInt(double value)
{
    // nearbyint rounds halves to even in the default rounding mode.
    double r = std::nearbyint(value);
    // The negated test also catches NaN, which then yields the smallest int; values out of range
    // are clamped to the nearer limit.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max())) {
        return r > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(r);
}

// For example, 0.125 to 2 places scales to 12.5, rounds to 12 and returns 0.12. When the scaling
// overflows, the value comes back unrounded.
double CounterText::Round(double value, int decimals)
{
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    if (!std::isfinite(scaled)) {
        return value;
    }
    return std::nearbyint(scaled) / scale;
}

} // namespace Kelvane::CustomTimeline
