#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <string>

namespace Engine {

class SpriteRenderer;

// A skeletal animation on an object, drawn as sprite frames through the SpriteRenderer on the same
// object (added at wake-up when there is none). It moves its AnimationState on by scaled game time
// every frame and shows the current frame. Template fields: "skeletonData" (an id for
// SkeletonDataResolver), "initialSkinName" (the data's default skin unless set), "animationName"
// and "loop" (what plays after each Initialize; nothing when empty), "timeScale".
class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    // A copy has the same data and settings and a fresh state.
    SkeletonAnimation(const SkeletonAnimation& other);
    ~SkeletonAnimation() override;

    const std::shared_ptr<SkeletonData>& SkeletonDataAsset() const { return skeletonData; }
    // Takes effect at the next Initialize.
    void SetSkeletonDataAsset(std::shared_ptr<SkeletonData> data) { skeletonData = std::move(data); }
    const std::string& InitialSkinName() const { return initialSkinName; }
    void SetInitialSkinName(std::string skin) { initialSkinName = std::move(skin); }
    const std::string& AnimationName() const { return animationName; }
    void SetAnimationName(std::string name) { animationName = std::move(name); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value; }

    // Builds the skeleton again from its data: every track cleared, the initial skin put on, then
    // the starting animation (animationName, loop) set when there is one. Without data the state
    // is empty and nothing is shown.
    void Initialize(bool overwrite = true);
    bool IsValid() const { return state != nullptr; }
    // The state (initialized on first use).
    AnimationState& State();
    // Sets an animation on a track and shows its first frame at once (see AnimationState).
    TrackEntry& SetAnimation(int trackIndex, const std::string& name, bool loop);
    void ClearTracks();

    const std::string& Skin() const { return skin; }
    // ArgumentException for a skin the data does not have.
    void SetSkin(const std::string& name);

    void Awake() override;
    void Update() override;

    static void RegisterType();

private:
    void ApplyFrame();

    std::shared_ptr<SkeletonData> skeletonData;
    std::string initialSkinName;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;

    std::unique_ptr<AnimationState> state;
    std::string skin;
    Handle<SpriteRenderer> renderer;
};

} // namespace Engine
