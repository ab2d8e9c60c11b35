#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Engine {

// Game time as the frame loop advances it, and the wall clock; both fakeable.
//
// The frame loop calls BeginFrame once per rendered frame with the real (unscaled)
// seconds since the previous frame, and EnterFixedStep/LeaveFixedStep around each
// physics step. Inside a fixed step DeltaTime() is the fixed step length, as game
// code that runs there expects.
class Time {
public:
    using WallClock = std::chrono::system_clock;
    using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    static constexpr double FixedDeltaTime = 0.02;
    // Longest frame the game advances by; a stall beyond it is not caught up.
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;

    static double DeltaTime();
    static double UnscaledDeltaTime();
    // Scaled seconds since start (the sum of scaled frame deltas).
    static double GameTime();
    static double UnscaledTime();
    // Scaled time of the current or last fixed step.
    static double FixedTime();
    static int64_t FrameCount();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static bool InFixedStep();

    static void BeginFrame(double unscaledDelta);
    static void EnterFixedStep();
    static void LeaveFixedStep();
    // Back to frame 0, time 0, scale 1 (a fresh run; tests).
    static void Reset();

    // Real seconds since the process started, read from the steady clock at the moment of the call (it moves
    // inside a frame, unlike UnscaledTime).
    static double RealtimeSinceStartup();
    // A fixed reading of RealtimeSinceStartup for tests; nullopt returns to the steady clock.
    static void SetFakeRealtime(std::optional<double> seconds);
    static void AdvanceFakeRealtime(double seconds);

    static WallClock::time_point UtcNow();
    // Local wall time in the device's time zone.
    static LocalTime LocalNow();
    // Seconds east of UTC for the device's time zone at `at`.
    static long UtcOffsetSeconds(WallClock::time_point at);
    // The same at `unixSeconds` since 1970-01-01 UTC, for any year the calendar holds (WallClock, counting
    // nanoseconds, holds only the years 1677 to 2262).
    static long UtcOffsetSecondsAtUnixTime(int64_t unixSeconds);
    // A fixed wall clock for tests; nullopt returns to the system clock.
    static void SetFakeUtcNow(std::optional<WallClock::time_point> now);
    static void AdvanceFakeUtcNow(WallClock::duration by);
};

} // namespace Engine
