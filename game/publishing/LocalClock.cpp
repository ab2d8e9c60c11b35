/*
 * Measures elapsed local time and converts date-times to and from a fixed 23-character text.
 * Format and Parse mirror each other field by field, so a change to one layout needs the same
 * change in the other.
 */
#include "game/publishing/LocalClock.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace Publishing {

double LocalClock::SecondsSince(LocalTime then)
{
    // Never() is the lowest representable time, and subtracting it from now could overflow, so it
    // is answered first.
    if (then == Never()) {
        return std::numeric_limits<double>::infinity();
    }
    return std::chrono::duration<double>(Now() - then).count();
}

std::string LocalClock::Format(LocalTime at)
{
    // Rounding down, not towards zero, keeps the time of day non-negative before 1970: one
    // millisecond before the epoch gives 1969-12-31T23:59:59.999.
    auto millis = std::chrono::floor<std::chrono::milliseconds>(at);
    auto day = std::chrono::floor<std::chrono::days>(millis);
    std::chrono::year_month_day date{day};
    std::chrono::hh_mm_ss time{millis - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

std::optional<LocalClock::LocalTime> LocalClock::Parse(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss.fff
    if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.') {
        return std::nullopt;
    }
    auto number = [&](size_t at, size_t length, int& out) {
        auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, out);
        // The whole field must be consumed: "1a" stops at the letter and is refused. A minus sign
        // does parse, which is why negative values are tested below.
        return error == std::errc() && end == text.data() + at + length;
    };
    int y, mo, d, h, mi, s, ms;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
        !number(17, 2, s) || !number(20, 3, ms)) {
        return std::nullopt;
    }
    std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                     std::chrono::day(static_cast<unsigned>(d))};
    // ok() refuses dates such as 2026-02-30. Milliseconds need no upper test, as three characters
    // cannot exceed 999.
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0) {
        return std::nullopt;
    }
    auto at = std::chrono::local_days(date) + std::chrono::hours(h) + std::chrono::minutes(mi) +
              std::chrono::seconds(s) + std::chrono::milliseconds(ms);
    return std::chrono::time_point_cast<LocalTime::duration>(at);
}

} // namespace Publishing
