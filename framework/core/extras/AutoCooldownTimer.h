#pragma once

#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/di/PoolableItem.h"
#include "engine/di/SignalBus.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Stream.h"
#include "framework/core/extras/CycleTimeType.h"
#include "framework/core/root/UpdateTimeAfterFocusSignal.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Kelvane::Scripts::Utilities {

// A pooled countdown: ticks once at the start and then once per cycle (a day, hour, minute or second), or
// once per physics step, until the time runs out; then it completes and goes back to its pool. While it is
// given out it also listens to UpdateTimeAfterFocusSignal to take off the time spent in the background.
// Main thread only.
class AutoCooldownTimer : public Engine::PoolableItem, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Engine::SignalBus>;

    // The factory ApplicationServiceInstaller binds, backed by a pool of reusable timers.
    class Factory : public Engine::PlaceholderFactory<AutoCooldownTimer> {
    public:
        using PlaceholderFactory::PlaceholderFactory;
    };

    // The minimum day, hour and minute values are kept but not used.
    explicit AutoCooldownTimer(std::shared_ptr<Engine::SignalBus> signalBus, int minDays = 0, int minHours = 0,
                               int minMinutes = 0);
    ~AutoCooldownTimer() override;
    AutoCooldownTimer(const AutoCooldownTimer&) = delete;
    AutoCooldownTimer& operator=(const AutoCooldownTimer&) = delete;

    // Counts `cooldownTime` seconds down: `onEveryCycle` gets the seconds left at once and then once per
    // cycle of `cycleTimeType`; when they reach 0 or less, `onComplete` runs and the timer is disposed.
    // Returns the timer as the handle to dispose. `depth` is kept for restarts and has no other effect.
    Engine::IDisposable& CountDown(int64_t cooldownTime, std::function<void(int64_t)> onEveryCycle,
                                   std::function<void()> onComplete,
                                   CycleTimeType cycleTimeType = CycleTimeType::Second, int depth = 0);
    // Counts `seconds` down by one physics step per step: `onEveryStep` gets the time left after each step;
    // at 0 or less `onComplete` runs and the timer is disposed.
    Engine::IDisposable& CountDownFixedUpdate(float seconds, std::function<void(float)> onEveryStep,
                                              std::function<void()> onComplete);

    // Forgets both callbacks, stops the timer and goes back to the pool that gave it out.
    void Dispose() override;

    // Pool hooks.
    void OnSpawned();
    void OnDespawned();

    // Takes the whole seconds spent in the background off the time left: restarts the countdown with the
    // rest, or completes it (once) when nothing is left. Only a running CountDown reacts.
    void OnUpdateTimeAfterFocus(const UpdateTimeAfterFocusSignal& signal);

    // 86400, 3600, 60 or 1 seconds; ArgumentOutOfRangeException naming "cycleTimeType" for another value.
    static int64_t GetCycleByTime(CycleTimeType cycleTimeType);

    int64_t CurrentCooldownTime() const { return currentCooldownTime; }
    bool IsRunning() const { return !observableTimer.IsDisposed(); }

private:
    void Start(Engine::Stream<int64_t> ticks, std::function<void(uint64_t)> onTick);
    void Tick(uint64_t run);
    void Step(uint64_t run);
    // Runs the completion callback, then disposes unless the callback started or ended the timer itself.
    void Complete(uint64_t run);

    enum class Mode { None, Cycle, FixedStep };

    int minDays;
    int minHours;
    int minMinutes;
    int64_t currentCooldownTime = 0;
    int64_t cycleLength = 1;
    float fixedTimeLeft = 0;
    Mode mode = Mode::None;
    Engine::Disposable observableTimer;
    std::function<void(int64_t)> onEveryCycle;
    std::function<void(float)> onEveryStep;
    std::function<void()> onComplete;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::ScopedSignalSubscription focusSubscription;
    // Grows at every start and dispose: a tick or callback of an earlier run never touches a later one.
    uint64_t run = 0;
};

} // namespace Kelvane::Scripts::Utilities
