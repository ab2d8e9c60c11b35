#pragma once

#include "engine/anim/LegacyAnimationClip.h"
#include "engine/anim/WrapMode.h"

#include <memory>
#include <string>

namespace Engine {

class LegacyAnimation;

// One named state of a legacy animation component: a clip with its own time, speed, wrap mode and
// blend weight. A state plays while it is enabled; LegacyAnimation moves its time on, fades its
// weight during a cross-fade and blends the enabled states into the animated properties. Owned by
// its component; valid while the component lives.
class LegacyAnimationState {
public:
    LegacyAnimationState(std::string name, std::shared_ptr<const LegacyAnimationClip> clip);

    const std::string& Name() const { return name; }
    const LegacyAnimationClip& Clip() const { return *clip; }
    double Length() const { return clip->Length(); }

    // Seconds into the clip (past the length while a looping state plays on).
    double Time() const { return time; }
    void SetTime(double seconds);
    // Time as a fraction of the length (0 for an empty clip).
    double NormalizedTime() const;
    void SetNormalizedTime(double value);
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    // Starts as the clip's own wrap mode.
    WrapMode GetWrapMode() const { return wrapMode; }
    void SetWrapMode(WrapMode value) { wrapMode = value; }
    float Weight() const { return weight; }
    void SetWeight(float value);
    // Whether the state plays.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    // The clip time shown at `time` under `mode` (Default resolved by the caller), and whether a
    // state that plays once has run past its end.
    static double WrappedTime(double time, double length, WrapMode mode, float speed, bool& ended);

private:
    friend class LegacyAnimation;

    std::string name;
    std::shared_ptr<const LegacyAnimationClip> clip;
    double time = 0;
    float speed = 1;
    WrapMode wrapMode;
    float weight = 0;
    bool enabled = false;
    // A cross-fade in progress: the weight moves from fadeFrom to fadeTarget over fadeDuration
    // seconds; a state fading out stops when it gets there.
    bool fading = false;
    float fadeFrom = 0;
    float fadeTarget = 0;
    double fadeDuration = 0;
    double fadeElapsed = 0;
    bool stopWhenFaded = false;
};

} // namespace Engine
