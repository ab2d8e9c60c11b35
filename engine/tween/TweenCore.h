#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Quaternion.h"
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// How a looping tween goes on after each loop: from its start again, back and forth, or from
// where the last loop ended (each loop adds the whole change once more).
enum class LoopType { Restart, Yoyo, Incremental };

// How a rotation tween reaches an absolute target: the shortest way on each axis (Fast), or by
// the plain difference of the angles, which may turn beyond 360 degrees (FastBeyond360). A
// relative rotation always turns by exactly the angles it was given, so a relative 360 is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

template <class T> class CompletionSource;

namespace Detail {

// The timing of one tween: delay, duration, loops, easing and callbacks. Subclasses say how the
// value is read and written. Owned by the TweenRunner while it runs and by the Tween handles that
// point at it; main thread only.
//
// One frame (Advance): nothing while paused; the delay is spent first; at the end of the delay
// the start value is taken (Startup) and the rest of the frame's time goes into the tween. When
// the last loop ends the exact end value is set, then OnUpdate, OnComplete and OnKill run in that
// order. A tween whose linked owners (LifetimeTokens) have ended is dropped before it touches
// anything again: no getter, setter or callback runs after that.
class TweenCore {
public:
    explicit TweenCore(double duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Runs one frame of `delta` seconds; false once the tween is over.
    bool Advance(double delta);
    // Ends the tween; with `complete` it first jumps to its end value and runs OnUpdate and
    // OnComplete. OnKill runs in both cases (not when an owner has ended).
    void Kill(bool complete);
    bool LinksAlive() const;
    // Resumes awaiters when the tween ends, however it ends.
    Task<void> Completion();

    // Settings; they take effect when the tween starts (after its delay).
    double duration;
    double delay = 0;
    int loops = 1; // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease;
    std::function<float(float)> customEase;
    bool relative = false;
    bool unscaled = false;
    std::vector<LifetimeToken> links;
    ObjectId target;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // State.
    bool playing = true;
    bool started = false;
    bool killed = false;
    bool completed = false;
    double delayElapsed = 0;
    double position = 0; // seconds into the current loop
    int64_t completedLoops = 0;

protected:
    // Takes the start value and works out the change.
    virtual void Startup() = 0;
    // Sets the value at eased progress `eased` of loop number `loop` (0 unless Incremental).
    virtual void Apply(double eased, int64_t loop) = 0;
    // Sets the exact value the tween ends on after `loopCount` loops.
    virtual void ApplyEnd(int64_t loopCount) = 0;

private:
    bool Start();
    void Finish();
    void End();
    void EndSilently();
    void Invoke(const std::function<void()>& callback);
    bool Guarded(const std::function<void()>& step);
    double Eased(double t) const;

    std::unique_ptr<CompletionSource<void>> completion;
};

// Arithmetic of the value types a tween interpolates.
template <class T> struct TweenMath {
    static T Add(T a, T b) { return a + b; }
    static T Sub(T a, T b) { return a - b; }
    static T Scale(T a, double s) { return a * static_cast<float>(s); }
};

template <> struct TweenMath<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Scale(float a, double s) { return static_cast<float>(a * s); }
};

template <> struct TweenMath<Color> {
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, double s)
    {
        auto f = static_cast<float>(s);
        return {a.r * f, a.g * f, a.b * f, a.a * f};
    }
};

// A value read and written through a getter and a setter.
template <class T> class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration)
        : TweenCore(duration), getter(std::move(getter)), setter(std::move(setter)), given(endValue)
    {
    }

protected:
    void Startup() override
    {
        start = getter();
        end = relative ? TweenMath<T>::Add(start, given) : given;
        change = TweenMath<T>::Sub(end, start);
    }
    void Apply(double eased, int64_t loop) override
    {
        setter(TweenMath<T>::Add(start, TweenMath<T>::Scale(change, static_cast<double>(loop) + eased)));
    }
    void ApplyEnd(int64_t loopCount) override
    {
        if (loopType == LoopType::Incremental && loopCount > 1) {
            setter(TweenMath<T>::Add(start, TweenMath<T>::Scale(change, static_cast<double>(loopCount))));
        } else if (loopType == LoopType::Yoyo && loopCount % 2 == 0) {
            setter(start);
        } else {
            setter(end);
        }
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T given;
    T start{};
    T end{};
    T change{};
};

// A rotation, interpolated as Euler angles in degrees (so it can turn beyond 360).
class RotationTween final : public TweenCore {
public:
    RotationTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                  double duration, RotateMode mode);

protected:
    void Startup() override;
    void Apply(double eased, int64_t loop) override;
    void ApplyEnd(int64_t loopCount) override;

private:
    void SetAngles(double turns);

    std::function<Quaternion()> getter;
    std::function<void(Quaternion)> setter;
    Vector3 given;
    RotateMode mode;
    double start[3] = {0, 0, 0};
    double change[3] = {0, 0, 0};
};

} // namespace Detail

} // namespace Engine
