#pragma once

#include "framework/blueprint/types/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A clock date and time together with its offset from universal time.
class DateTimeOffset {
public:
    constexpr DateTimeOffset() = default;
    // Nothing when the offset is beyond +-14:00 or the universal time falls out of range.
    static std::optional<DateTimeOffset> Create(DateTime clockTime, int offsetMinutes);

    // The device time zone's offset from universal time, in whole minutes, at the local clock reading
    // `clockTime` (within a daylight-saving change the offset on one side of it).
    static int DeviceOffsetMinutes(DateTime clockTime);

    DateTime ClockDateTime() const { return clock; }
    int OffsetMinutes() const { return offsetMinutes; }
    int64_t UtcTicks() const { return clock.Ticks() - int64_t(offsetMinutes) * 60 * DateTime::TicksPerSecond; }

    // The invariant general forms, blanks around allowed: "MM/dd/yyyy" or "yyyy-MM-dd" (month and day
    // may have one digit in the first form), optionally followed by a blank or 'T' and "HH:mm",
    // "HH:mm:ss" or "HH:mm:ss.fffffff" (1 to 7 fraction digits), optionally followed by 'Z' or an offset
    // "+hh:mm"/"-hh:mm" (a blank before it allowed). Without an offset the device's offset at that time
    // applies.
    static std::optional<DateTimeOffset> Parse(std::string_view text);
    // "MM/dd/yyyy HH:mm:ss +hh:mm", the invariant general form.
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm".
    std::string ToIsoString() const;

    // Two values are equal when they denote the same instant.
    bool operator==(const DateTimeOffset& other) const { return UtcTicks() == other.UtcTicks(); }

private:
    DateTime clock;
    int offsetMinutes = 0;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
