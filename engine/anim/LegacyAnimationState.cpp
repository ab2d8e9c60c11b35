/*
 * Keeps a state's time and weight finite and maps running time onto the clip; WrappedTime changes
 * no state, so its caller has to act on the ended flag.
 */
#include "engine/anim/LegacyAnimationState.h"

#include <cmath>

namespace Engine {

LegacyAnimationState::LegacyAnimationState(std::string name, std::shared_ptr<const LegacyAnimationClip> clip)
    : name(std::move(name)), clip(std::move(clip)), wrapMode(this->clip->GetWrapMode())
{
}

void LegacyAnimationState::SetTime(double seconds)
{
    time = std::isfinite(seconds) ? seconds : 0;
}

double LegacyAnimationState::NormalizedTime() const
{
    return Length() > 0 ? time / Length() : 0;
}

void LegacyAnimationState::SetNormalizedTime(double value)
{
    SetTime(value * Length());
}

void LegacyAnimationState::SetWeight(float value)
{
    weight = std::isfinite(value) ? value : 0;
    // Setting a weight directly also drops a cross-fade in progress.
    fading = false;
}

double LegacyAnimationState::WrappedTime(double t, double length, WrapMode mode, float speed, bool& ended)
{
    ended = false;
    if (length <= 0) {
        ended = mode == WrapMode::Once && t != 0;
        return 0;
    }
    switch (mode) {
    case WrapMode::Loop: {
        // fmod keeps the sign of t, so negative time is shifted up: -0.25 in a clip of 1 s shows
        // 0.75.
        double m = std::fmod(t, length);
        return m < 0 ? m + length : m;
    }
    case WrapMode::PingPong: {
        double m = std::fmod(t, 2 * length);
        if (m < 0) {
            m += 2 * length;
        }
        // The second half runs back: with a length of 1 s, t = 1.25 shows 0.75.
        return m <= length ? m : 2 * length - m;
    }
    case WrapMode::ClampForever:
        return std::fmin(std::fmax(t, 0.0), length);
    case WrapMode::Default:
    case WrapMode::Once:
        // Played backwards, the end is time 0, not the length.
        ended = speed >= 0 ? t >= length : t <= 0;
        return std::fmin(std::fmax(t, 0.0), length);
    }
    return t;
}

} // namespace Engine
