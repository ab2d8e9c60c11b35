/*
 * Plays clips as named states and blends them into transforms and alpha. States are built from the
 * clips on first use, and Play, CrossFade and Stop only change their flags, weights and times.
 * Update then advances fades and times, collects a wrapped sample time for each enabled state and
 * passes them to Apply, which writes each property once. Apply remembers each property's value
 * before its first write and uses it to fill up missing weight.
 */
#include "engine/anim/LegacyAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// statesBuilt stays false, so the copy builds its states on first use. The remembered base values
// are left out too, because the copy must read them from its own objects.
LegacyAnimation::LegacyAnimation(const LegacyAnimation& other)
    : Component(other), clips(other.clips), addedClips(other.addedClips), defaultClip(other.defaultClip),
      playAutomatically(other.playAutomatically), wrapMode(other.wrapMode)
{
}

LegacyAnimation::~LegacyAnimation() = default;

// Runs once; later calls return at the flag. Clips added in code come after the template's, so on
// a shared name the added one wins.
void LegacyAnimation::EnsureStates()
{
    if (statesBuilt) {
        return;
    }
    statesBuilt = true;
    for (const auto& clip : clips) {
        if (clip) {
            AddState(clip->Name(), clip);
        }
    }
    for (const auto& [name, clip] : addedClips) {
        AddState(name, clip);
    }
}

void LegacyAnimation::AddState(const std::string& name, std::shared_ptr<const LegacyAnimationClip> clip)
{
    auto state = std::make_unique<LegacyAnimationState>(name, std::move(clip));
    // A replacement keeps its place in the order but destroys the old state, so pointers to it
    // from GetState or States no longer hold.
    for (auto& existing : states) {
        if (existing->Name() == name) {
            existing = std::move(state);
            return;
        }
    }
    states.push_back(std::move(state));
}

void LegacyAnimation::AddClip(std::shared_ptr<const LegacyAnimationClip> clip, const std::string& name)
{
    if (!clip) {
        throw ArgumentNullException("clip");
    }
    // Must come before the clip is recorded, or a first build would make its state here and the
    // AddState below would make it again.
    EnsureStates();
    addedClips.emplace_back(name, clip);
    AddState(name, std::move(clip));
}

int LegacyAnimation::GetClipCount() const
{
    // This method is const and can't build the states, so until they exist it counts the clips
    // they would come from.
    if (statesBuilt) {
        return static_cast<int>(states.size());
    }
    return static_cast<int>(std::count_if(clips.begin(), clips.end(), [](const auto& c) { return c != nullptr; }) +
                            addedClips.size());
}

