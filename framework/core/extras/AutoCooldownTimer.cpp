/*
 * Counts time down on a subscription, either to a periodic timer or to the physics steps.
 * CountDown and CountDownFixedUpdate store the time and callbacks first and subscribe last,
 * because the first tick may arrive while Start is still subscribing. A tick carries the run
 * number of its start; a callback may restart or dispose the timer, so the number is compared
 * again before the timer's state is touched. Both kinds of countdown end in Complete, which leads
 * to Dispose and the pool.
 */
#include "framework/core/extras/AutoCooldownTimer.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"

namespace Kelvane::Scripts::Utilities {

AutoCooldownTimer::AutoCooldownTimer(std::shared_ptr<Engine::SignalBus> bus, int minDays, int minHours, int minMinutes)
    : minDays(minDays), minHours(minHours), minMinutes(minMinutes), signalBus(std::move(bus))
{
}

AutoCooldownTimer::~AutoCooldownTimer() = default;

int64_t AutoCooldownTimer::GetCycleByTime(CycleTimeType cycleTimeType)
{
    switch (cycleTimeType) {
    case CycleTimeType::Day:
        return 86400;
    case CycleTimeType::Hour:
        return 3600;
    case CycleTimeType::Minute:
        return 60;
    case CycleTimeType::Second:
        return 1;
    }
    // Reached by a number cast to the enum that matches none of its values.
    throw Engine::ArgumentOutOfRangeException(
        "cycleTimeType", "Actual value was " + std::to_string(static_cast<int>(cycleTimeType)) + ".");
}

void AutoCooldownTimer::Start(Engine::Stream<int64_t> ticks, std::function<void(uint64_t)> onTick)
{
    observableTimer.Dispose();
    const uint64_t myRun = ++run;
    // A timer that ticks at once may finish inside Subscribe: its subscription is then dropped here.
    Engine::Disposable subscription = ticks.Subscribe([onTick, myRun](const int64_t&) { onTick(myRun); });
    // If the first tick restarted the timer, the newer run has already stored its subscription,
    // and this check keeps it from being overwritten.
    if (run == myRun) {
        observableTimer = std::move(subscription);
    }
}

Engine::IDisposable& AutoCooldownTimer::CountDown(int64_t cooldownTime, std::function<void(int64_t)> everyCycle,
                                                  std::function<void()> complete, CycleTimeType cycleTimeType,
                                                  int depth)
{
    // Looked up before anything is changed, so an exception leaves a running countdown as it was.
    const int64_t cycle = GetCycleByTime(cycleTimeType);
    currentCooldownTime = cooldownTime;
    onEveryCycle = std::move(everyCycle);
    onEveryStep = nullptr;
    onComplete = std::move(complete);
    cycleLength = cycle;
    mode = Mode::Cycle;
    Start(Engine::Observable::Timer(0.0, static_cast<double>(cycle)), [this](uint64_t r) { Tick(r); });
    return *this;
}

void AutoCooldownTimer::Tick(uint64_t myRun)
{
    if (myRun != run) {
        return;
    }
    // Works on a copy, since the callback may restart or dispose the timer and so replace the
    // member while it is running.
    if (auto callback = onEveryCycle) {
        callback(currentCooldownTime);
        if (myRun != run) {
            return;
        }
    }
    // The time is reported and tested before a cycle is taken off, so it can end below 0: 90
    // seconds in minute cycles reports 90, 30 and -30, then completes after 120 seconds.
    if (currentCooldownTime <= 0) {
        Complete(myRun);
        return;
    }
    currentCooldownTime -= cycleLength;
}

Engine::IDisposable& AutoCooldownTimer::CountDownFixedUpdate(float seconds, std::function<void(float)> everyStep,
                                                             std::function<void()> complete)
{
    fixedTimeLeft = seconds;
    onEveryCycle = nullptr;
    onEveryStep = std::move(everyStep);
    onComplete = std::move(complete);
    mode = Mode::FixedStep;
    Start(Engine::Observable::EveryFixedUpdate(), [this](uint64_t r) { Step(r); });
    return *this;
}

void AutoCooldownTimer::Step(uint64_t myRun)
{
    if (myRun != run) {
        return;
    }
    // Here the step is taken off before reporting: 0.05 seconds with steps of 0.02 reports about
    // 0.03, 0.01 and -0.01, then completes.
    fixedTimeLeft -= static_cast<float>(Engine::Time::FixedDeltaTime);
    if (auto callback = onEveryStep) {
        callback(fixedTimeLeft);
        if (myRun != run) {
            return;
        }
    }
    if (fixedTimeLeft <= 0) {
        Complete(myRun);
    }
}

void AutoCooldownTimer::Complete(uint64_t myRun)
{
    if (auto callback = onComplete) {
        callback();
    }
    if (myRun == run) {
        Dispose();
    }
}

void AutoCooldownTimer::OnUpdateTimeAfterFocus(const UpdateTimeAfterFocusSignal& signal)
{
    if (mode != Mode::Cycle || !IsRunning()) {
        return;
    }
    currentCooldownTime -= static_cast<int64_t>(signal.MinimizeTime);
    if (currentCooldownTime > 0) {
        // The callbacks are passed as copies, so CountDown can reassign the members; its immediate
        // first tick reports the reduced time.
        CountDown(currentCooldownTime, onEveryCycle, onComplete, signal.CycleTimeType, 0);
    } else {
        // Completes once: the countdown stops here instead of completing again at its next tick.
        Complete(run);
    }
}

void AutoCooldownTimer::Dispose()
{
    // Raised first, so that a tick still under way sees that its run is over.
    ++run;
    mode = Mode::None;
    onEveryCycle = nullptr;
    onEveryStep = nullptr;
    onComplete = nullptr;
    observableTimer.Dispose();
    ReturnToPool();
}

void AutoCooldownTimer::OnSpawned()
{
    focusSubscription = signalBus->SubscribeScoped<UpdateTimeAfterFocusSignal>(
        [this](const UpdateTimeAfterFocusSignal& signal) { OnUpdateTimeAfterFocus(signal); });
}

void AutoCooldownTimer::OnDespawned()
{
    // A timer waiting in the pool must not react to focus signals.
    focusSubscription.Reset();
}

} // namespace Kelvane::Scripts::Utilities
