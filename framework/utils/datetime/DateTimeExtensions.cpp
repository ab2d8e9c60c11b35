/*
 * Turns calendar readings into seconds from the Unix epoch and back, and reads the engine clock in
 * the same units. GetTimestampInSecond leaves it to GetTimestamp to attach the offset and refuse
 * unrepresentable instants, while ToDateTime checks its own range. Conversions to whole units
 * round down, so times before 1970 keep falling into the earlier unit.
 */
#include "framework/utils/datetime/DateTimeExtensions.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

#include <chrono>
#include <cstdio>

namespace Kelvane::Scripts::Utilities::Utils {

namespace {
using BlueprintFlow::TypeConversion::DateTimeKind;

constexpr int64_t MinTimestamp = -62'135'596'800; // 0001-01-01 00:00:00
constexpr int64_t MaxTimestamp = 253'402'300'799; // 9999-12-31 23:59:59

// C++ division truncates toward zero, so a negative remainder means the quotient is one too high:
// -5 / 10 gives 0 with remainder -5, which becomes -1. Needs a positive divisor.
int64_t FloorDiv(int64_t value, int64_t divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}
} // namespace

DateTimeExtensions::DateTimeOffset DateTimeExtensions::GetTimestamp(DateTime dateTime)
{
    int offset = dateTime.Kind() == DateTimeKind::Utc ? 0 : DateTimeOffset::DeviceOffsetMinutes(dateTime);
    auto withOffset = DateTimeOffset::Create(dateTime, offset);
    if (!withOffset) {
        throw Engine::ArgumentOutOfRangeException(
            "dateTime", "The UTC time represented when the offset is applied must be between year 0 and 10,000.");
    }
    return *withOffset;
}

int64_t DateTimeExtensions::GetTimestampInSecond(DateTime dateTime)
{
    return FloorDiv(GetTimestamp(dateTime).UtcTicks() - DateTime::UnixEpochTicks, DateTime::TicksPerSecond);
}

DateTimeExtensions::DateTime DateTimeExtensions::ToDateTime(int64_t timestamp)
{
    // Checked before the multiplication, so an extreme timestamp is refused instead of overflowing
    // the tick product.
    if (timestamp < MinTimestamp || timestamp > MaxTimestamp) {
        throw Engine::ArgumentOutOfRangeException("seconds", "Valid values are between " +
                                                                 std::to_string(MinTimestamp) + " and " +
                                                                 std::to_string(MaxTimestamp) + ", inclusive.");
    }
    return DateTime(DateTime::UnixEpochTicks + timestamp * DateTime::TicksPerSecond, DateTimeKind::Utc);
}

int64_t DateTimeExtensions::GetCurrentTimestampInSecond()
{
    using namespace std::chrono;
    return floor<seconds>(Engine::Time::UtcNow().time_since_epoch()).count();
}

int64_t DateTimeExtensions::GetCurrentTimestampInMilliSecond()
{
    using namespace std::chrono;
    return floor<milliseconds>(Engine::Time::UtcNow().time_since_epoch()).count();
}

std::string DateTimeExtensions::ToFormatDateTime(DateTime dateTime)
{
    DateTime::Civil civil = dateTime.ToCivil();
    // A four-digit year needs 10 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", civil.day, civil.month, civil.year);
    return text;
}

} // namespace Kelvane::Scripts::Utilities::Utils
