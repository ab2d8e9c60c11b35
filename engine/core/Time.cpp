/*
 * Keeps the frame loop's time in one shared TimeState that BeginFrame and the fixed-step calls
 * advance and the getters read. Time scale affects the game and fixed clocks but leaves the
 * unscaled ones alone. Wall-clock and realtime reads go to the system unless a fake value is set,
 * and none of this state is locked.
 */
#include "engine/core/Time.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Engine {

namespace {
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    double timeScale = 1;
    bool inFixedStep = false;
    std::optional<Time::WallClock::time_point> fakeNow;
    std::optional<double> fakeRealtime;
};

// The steady clock's reading when the process started (taken during static initialisation).
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

TimeState& S()
{
    static TimeState state;
    return state;
}
} // namespace

// The scale is applied at read time inside a fixed step: at scale 0.5 this gives 0.02 * 0.5 =
// 0.01.
double Time::DeltaTime() { return S().inFixedStep ? FixedDeltaTime * S().timeScale : S().deltaTime; }
double Time::UnscaledDeltaTime() { return S().inFixedStep ? FixedDeltaTime : S().unscaledDeltaTime; }
double Time::GameTime() { return S().gameTime; }
double Time::UnscaledTime() { return S().unscaledTime; }
double Time::FixedTime() { return S().fixedTime; }
int64_t Time::FrameCount() { return S().frameCount; }
double Time::TimeScale() { return S().timeScale; }
bool Time::InFixedStep() { return S().inFixedStep; }

void Time::SetTimeScale(double scale)
{
    // Zero is accepted and stops game time from the next BeginFrame, while unscaled time keeps
    // running.
    if (!std::isfinite(scale) || scale < 0) {
        throw ArgumentOutOfRangeException("timeScale", "Time scale must be a finite value of at least 0.");
    }
    S().timeScale = scale;
}

void Time::BeginFrame(double unscaledDelta)
{
    TimeState& s = S();
    // NaN and infinities count as 0 and negative deltas clamp to 0, so time cannot run backwards.
    // A 1 s stall at scale 2 adds 1/3 s unscaled and 2/3 s scaled.
    unscaledDelta = std::clamp(std::isfinite(unscaledDelta) ? unscaledDelta : 0.0, 0.0, MaximumDeltaTime);
    s.unscaledDeltaTime = unscaledDelta;
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.gameTime += s.deltaTime;
    ++s.frameCount;
}

void Time::EnterFixedStep()
{
    S().inFixedStep = true;
    S().fixedTime += FixedDeltaTime * S().timeScale;
}

void Time::LeaveFixedStep() { S().inFixedStep = false; }

void Time::Reset()
{
    // The fakes are carried over, so a test's chosen clock survives the reset.
    auto fake = S().fakeNow;
    auto fakeRealtime = S().fakeRealtime;
    S() = TimeState{};
    S().fakeNow = fake;
    S().fakeRealtime = fakeRealtime;
}

double Time::RealtimeSinceStartup()
{
    if (S().fakeRealtime) {
        return *S().fakeRealtime;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

void Time::SetFakeRealtime(std::optional<double> seconds) { S().fakeRealtime = seconds; }

void Time::AdvanceFakeRealtime(double seconds)
{
    if (!S().fakeRealtime) {
        // The first advance starts from the real reading, so the clock continues instead of
        // jumping to 0.
        S().fakeRealtime = RealtimeSinceStartup();
    }
    *S().fakeRealtime += seconds;
}

Time::WallClock::time_point Time::UtcNow() { return S().fakeNow ? *S().fakeNow : WallClock::now(); }

long Time::UtcOffsetSeconds(WallClock::time_point at)
{
    return UtcOffsetSecondsAtUnixTime(WallClock::to_time_t(at));
}

long Time::UtcOffsetSecondsAtUnixTime(int64_t unixSeconds)
{
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // A time whose local year does not fit std::tm fails here and is treated as UTC.
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

Time::LocalTime Time::LocalNow()
{
    auto now = UtcNow();
    // The offset is looked up for the same instant it shifts: 10:00 UTC with 7200 s becomes 12:00
    // local.
    return LocalTime(now.time_since_epoch() + std::chrono::seconds(UtcOffsetSeconds(now)));
}

void Time::SetFakeUtcNow(std::optional<WallClock::time_point> now) { S().fakeNow = now; }

void Time::AdvanceFakeUtcNow(WallClock::duration by)
{
    if (!S().fakeNow) {
        S().fakeNow = WallClock::now();
    }
    *S().fakeNow += by;
}

} // namespace Engine
