#pragma once

#include <string>
#include <string_view>

namespace Kelvane::CustomTimeline {

// How the counter tracks write their numbers.
class CounterText {
public:
    CounterText() = delete;

    // `format` with every "{0}" replaced by `value`; "{{" and "}}" stand for single braces, and any
    // other text, other braces included, stays as it is.
    static std::string Format(std::string_view format, std::string_view value);
    // The shortest text that reads back as the same number, with '.' as the decimal point and no
    // trailing zeros ("50", "12.5", "0.333").
    static std::string Number(double value);
    static std::string Number(float value);
    // Rounded to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(double value);
    // Rounded to `decimals` places, halves to even.
    static double Round(double value, int decimals);
};

} // namespace Kelvane::CustomTimeline
