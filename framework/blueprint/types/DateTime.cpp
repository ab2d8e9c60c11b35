/*
 * Converts between a tick count and calendar fields, and between both and the round-trip text.
 * FromCivil checks the fields before counting days and ticks, and ToCivil undoes that count.
 * Parsing goes through FromCivil and then subtracts a written offset, while formatting starts from
 * ToCivil and hands Local readings to DateTimeOffset for their suffix.
 */
#include "framework/blueprint/types/DateTime.h"

#include "framework/blueprint/types/DateTimeOffset.h"

#include <cstdio>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    // The table is indexed by month - 1, so callers must pass a month from 1 to 12.
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Reads exactly `count` decimal digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t count, int64_t& value)
{
    // Too short a text leaves value untouched; a non-digit found later leaves the digits read so
    // far in it, so value counts only on true.
    if (pos + count > text.size()) {
        return false;
    }
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}
} // namespace

bool DateTime::IsValidDate(int year, int month, int day)
{
    // The month range is tested before DaysInMonth, which would otherwise index outside its table.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int64_t DateTime::DaysFromCivil(int year, int month, int day)
{
    // Days from 0001-01-01: whole years, then whole months of this year, then days.
    int64_t y = year - 1;
    // The divisions count the leap days of the years already completed. For 2000, y is 1999:
    // 729635 + 499 - 19 + 4 = 730119 days before 2000-01-01.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) {
        days += DaysInMonth(year, m);
    }
    return days + day - 1;
}

std::optional<DateTime> DateTime::FromCivil(const Civil& c, DateTimeKind kind)
{
    // A second of 60 is refused, so leap seconds cannot be represented.
    if (!IsValidDate(c.year, c.month, c.day) || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
        c.second < 0 || c.second > 59 || c.fraction < 0 || c.fraction >= TicksPerSecond) {
        return std::nullopt;
    }
    int64_t seconds = DaysFromCivil(c.year, c.month, c.day) * 86'400 + c.hour * 3600 + c.minute * 60 + c.second;
    return DateTime(seconds * TicksPerSecond + c.fraction, kind);
}

DateTime::Civil DateTime::ToCivil() const
{
    // Expects ticks from 0 to MaxTicks; division truncates toward zero, so a negative count would
    // give negative fields.
    Civil c;
    int64_t days = ticks / TicksPerDay;
    int64_t rest = ticks % TicksPerDay;
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    int64_t n400 = days / 146'097;
    days %= 146'097;
    int64_t n100 = days / 36'524;
    // A 400-year cycle has one day more than four centuries of 36524 days. Its last day, 146096,
    // divides to 4 and must stay in the fourth century: for 0400-12-31 this leaves 36524 days,
    // then n4 = 24 and 1460 days.
    if (n100 == 4) {
        n100 = 3;
    }
    days -= n100 * 36'524;
    int64_t n4 = days / 1461;
    days %= 1461;
    int64_t n1 = days / 365;
    // The last day of a leap year is day 1460 of its 4-year cycle, and 1460 / 365 is 4. Holding n1
    // at 3 leaves day 365, which is December 31 rather than a day of the next year.
    if (n1 == 4) {
        n1 = 3;
    }
    days -= n1 * 365;
    c.year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    c.month = 1;
    // days is now counted from 0 within the year. In a leap year 59 becomes 28 after January,
    // which is below 29, so the date is February 29.
    while (days >= DaysInMonth(c.year, c.month)) {
        days -= DaysInMonth(c.year, c.month);
        ++c.month;
    }
    c.day = static_cast<int>(days + 1);
    c.hour = static_cast<int>(rest / (3600 * TicksPerSecond));
    rest %= 3600 * TicksPerSecond;
    c.minute = static_cast<int>(rest / (60 * TicksPerSecond));
    rest %= 60 * TicksPerSecond;
    c.second = static_cast<int>(rest / TicksPerSecond);
    c.fraction = rest % TicksPerSecond;
    return c;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss.fffffff
    int64_t year, month, day, hour, minute, second, fraction;
    // The length test comes first because the separators are read at fixed positions; 27 is the
    // length of the text up to the seventh fraction digit.
    if (text.size() < 27 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day) || text[10] != 'T' || !Digits(text, 11, 2, hour) ||
        text[13] != ':' || !Digits(text, 14, 2, minute) || text[16] != ':' || !Digits(text, 17, 2, second) ||
        text[19] != '.' || !Digits(text, 20, 7, fraction)) {
        return std::nullopt;
    }
    Civil civil{static_cast<int>(year),
                static_cast<int>(month),
                static_cast<int>(day),
                static_cast<int>(hour),
                static_cast<int>(minute),
                static_cast<int>(second),
                fraction};
    std::string_view zone = text.substr(27);
    if (zone.empty()) {
        return FromCivil(civil, DateTimeKind::Unspecified);
    }
    if (zone == "Z") {
        return FromCivil(civil, DateTimeKind::Utc);
    }
    int64_t offsetHours, offsetMinutes;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, offsetHours) || zone[3] != ':' ||
        !Digits(zone, 4, 2, offsetMinutes) || offsetHours > 14 || offsetMinutes > 59) {
        return std::nullopt;
    }
    // The fields are still the clock reading at the written offset; the Utc kind on this
    // intermediate value has no effect, as just its ticks are used.
    auto local = FromCivil(civil, DateTimeKind::Utc);
    if (!local) {
        return std::nullopt;
    }
    int64_t offset = (offsetHours * 60 + offsetMinutes) * 60 * TicksPerSecond * (zone[0] == '-' ? -1 : 1);
    // An offset ahead of universal time is subtracted: 01:00 at +02:00 is 23:00 of the day before.
    // Near either end of the calendar this can leave the valid range, hence the test below.
    int64_t utc = local->Ticks() - offset;
    if (utc < 0 || utc > MaxTicks) {
        return std::nullopt;
    }
    return DateTime(utc, DateTimeKind::Utc);
}

std::string DateTime::ToRoundTripString() const
{
    Civil c = ToCivil();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, static_cast<long long>(c.fraction), kind == DateTimeKind::Utc ? "Z" : "");
    if (kind == DateTimeKind::Local) {
        // With the device's offset, so that the text names the same instant when it is read back.
        if (auto local = DateTimeOffset::Create(*this, DateTimeOffset::DeviceOffsetMinutes(*this))) {
            return local->ToIsoString();
        }
    }
    // A Local reading gets here when Create refuses the offset or the resulting instant; its text
    // then has no suffix and reads back as Unspecified.
    return buffer;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
