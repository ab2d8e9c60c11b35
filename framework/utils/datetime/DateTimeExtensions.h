#pragma once

#include "framework/blueprint/types/DateTime.h"
#include "framework/blueprint/types/DateTimeOffset.h"

#include <cstdint>
#include <string>

namespace Kelvane::Scripts::Utilities::Utils {

// Conversions between calendar date-times and Unix timestamps (seconds or milliseconds since
// 1970-01-01 00:00:00 UTC, negative before it), and the day/month/year text of a date. A date-time
// marked UTC is universal time; a local or unmarked one is a reading in the device's time zone.
class DateTimeExtensions {
public:
    using DateTime = BlueprintFlow::TypeConversion::DateTime;
    using DateTimeOffset = BlueprintFlow::TypeConversion::DateTimeOffset;

    DateTimeExtensions() = delete;

    // The same clock reading with its offset from UTC: 0 for UTC, otherwise the device time zone's offset
    // at that moment. An instant outside the years 0001 to 9999 is an out-of-range error.
    static DateTimeOffset GetTimestamp(DateTime dateTime);
    // Whole seconds from the epoch to the instant of GetTimestamp, rounded toward the past (half a second
    // before the epoch is -1).
    static int64_t GetTimestampInSecond(DateTime dateTime);
    // The UTC date-time `timestamp` seconds after the epoch; outside the years 0001 to 9999 an
    // out-of-range error.
    static DateTime ToDateTime(int64_t timestamp);
    // The current UTC time (the engine's clock) in whole seconds or milliseconds since the epoch.
    static int64_t GetCurrentTimestampInSecond();
    static int64_t GetCurrentTimestampInMilliSecond();
    // "dd/MM/yyyy" of the date as it stands (no time-zone conversion, no time of day). The separator is
    // the invariant culture's '/', the culture the whole program formats in.
    static std::string ToFormatDateTime(DateTime dateTime);
};

} // namespace Kelvane::Scripts::Utilities::Utils
