/*
 * Pairs a clock reading with an offset in minutes, and reads and writes that pair as text. Parse
 * consumes the text from left to right through one shared position: date, optional time, optional
 * zone. It then passes the result to Create, which holds the limits on the offset and the instant.
 * Where no zone is written, the device's offset is looked up from the clock reading.
 */
#include "framework/blueprint/types/DateTimeOffset.h"

#include "engine/core/Time.h"

#include <cstdio>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads between `minCount` and `maxCount` digits at `pos`, advancing it.
bool ReadDigits(std::string_view text, size_t& pos, size_t minCount, size_t maxCount, int64_t& value,
                size_t* count = nullptr)
{
    size_t start = pos;
    value = 0;
    // Stops at maxCount even when more digits follow, leaving them for the caller's next check to
    // reject. The callers ask for at most 7 digits, so value cannot overflow.
    while (pos < text.size() && pos - start < maxCount && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (count) {
        *count = pos - start;
    }
    return pos - start >= minCount;
}

bool Expect(std::string_view text, size_t& pos, char c)
{
    // The position moves on a match alone, so a failed call can serve as a test for an optional
    // part.
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

void TwoDigits(std::string& out, int value)
{
    // Gives two correct digits for values from 0 to 99.
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

std::string OffsetText(int offsetMinutes)
{
    // The sign is written first and the digits come from the magnitude, since a negative remainder
    // would not give digits: -90 becomes "-01:30".
    std::string text(1, offsetMinutes < 0 ? '-' : '+');
    int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    TwoDigits(text, magnitude / 60);
    text.push_back(':');
    TwoDigits(text, magnitude % 60);
    return text;
}
} // namespace

int DateTimeOffset::DeviceOffsetMinutes(DateTime clockTime)
{
    // Local = universal + offset(universal). The offset at the clock reading taken as universal time
    // gives a first guess of the instant; the offset at that instant is the answer away from a change.
    auto floorSeconds = [](int64_t ticks) {
        int64_t t = ticks - DateTime::UnixEpochTicks;
        // Division truncates toward zero, so a negative remainder needs one second less to round
        // down: one tick before 1970 gives -1, not 0.
        return t / DateTime::TicksPerSecond - (t % DateTime::TicksPerSecond < 0 ? 1 : 0);
    };
    int64_t local = floorSeconds(clockTime.Ticks());
    long guess = Engine::Time::UtcOffsetSecondsAtUnixTime(local);
    // With a fixed offset of one hour, a reading of 3600 gives a guess of 3600, and the second
    // query asks about instant 0. Seconds beyond whole minutes are dropped.
    return static_cast<int>(Engine::Time::UtcOffsetSecondsAtUnixTime(local - guess) / 60);
}

std::optional<DateTimeOffset> DateTimeOffset::Create(DateTime clockTime, int offsetMinutes)
{
    if (offsetMinutes < -14 * 60 || offsetMinutes > 14 * 60) {
        return std::nullopt;
    }
    DateTimeOffset value;
    // The kind is dropped because the offset now says how the reading relates to universal time.
    // Clock and offset must both be set before UtcTicks is tested.
    value.clock = DateTime(clockTime.Ticks(), DateTimeKind::Unspecified);
    value.offsetMinutes = offsetMinutes;
    if (value.UtcTicks() < 0 || value.UtcTicks() > DateTime::MaxTicks) {
        return std::nullopt;
    }
    return value;
}

std::optional<DateTimeOffset> DateTimeOffset::Parse(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    DateTime::Civil civil;
    size_t pos = 0;
    int64_t a, b, c;
    size_t firstCount = 0;
    if (!ReadDigits(text, pos, 1, 4, a, &firstCount)) {
        return std::nullopt;
    }
    // The number of leading digits chooses the form: four and '-' mean year first, one or two and
    // '/' mean month first. Three digits, or four before a '/', are refused.
    if (firstCount == 4 && Expect(text, pos, '-')) {
        if (!ReadDigits(text, pos, 2, 2, b) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, 2, c)) {
            return std::nullopt;
        }
        civil.year = static_cast<int>(a);
        civil.month = static_cast<int>(b);
        civil.day = static_cast<int>(c);
    } else if (firstCount <= 2 && Expect(text, pos, '/')) {
        if (!ReadDigits(text, pos, 1, 2, b) || !Expect(text, pos, '/') || !ReadDigits(text, pos, 4, 4, c)) {
            return std::nullopt;
        }
        civil.month = static_cast<int>(a);
        civil.day = static_cast<int>(b);
        civil.year = static_cast<int>(c);
    } else {
        return std::nullopt;
    }

    // The separator is consumed only when a digit follows, so in "2024-03-05 +02:00" the blank and
    // the offset are left for the zone step.
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T') && pos + 1 < text.size() && text[pos + 1] >= '0' &&
        text[pos + 1] <= '9') {
        ++pos;
        int64_t hour, minute, second = 0;
        if (!ReadDigits(text, pos, 1, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, 2, minute)) {
            return std::nullopt;
        }
        if (Expect(text, pos, ':')) {
            if (!ReadDigits(text, pos, 2, 2, second)) {
                return std::nullopt;
            }
            if (Expect(text, pos, '.')) {
                int64_t fraction;
                size_t count;
                if (!ReadDigits(text, pos, 1, 7, fraction, &count)) {
                    return std::nullopt;
                }
                // Scales the digits to ticks: ".5" is read as 5 with count 1, and six
                // multiplications make it 5000000, half a second.
                for (size_t i = count; i < 7; ++i) {
                    fraction *= 10;
                }
                civil.fraction = fraction;
            }
        }
        civil.hour = static_cast<int>(hour);
        civil.minute = static_cast<int>(minute);
        civil.second = static_cast<int>(second);
    }

    // The readers above check digit counts alone; this is where a month of 13 or an hour of 24 is
    // refused.
    auto clock = DateTime::FromCivil(civil);
    if (!clock) {
        return std::nullopt;
    }
    std::string_view zone = text.substr(pos);
    // One blank is dropped; a second would stand where the sign or 'Z' must be and the text would
    // be refused.
    if (!zone.empty() && zone.front() == ' ') {
        zone.remove_prefix(1);
    }
    int offset = 0;
    if (zone.empty()) {
        // The same text can therefore denote different instants on devices in different time
        // zones.
        offset = DeviceOffsetMinutes(*clock);
    } else if (zone == "Z") {
        offset = 0;
    } else {
        size_t zpos = 1;
        int64_t hours, minutes;
        // zone is not empty here, so its first character can be read. The position must end at the
        // end of the text, which refuses trailing characters; hours may reach 99 at this point and
        // are limited by Create.
        if ((zone[0] != '+' && zone[0] != '-') || !ReadDigits(zone, zpos, 2, 2, hours) || !Expect(zone, zpos, ':') ||
            !ReadDigits(zone, zpos, 2, 2, minutes) || zpos != zone.size() || minutes > 59) {
            return std::nullopt;
        }
        offset = static_cast<int>(hours * 60 + minutes) * (zone[0] == '-' ? -1 : 1);
    }
    return Create(*clock, offset);
}

std::string DateTimeOffset::ToString() const
{
    DateTime::Civil c = clock.ToCivil();
    char buffer[32];
    // The fraction of a second is not written, so reading this text back can give an earlier
    // instant.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d ", c.month, c.day, c.year, c.hour, c.minute,
                  c.second);
    return buffer + OffsetText(offsetMinutes);
}

std::string DateTimeOffset::ToIsoString() const
{
    // Create stored the clock as Unspecified, so this text carries no suffix of its own and the
    // call does not come back here through the Local branch.
    std::string text = clock.ToRoundTripString();
    return text + OffsetText(offsetMinutes);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
