/*
 * Checks the conversions between calendar date-times and seconds since 1970, in both directions,
 * together with the current-time readers and the date text. Results for local readings depend on
 * the device zone, so the fixture pins one through the TZ variable before each test, and a test
 * may switch to another. The zone and the fake clock belong to the whole process, so these tests
 * must not run side by side in threads, and both are put back after each one.
 */
#include "framework/utils/datetime/DateTimeExtensions.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace Kelvane::Scripts::Utilities::Utils;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::DateTime;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::DateTimeKind;
using Kelvane::Scripts::BlueprintFlow::TypeConversion::DateTimeOffset;

namespace {

// Pins the device time zone for a test and puts the previous one back.
class DeviceZone : public ::testing::Test {
protected:
    void UseZone(const char* zone)
    {
        // The last argument allows overwriting; with 0 a TZ inherited from the machine would stay
        // in force. tzset then makes the C library read the new value.
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override
    {
        if (const char* old = std::getenv("TZ")) {
            // The text is copied because a later setenv may invalidate the pointer that getenv
            // returned.
            previous = old;
        }
        // POSIX counts offsets westward, so -3 means east of UTC. The angle brackets let the zone
        // name contain a sign and digits.
        UseZone("<+03>-3"); // three hours east of UTC, no daylight saving
    }
    void TearDown() override
    {
        if (previous) {
            setenv("TZ", previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        Engine::Time::SetFakeUtcNow(std::nullopt);
    }

private:
    // Empty means TZ was not set at all, in which case it is removed afterwards instead of being
    // set to some text.
    std::optional<std::string> previous;
};

DateTime At(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind, int64_t fraction = 0)
{
    // The result is dereferenced unchecked, so callers must pass a date that exists. The fraction
    // counts ten-millionths of a second: 5'000'000 is half a second.
    return *DateTime::FromCivil({year, month, day, hour, minute, second, fraction}, kind);
}

} // namespace

TEST_F(DeviceZone, TimestampsFromDateTimes)
{
    struct Case {
        DateTime dateTime;
        int64_t seconds;
        int offsetMinutes;
    };
    // The second row lies at -0.5 s and must give -1, where plain truncation would give 0. A local
    // 03:01 less 180 minutes is 00:01 UTC, hence 60. The local row near year 1 uses January 2,
    // because midnight on January 1 less three hours would leave the supported range.
    const Case cases[] = {
        {At(1970, 1, 1, 0, 1, 0, DateTimeKind::Utc), 60, 0},
        {At(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc, 5'000'000), -1, 0}, // half a second before: toward the past
        {At(1970, 1, 1, 3, 1, 0, DateTimeKind::Local), 60, 180},             // the same instant read locally
        {At(1970, 1, 1, 3, 1, 0, DateTimeKind::Unspecified), 60, 180},       // unmarked counts as local
        {At(1, 1, 1, 0, 0, 0, DateTimeKind::Utc), -62'135'596'800, 0},
        {At(1, 1, 2, 0, 0, 0, DateTimeKind::Local), -62'135'596'800 + 86'400 - 3 * 3600, 180},
        {At(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc), 253'402'300'799, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeExtensions::GetTimestampInSecond(c.dateTime), c.seconds) << c.dateTime.ToRoundTripString();
        DateTimeOffset withOffset = DateTimeExtensions::GetTimestamp(c.dateTime);
        EXPECT_EQ(withOffset.OffsetMinutes(), c.offsetMinutes);
        // Attaching an offset must not shift the clock reading; only the instant depends on it.
        EXPECT_EQ(withOffset.ClockDateTime().Ticks(), c.dateTime.Ticks()); // the same clock reading
    }

    // A local reading whose instant falls before year 1 once the offset is taken off.
    EXPECT_THROW(DateTimeExtensions::GetTimestamp(At(1, 1, 1, 1, 0, 0, DateTimeKind::Local)),
                 Engine::ArgumentOutOfRangeException);
    // 01:00 less three hours is 22:00 on the day before year 1 begins, and an unmarked reading
    // fails just as a local one does.
    EXPECT_THROW(DateTimeExtensions::GetTimestampInSecond(At(1, 1, 1, 1, 0, 0, DateTimeKind::Unspecified)),
                 Engine::ArgumentOutOfRangeException);
}

TEST_F(DeviceZone, LocalReadingsAcrossADaylightSavingChange)
{
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3"); // clocks go from 02:00 to 03:00 on 2024-03-31 (01:00 UTC)
    // Before the change the winter offset holds, also within the hour before it in universal time.
    EXPECT_EQ(DateTimeExtensions::GetTimestamp(At(2024, 3, 31, 1, 30, 0, DateTimeKind::Local)).OffsetMinutes(), 60);
    // 03:30 is past the skipped hour, so the summer offset of 120 minutes applies.
    EXPECT_EQ(DateTimeExtensions::GetTimestamp(At(2024, 3, 31, 3, 30, 0, DateTimeKind::Local)).OffsetMinutes(), 120);
    // 01:30 less 60 minutes is 00:30 UTC. Taking 01:30 itself as universal time would place it
    // after the 01:00 change and pick the summer offset.
    EXPECT_EQ(DateTimeExtensions::GetTimestampInSecond(At(2024, 3, 31, 1, 30, 0, DateTimeKind::Local)),
              DateTimeExtensions::GetTimestampInSecond(At(2024, 3, 31, 0, 30, 0, DateTimeKind::Utc)));
}

TEST_F(DeviceZone, DateTimesFromTimestamps)
{
    DateTime epoch = DateTimeExtensions::ToDateTime(0);
    EXPECT_EQ(epoch, At(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(epoch.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTimeExtensions::ToDateTime(60), At(1970, 1, 1, 0, 1, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTimeExtensions::ToDateTime(-1), At(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc));
    EXPECT_EQ(DateTimeExtensions::ToDateTime(-62'135'596'800), At(1, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTimeExtensions::ToDateTime(253'402'300'799), At(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc));
    // These two values lie one second outside the first and last representable seconds.
    EXPECT_THROW(DateTimeExtensions::ToDateTime(-62'135'596'801), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTimeExtensions::ToDateTime(253'402'300'800), Engine::ArgumentOutOfRangeException);
    // Scaling this many seconds to ticks would overflow 64 bits, and the result must not wrap
    // round into a valid date.
    EXPECT_THROW(DateTimeExtensions::ToDateTime(INT64_MAX), Engine::ArgumentOutOfRangeException);
}

TEST_F(DeviceZone, CurrentTimestampsAndDateText)
{
    using namespace std::chrono;
    Engine::Time::SetFakeUtcNow(system_clock::time_point(milliseconds(-1500)));
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInMilliSecond(), -1500);
    // -1.5 s goes down to -2, not toward zero to -1.
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInSecond(), -2);
    Engine::Time::SetFakeUtcNow(system_clock::time_point(milliseconds(1'709'640'000'999)));
    // Dividing works as a cross-check only because the time is positive; for -1500 the integer
    // division would give -1, not -2. The 999 ms also show that seconds are not rounded up.
    EXPECT_EQ(DateTimeExtensions::GetCurrentTimestampInMilliSecond() / 1000,
              DateTimeExtensions::GetCurrentTimestampInSecond());

    // Day comes before month. In the device zone this instant is already March 6, so the text must
    // come from the date's own reading, unconverted.
    EXPECT_EQ(DateTimeExtensions::ToFormatDateTime(At(2024, 3, 5, 23, 34, 0, DateTimeKind::Utc)), "05/03/2024");
    EXPECT_EQ(DateTimeExtensions::ToFormatDateTime(At(2024, 3, 5, 0, 0, 0, DateTimeKind::Local)), "05/03/2024");
    EXPECT_EQ(DateTimeExtensions::ToFormatDateTime(At(5, 12, 31, 0, 0, 0, DateTimeKind::Unspecified)), "31/12/0005");
}

TEST_F(DeviceZone, LocalReadingsRoundTripThroughText)
{
    DateTime local = At(2021, 7, 15, 22, 13, 27, DateTimeKind::Local);
    EXPECT_EQ(local.ToRoundTripString(), "2021-07-15T22:13:27.0000000+03:00");
    auto read = DateTime::ParseRoundTrip(local.ToRoundTripString());
    ASSERT_TRUE(read);
    // 22:13:27 at +03:00 is 19:13:27 UTC, so the offset in the text is applied when it is read
    // back.
    EXPECT_EQ(*read, At(2021, 7, 15, 19, 13, 27, DateTimeKind::Utc));
    // Far from the wall clock's range the device offset is still found.
    auto early = DateTimeOffset::Parse("0001-01-02");
    ASSERT_TRUE(early);
    // The text names no offset, so the device's 180 minutes are used. January 2 leaves room to
    // take them off without leaving year 1.
    EXPECT_EQ(early->OffsetMinutes(), 180);
}