LegacyAnimationState* LegacyAnimation::GetState(std::string_view name)
{
    EnsureStates();
    for (auto& s : states) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

std::vector<LegacyAnimationState*> LegacyAnimation::States()
{
    EnsureStates();
    std::vector<LegacyAnimationState*> result;
    for (auto& s : states) {
        result.push_back(s.get());
    }
    return result;
}

// The state's own mode comes first, then the component's; when both say Default the state plays
// Once.
WrapMode LegacyAnimation::EffectiveWrap(const LegacyAnimationState& state) const
{
    if (state.GetWrapMode() != WrapMode::Default) {
        return state.GetWrapMode();
    }
    return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

// Clears the fade as well, so an old fade can't change or stop the state after it is played again.
// Speed is left alone.
void LegacyAnimation::StopState(LegacyAnimationState& state)
{
    state.enabled = false;
    state.weight = 0;
    state.time = 0;
    state.fading = false;
    state.stopWhenFaded = false;
}

bool LegacyAnimation::Play(std::string_view name, PlayMode)
{
    LegacyAnimationState* target = GetState(name);
    if (target == nullptr) {
        return false;
    }
    for (auto& s : states) {
        if (s.get() != target && s->enabled) {
            StopState(*s);
        }
    }
    // The time is not reset: a state already playing goes on from where it is, while a stopped one
    // starts at 0 because StopState put it there. Clearing the fade keeps an earlier CrossFade
    // from stopping it later.
    target->enabled = true;
    target->weight = 1;
    target->fading = false;
    target->stopWhenFaded = false;
    return true;
}

bool LegacyAnimation::Play()
{
    return Play(defaultClip);
}

void LegacyAnimation::CrossFade(std::string_view name, float fadeLength, PlayMode mode)
{
    LegacyAnimationState* target = GetState(name);
    if (target == nullptr) {
        Log::Warning("The animation on \"" + transform().Path() + "\" has no state \"" + std::string(name) +
                     "\" to cross-fade to");
        return;
    }
    // Written as a negation so that NaN also plays at once and never becomes a fade duration.
    if (!(fadeLength > 0)) {
        Play(name, mode);
        return;
    }
    auto fadeTo = [fadeLength](LegacyAnimationState& s, float to, bool stop) {
        s.fading = true;
        // Fades start from the present weight, so a new cross-fade in the middle of another one
        // causes no jump.
        s.fadeFrom = s.weight;
        s.fadeTarget = to;
        s.fadeDuration = fadeLength;
        s.fadeElapsed = 0;
        s.stopWhenFaded = stop;
    };
    if (!target->enabled) {
        target->enabled = true;
        target->weight = 0;
    }
    fadeTo(*target, 1, false);
    for (auto& s : states) {
        if (s.get() == target || !s->enabled) {
            continue;
        }
        // A state without weight has nothing to fade out, so it stops at once.
        if (s->weight <= 0) {
            StopState(*s);
        } else {
            fadeTo(*s, 0, true);
        }
    }
}

void LegacyAnimation::Stop()
{
    EnsureStates();
    for (auto& s : states) {
        StopState(*s);
    }
}

void LegacyAnimation::Stop(std::string_view name)
{
    if (LegacyAnimationState* s = GetState(name)) {
        StopState(*s);
    }
}

bool LegacyAnimation::IsPlaying(std::string_view name)
{
    LegacyAnimationState* s = GetState(name);
    return s != nullptr && s->enabled;
}

bool LegacyAnimation::IsPlaying() const
{
    return std::any_of(states.begin(), states.end(), [](const auto& s) { return s->enabled; });
}

// Ignores whether a state has ended, so sampling never stops one; only Update does.
void LegacyAnimation::Sample()
{
    EnsureStates();
    std::vector<std::pair<LegacyAnimationState*, double>> samples;
    for (auto& s : states) {
        if (s->enabled) {
            bool ended = false;
            samples.emplace_back(
                s.get(), LegacyAnimationState::WrappedTime(s->time, s->Length(), EffectiveWrap(*s), s->speed, ended));
        }
    }
    Apply(samples);
}

void LegacyAnimation::Update()
{
    EnsureStates();
    double dt = Time::DeltaTime();
    std::vector<std::pair<LegacyAnimationState*, double>> samples;
    std::vector<LegacyAnimationState*> ended;
    for (auto& s : states) {
        if (!s->enabled) {
            continue;
        }
        if (s->fading) {
            s->fadeElapsed += dt;
            // A little slack, so that frame times that add up to the fade's length end it.
            if (s->fadeElapsed >= s->fadeDuration - 1e-6) {
                s->weight = s->fadeTarget;
            } else {
                // Linear: a fade from 0 to 1 over 0.3 s has weight 0.5 after 0.15 s.
                s->weight =
                    s->fadeFrom + (s->fadeTarget - s->fadeFrom) * static_cast<float>(s->fadeElapsed / s->fadeDuration);
            }
            if (s->weight == s->fadeTarget) {
                s->fading = false;
                // A state that has faded out stops before it is sampled, so it adds nothing to
                // this frame.
                if (s->stopWhenFaded) {
                    StopState(*s);
                    continue;
                }
            }
        }
        s->time += dt * s->speed;
        bool end = false;
        // The state's own time keeps running unwrapped; only the sample time is folded into the
        // clip.
        double at = LegacyAnimationState::WrappedTime(s->time, s->Length(), EffectiveWrap(*s), s->speed, end);
        samples.emplace_back(s.get(), at);
        if (end) {
            ended.push_back(s.get());
        }
    }
    // Must come before the stops below: StopState sets the weight to 0, and Apply would then skip
    // the last frame.
    Apply(samples);
    // A state that plays once has shown its last frame: it stops there.
    for (LegacyAnimationState* s : ended) {
        StopState(*s);
    }
}

void LegacyAnimation::Apply(const std::vector<std::pair<LegacyAnimationState*, double>>& samples)
{
    struct Sum {
        Transform* target = nullptr;
        float value = 0;
        float weight = 0;
    };
    std::map<std::pair<std::string, AnimatedProperty>, Sum> sums;
    for (const auto& [state, at] : samples) {
        float w = state->weight;
        if (!(w > 0)) {
            continue;
        }
        for (const auto& curve : state->Clip().Curves()) {
            // An empty path means this component's own object. Curves whose child is not found are
            // skipped.
            Transform* target = curve.path.empty() ? &transform() : transform().Find(curve.path);
            if (target == nullptr) {
                continue;
            }
            Sum& sum = sums[{curve.path, curve.property}];
            sum.target = target;
            sum.value += w * curve.curve.Evaluate(at);
            sum.weight += w;
        }
    }
    for (const auto& [key, sum] : sums) {
        // Reads the base value only when the key is new, before the first write below, so it is
        // not a value this component wrote.
        auto base = baseValues.try_emplace(key, 0.0f);
        if (base.second) {
            base.first->second = LegacyAnimationClip::Read(*sum.target, key.second);
        }
        // Weights of 1 or more are averaged: 10 at weight 1 and 4 at weight 0.5 give 12 / 1.5 = 8.
        // Below 1 the base fills the rest: 8 at weight 0.25 over a base of 4 gives 2 + 0.75 * 4 =
        // 5.
        float value =
            sum.weight >= 1 - 1e-6f ? sum.value / sum.weight : sum.value + (1 - sum.weight) * base.first->second;
        LegacyAnimationClip::Write(*sum.target, key.second, value);
    }
}

void LegacyAnimation::Awake()
{
    EnsureStates();
}

void LegacyAnimation::OnEnable()
{
    EnsureStates();
    // A state that is already playing is kept, so enabling the component again does not replace it
    // with the default clip.
    if (playAutomatically && !defaultClip.empty() && !IsPlaying()) {
        Play(defaultClip);
    }
}

void LegacyAnimation::RegisterType()
{
    ComponentType<LegacyAnimation>("LegacyAnimation")
        .Field("clips", &LegacyAnimation::clips)
        .Field("clip", &LegacyAnimation::defaultClip)
        .Field("playAutomatically", &LegacyAnimation::playAutomatically)
        .Field("wrapMode", &LegacyAnimation::wrapMode);
}

} // namespace Engine
