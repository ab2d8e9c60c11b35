#pragma once

#include "engine/anim/LegacyAnimationClip.h"
#include "engine/anim/LegacyAnimationState.h"
#include "engine/anim/WrapMode.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Which other states Play and CrossFade stop. The component has one layer, so both stop every other state.
enum class PlayMode { StopSameLayer, StopAll };

// The legacy animation component: named states, one per clip, played, stopped and cross-faded by
// name. Every frame (scaled game time) it moves the enabled states on by their speed, applies their
// wrap modes (a state that plays Once shows its last frame, then stops), fades the weights of a
// cross-fade, and blends the enabled states into the properties their clips animate: by weight,
// the rest (while weights add up to less than 1) from the value the property had before this
// component first animated it. Properties keep their last values when nothing plays.
//
// Template fields: "clips" (inline clips, see LegacyAnimationClip), "clip" (the default clip's
// name), "playAutomatically" (plays the default clip when enabled), "wrapMode" (for states whose
// clip says Default). Main thread only.
class LegacyAnimation : public Component {
public:
    LegacyAnimation() = default;
    // A copy has the same clips and settings, and fresh states.
    LegacyAnimation(const LegacyAnimation& other);
    ~LegacyAnimation() override;

    // Adds a state `name` for `clip` (replacing a state of that name).
    void AddClip(std::shared_ptr<const LegacyAnimationClip> clip, const std::string& name);
    int GetClipCount() const;
    // The state of that name, or null.
    LegacyAnimationState* GetState(std::string_view name);
    // Every state, in the order the clips were added.
    std::vector<LegacyAnimationState*> States();

    const std::string& DefaultClip() const { return defaultClip; }
    void SetDefaultClip(std::string name) { defaultClip = std::move(name); }
    bool PlayAutomatically() const { return playAutomatically; }
    void SetPlayAutomatically(bool value) { playAutomatically = value; }
    WrapMode GetWrapMode() const { return wrapMode; }
    void SetWrapMode(WrapMode value) { wrapMode = value; }

    // Plays the state at full weight from its current time, stopping the others; false when there
    // is no such state. Play() plays the default clip.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool Play();
    // Fades the state in to full weight over `fadeLength` seconds (from weight 0 when it was not
    // playing) while the others fade out and stop; 0 seconds or less plays it at once.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Stops every state (or one): it is disabled, its weight and time go back to 0.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool IsPlaying() const;

    // Applies the states at their current times, without moving them on.
    void Sample();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void RegisterType();

private:
    void EnsureStates();
    // A state for the clip (replacing one of the same name).
    void AddState(const std::string& name, std::shared_ptr<const LegacyAnimationClip> clip);
    void StopState(LegacyAnimationState& state);
    WrapMode EffectiveWrap(const LegacyAnimationState& state) const;
    // Blends the given states (with their sample times) into the animated properties.
    void Apply(const std::vector<std::pair<LegacyAnimationState*, double>>& samples);

    std::vector<std::shared_ptr<LegacyAnimationClip>> clips;
    // Clips added in code, under their state names (copies keep them too).
    std::vector<std::pair<std::string, std::shared_ptr<const LegacyAnimationClip>>> addedClips;
    std::string defaultClip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    bool statesBuilt = false;
    std::vector<std::unique_ptr<LegacyAnimationState>> states;
    // The value each animated property had before it was first animated, by child path and property.
    std::map<std::pair<std::string, AnimatedProperty>, float> baseValues;
};

} // namespace Engine
