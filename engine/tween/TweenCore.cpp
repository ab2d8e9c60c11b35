/*
 * Drives a tween from its first frame to its end. Advance spends the delay, calls Startup once,
 * turns elapsed time into a loop count and an eased progress, and passes these to the subclass
 * through Apply, or through ApplyEnd on the last loop. Value access goes through Guarded and
 * callbacks through Invoke, so an exception from either is logged and does not reach the runner.
 * The killed flag is the one sign that a tween is over, and it is checked again after callbacks
 * because they may set it.
 */
#include "engine/tween/TweenCore.h"

#include "engine/async/CompletionSource.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace Engine::Detail {

TweenCore::TweenCore(double duration) : duration(duration), ease(Easing::Default()) {}

TweenCore::~TweenCore() = default;

bool TweenCore::LinksAlive() const
{
    for (const auto& link : links) {
        if (link.IsEnded()) {
            return false;
        }
    }
    return true;
}

Task<void> TweenCore::Completion()
{
    // An ended tween will not signal again, so a source made now would leave its awaiter waiting.
    // Before that, the source is made on first demand and shared by later callers.
    if (killed) {
        return CompletedTask();
    }
    if (!completion) {
        completion = std::make_unique<CompletionSource<void>>();
    }
    return completion->Task();
}

double TweenCore::Eased(double t) const
{
    if (customEase) {
        // Written as a negation so that NaN also gives 0. The curve itself is called only for
        // progress strictly between 0 and 1.
        if (!(t > 0)) {
            return 0;
        }
        if (t >= 1) {
            return 1;
        }
        return customEase(static_cast<float>(t));
    }
    return Easing::Evaluate(ease, static_cast<float>(t));
}

void TweenCore::Invoke(const std::function<void()>& callback)
{
    // Checked before each callback, since the one before it may have ended an owner.
    if (!callback || !LinksAlive()) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

// Runs a getter/setter step; a failure there is logged and ends the tween without callbacks (a
// broken setter would otherwise fail again every frame).
bool TweenCore::Guarded(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    EndSilently();
    return false;
}

bool TweenCore::Start()
{
    if (started) {
        return true;
    }
    // Set before Startup runs, so the start value is read at most once even if the getter throws.
    started = true;
    return Guarded([this] { Startup(); });
}

bool TweenCore::Advance(double delta)
{
    if (killed) {
        return false;
    }
    if (!LinksAlive()) {
        EndSilently();
        return false;
    }
    if (!playing) {
        return true;
    }
    double dt = delta;
    if (!started) {
        delayElapsed += dt;
        if (delayElapsed < delay) {
            return true;
        }
        // Only the time beyond the delay moves the tween: with a delay of 0.5, 0.48 already waited
        // and a frame of 0.05, dt becomes 0.03.
        dt = delayElapsed - delay;
        if (!Start()) {
            return false;
        }
    }
    position += dt;
    // Handled apart because the loop arithmetic below divides by the duration.
    if (duration <= 0) {
        if (loops >= 0) {
            completedLoops = loops;
            Finish();
            return false;
        }
        // An endless tween of no length sits on its end value.
        if (!Guarded([this] { Apply(1.0, 0); })) {
            return false;
        }
        Invoke(onUpdate);
        return !killed;
    }
    // Durations come in as floats and frame times add up in doubles: a loop that ends within a
    // microsecond of its length has ended, or a 1/3 s tween would need an extra frame at 60 fps.
    constexpr double slack = 1e-6;
    if (position + slack >= duration) {
        // One long frame can finish several loops: at duration 0.5 and position 1.2, whole is 2
        // and position becomes 0.2. At 0.4999995 the slack makes whole 1 and the remainder
        // slightly negative, which is then set to 0.
        double whole = std::floor((position + slack) / duration);
        position -= whole * duration;
        if (position < 0 || position >= duration) {
            position = 0;
        }
        // Capped before the cast, because converting a double outside the int64_t range is
        // undefined.
        auto maxLoops = static_cast<double>(std::numeric_limits<int64_t>::max() / 2);
        completedLoops += static_cast<int64_t>(std::min(whole, maxLoops));
    }
    if (loops >= 0 && completedLoops >= loops) {
        completedLoops = loops;
        Finish();
        return false;
    }
    double t = position / duration;
    // Odd passes run the progress in reverse before easing, so a quarter into the second pass
    // evaluates the ease at 0.75 and retraces the first pass.
    bool backwards = loopType == LoopType::Yoyo && completedLoops % 2 == 1;
    double eased = Eased(backwards ? 1 - t : t);
    int64_t loop = loopType == LoopType::Incremental ? completedLoops : 0;
    if (!Guarded([&] { Apply(eased, loop); })) {
        return false;
    }
    Invoke(onUpdate);
    return !killed;
}

void TweenCore::Finish()
{
    // An endless tween gets here only through Kill(true) and ends as if its current loop had
    // finished: with 2 loops done, loopCount is 3.
    int64_t loopCount = loops >= 0 ? loops : completedLoops + 1;
    position = duration;
    if (!Guarded([&] { ApplyEnd(loopCount); })) {
        return;
    }
    Invoke(onUpdate);
    // OnUpdate may have killed the tween; End has then already run OnKill, and the tween does not
    // count as completed.
    if (killed) {
        return;
    }
    // Set before the callback so that IsComplete() is already true inside OnComplete.
    completed = true;
    Invoke(onComplete);
    End();
}

void TweenCore::Kill(bool complete)
{
    if (killed) {
        return;
    }
    if (!LinksAlive()) {
        EndSilently();
        return;
    }
    if (complete) {
        // A tween still in its delay has no start value or change yet, and ApplyEnd needs them.
        if (!Start()) {
            return;
        }
        Finish();
        return;
    }
    End();
}

void TweenCore::End()
{
    if (killed) {
        return;
    }
    // The flags change before OnKill runs, so a Kill from inside that callback returns at once.
    // Awaiters are released after it.
    killed = true;
    playing = false;
    Invoke(onKill);
    if (completion) {
        completion->TrySetResult();
    }
}

void TweenCore::EndSilently()
{
    if (killed) {
        return;
    }
    killed = true;
    playing = false;
    // Awaiters are released here too, or they would wait on a tween that no longer runs.
    if (completion) {
        completion->TrySetResult();
    }
}

RotationTween::RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                             Vector3 endEuler, double duration, RotateMode mode)
    : TweenCore(duration), getter(std::move(getter)), setter(std::move(setter)), given(endEuler), mode(mode)
{
}

