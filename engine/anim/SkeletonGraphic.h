#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/ui/UIImage.h"

#include <memory>
#include <string>

namespace Engine {

// A skeletal animation drawn by the UI, inside a view (a character on a popup): the image of its element shows
// the current frame of the skeleton's animation, fitted into the rectangle with its aspect kept, in hierarchy
// order like any graphic and faded with its canvas groups. It moves its AnimationState on by scaled game time
// every frame while enabled. It never takes the pointer unless raycastTarget is set. Template type
// "SkeletonGraphic"; fields as the image's ("color", "raycastTarget") and as SkeletonAnimation's: "skeletonData"
// (an id for SkeletonDataResolver), "initialSkinName", "animationName" and "loop" (what plays after each
// Initialize; nothing when empty), "timeScale".
class SkeletonGraphic : public UIImage {
public:
    SkeletonGraphic();
    // A copy has the same data and settings and a fresh state.
    SkeletonGraphic(const SkeletonGraphic& other);
    ~SkeletonGraphic() override;

    const std::shared_ptr<SkeletonData>& SkeletonDataAsset() const { return skeletonData; }
    // Takes effect at the next Initialize.
    void SetSkeletonDataAsset(std::shared_ptr<SkeletonData> data) { skeletonData = std::move(data); }
    const std::string& AnimationName() const { return animationName; }
    void SetAnimationName(std::string name) { animationName = std::move(name); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value; }

    // Builds the skeleton again from its data: every track cleared, the initial skin put on, then the starting
    // animation (animationName, loop) set when there is one, its first frame shown. Without data nothing is
    // drawn.
    void Initialize(bool overwrite = true);
    bool IsValid() const { return state != nullptr; }
    // The state (initialized on first use).
    AnimationState& State();
    // Sets an animation on a track and shows its first frame at once (see AnimationState).
    TrackEntry& SetAnimation(int trackIndex, const std::string& name, bool loop);
    const std::string& Skin() const { return skin; }

    void Awake() override;
    void Update() override;
    void Draw(UIDrawContext& context) override;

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
};

} // namespace Engine
