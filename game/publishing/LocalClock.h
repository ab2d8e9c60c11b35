#pragma once

#include "engine/core/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace Publishing {

// The local wall clock as the advert and analytics clocks read it (Engine::Time::LocalNow, fakeable), with
// "never" for a clock not set yet, and its stored text form.
class LocalClock {
public:
    using LocalTime = Engine::Time::LocalTime;

    // A clock that was never set.
    static constexpr LocalTime Never() { return LocalTime::min(); }
    static LocalTime Now() { return Engine::Time::LocalNow(); }
    // Seconds from `then` to now, with fractions; negative when the clock went back; infinite for Never().
    static double SecondsSince(LocalTime then);

    // "2026-01-31T12:00:00.250": the stored text of a local date-time, to the millisecond (the spacing tests
    // compare against it, so it keeps its fractions and reads the same in every locale).
    static std::string Format(LocalTime at);
    // The date-time of a text Format wrote; nullopt for any other text.
    static std::optional<LocalTime> Parse(std::string_view text);
};

} // namespace Publishing