void RotationTween::Startup()
{
    Vector3 s = getter().EulerAngles();
    const float from[3] = {s.x, s.y, s.z};
    const float to[3] = {given.x, given.y, given.z};
    for (int i = 0; i < 3; ++i) {
        start[i] = from[i];
        // Tested before the mode, so the mode has no effect on a relative rotation. For an
        // absolute one from 350 to 10, Fast turns by 20 and FastBeyond360 by -340.
        if (relative) {
            change[i] = to[i];
        } else if (mode == RotateMode::Fast) {
            change[i] = Mathf::DeltaAngle(from[i], to[i]);
        } else {
            change[i] = static_cast<double>(to[i]) - from[i];
        }
    }
}

void RotationTween::SetAngles(double turns)
{
    // Whole turns are taken off in double, so an endless spin keeps its precision.
    float angles[3];
    for (int i = 0; i < 3; ++i) {
        // With start 10, change 360 and 2.25 turns the sum is 820, which leaves 100.
        angles[i] = static_cast<float>(std::fmod(start[i] + change[i] * turns, 360.0));
    }
    setter(Quaternion::Euler(angles[0], angles[1], angles[2]));
}

void RotationTween::Apply(double eased, int64_t loop)
{
    SetAngles(static_cast<double>(loop) + eased);
}

void RotationTween::ApplyEnd(int64_t loopCount)
{
    if (loopType == LoopType::Incremental && loopCount > 1) {
        SetAngles(static_cast<double>(loopCount));
    } else if (loopType == LoopType::Yoyo && loopCount % 2 == 0) {
        // An even number of yoyo passes ends back at the start angles.
        SetAngles(0);
    } else if (!relative) {
        // Uses the given angles directly, so rounding in start plus change cannot shift the final
        // rotation.
        setter(Quaternion::Euler(given));
    } else {
        SetAngles(1);
    }
}

} // namespace Engine::Detail
