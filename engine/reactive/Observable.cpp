/*
 * Builds streams that tick from callbacks registered with the frame loop. Nothing is registered
 * until someone subscribes, and each subscription gets its own counter and registration. The
 * callback holds the subscription weakly and checks it before delivering, while the subscription's
 * disposal action removes the callback. Timers share MakeTimer, and the per-phase streams share
 * EveryPhase.
 */
#include "engine/reactive/Observable.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

#include <cmath>
#include <memory>
#include <optional>

namespace Engine {

namespace {

// Same tolerance as the task scheduler's delays: frame times are sums of float deltas.
constexpr double TimeTolerance = 1e-6;

double Now(DelayType type)
{
    return type == DelayType::Unscaled ? Time::UnscaledTime() : Time::GameTime();
}

// State of one timer subscription, shared by its frame callback and its disposal action: when the
// next tick is due, its number, and the registration to remove.
struct TimerClock {
    double next = 0;
    int64_t count = 0;
    FrameLoop::Registration registration;
};

Stream<int64_t> MakeTimer(double due, std::optional<double> period, DelayType type)
{
    if (std::isnan(due) || due < 0) {
        throw ArgumentOutOfRangeException("dueTime", "A timer's due time must be at least 0 seconds.");
    }
    // Written as a negated comparison so that NaN is refused too. A period of 0 would never move
    // the due time forward and the catch-up loop would not end.
    if (period && (!(*period > 0) || std::isinf(*period))) {
        throw ArgumentOutOfRangeException("period", "A timer's period must be greater than 0 seconds.");
    }
    return Stream<int64_t>([due, period, type](Observer<int64_t> down,
                                               const std::shared_ptr<DisposableState>& subscription) {
        auto clock = std::make_shared<TimerClock>();
        const double start = Now(type);
        clock->next = start + due;
        if (due <= 0) {
            // A due time of 0 ticks before Subscribe returns. A one-shot timer completes here and
            // never registers with the loop.
            down.onNext(clock->count++);
            if (!period) {
                down.onCompleted();
                return;
            }
            clock->next = start + *period;
            // The subscriber may have ended the subscription during that first tick, in which case
            // no callback is needed.
            if (!subscription->IsActive()) {
                return;
            }
        }
        const uint64_t subscribedIn = FrameLoop::Main().FrameIndex();
        std::weak_ptr<DisposableState> weak = subscription;
        clock->registration = FrameLoop::Main().Add(FramePhase::Tasks, [clock, down, weak, period, type, subscribedIn] {
            auto live = weak.lock();
            if (!live || !live->IsActive()) {
                // Still referenced but no longer active, for example because its owner has ended:
                // disposing removes this callback.
                if (live) {
                    live->Dispose();
                }
                return;
            }
            // Holds back ticks in the frame of the subscription, even if its Tasks phase is still
            // to come.
            if (FrameLoop::Main().FrameIndex() <= subscribedIn) {
                return;
            }
            // Catches up on every tick the frame covers. With a period of 0.5, a next tick at 10.5
            // and the time at 11.6, it delivers 10.5, 11.0 and 11.5 and leaves 12.0. Activity is
            // checked before each tick because a subscriber may dispose in between.
            while (live->IsActive() && Now(type) + TimeTolerance >= clock->next) {
                down.onNext(clock->count++);
                if (!period) {
                    down.onCompleted();
                    return;
                }
                // Advances from the due time, not from the current time, so lateness does not
                // build up.
                clock->next += *period;
            }
        });
        subscription->SetOnDispose([clock] { clock->registration.Reset(); });
    });
}

Stream<int64_t> EveryPhase(FramePhase phase, bool frameCount)
{
    return Stream<int64_t>(
        [phase, frameCount](Observer<int64_t> down, const std::shared_ptr<DisposableState>& subscription) {
            // Shared because the disposal action has to reach the registration after this function
            // has returned.
            auto registration = std::make_shared<FrameLoop::Registration>();
            auto count = std::make_shared<int64_t>(0);
            std::weak_ptr<DisposableState> weak = subscription;
            *registration = FrameLoop::Main().Add(phase, [down, weak, count, frameCount] {
                auto live = weak.lock();
                if (!live || !live->IsActive()) {
                    if (live) {
                        live->Dispose();
                    }
                    return;
                }
                // The frame count is common to all subscribers, whereas the other counter starts
                // at 0 for each subscription.
                down.onNext(frameCount ? Time::FrameCount() : (*count)++);
            });
            subscription->SetOnDispose([registration] { registration->Reset(); });
        });
}

} // namespace

Stream<int64_t> Observable::Interval(double period, DelayType type)
{
    // Checked here as well because MakeTimer would test the period as a due time first and report
    // a negative one under that name.
    if (!(period > 0) || std::isinf(period)) {
        throw ArgumentOutOfRangeException("period", "An interval's period must be greater than 0 seconds.");
    }
    // The period doubles as the first delay: subscribing at 10 with a period of 2 ticks at 12, 14
    // and so on.
    return MakeTimer(period, period, type);
}

Stream<int64_t> Observable::Timer(double due, DelayType type)
{
    return MakeTimer(due, std::nullopt, type);
}

Stream<int64_t> Observable::Timer(double due, double period, DelayType type)
{
    return MakeTimer(due, period, type);
}

Stream<int64_t> Observable::EveryUpdate()
{
    return EveryPhase(FramePhase::Update, true);
}

Stream<int64_t> Observable::EveryFixedUpdate()
{
    // Uses its own counter, so the values number the fixed steps since subscribing.
    return EveryPhase(FramePhase::FixedUpdate, false);
}

} // namespace Engine
