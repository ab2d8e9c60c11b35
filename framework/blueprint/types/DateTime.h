#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Unspecified and Local clock readings both stand for the device's time zone where an instant is needed.
enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00, proleptic
// Gregorian calendar, up to 9999-12-31 23:59:59.9999999.
class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;
    // 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    struct Civil {
        int year = 1;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int64_t fraction = 0; // ticks within the second
    };

    constexpr DateTime() = default;
    constexpr DateTime(int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {}

    // Nothing for a field out of its range or a date that does not exist.
    static std::optional<DateTime> FromCivil(const Civil& civil, DateTimeKind kind = DateTimeKind::Unspecified);
    // Days since 0001-01-01 of a valid date.
    static int64_t DaysFromCivil(int year, int month, int day);
    static bool IsValidDate(int year, int month, int day);

    int64_t Ticks() const { return ticks; }
    DateTimeKind Kind() const { return kind; }
    Civil ToCivil() const;

    // Exactly "yyyy-MM-ddTHH:mm:ss.fffffff" (seven fraction digits) followed by nothing (unspecified
    // kind), 'Z' (universal time) or an offset "+hh:mm"/"-hh:mm", which is converted to universal time.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);
    // The form ParseRoundTrip reads, ending in 'Z' for universal time and in the device's offset for a
    // local reading.
    std::string ToRoundTripString() const;

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

private:
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
