#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <string>

namespace Utils {

// Plays a skeletal animation by name on track 0 and ignores a request for the animation it started last, so
// asking every frame for the animation already playing does not restart it (the loop flag is not compared).
// Template field: "skeletonAnimation" (a reference to the SkeletonAnimation it drives). Main thread only.
class AnimHelper : public Engine::Component {
public:
    AnimHelper() = default;
    AnimHelper(const AnimHelper& other) : Engine::Component(other), skeletonAnimation(other.skeletonAnimation) {}

    Engine::SkeletonAnimation* SkeletonAnimation() const { return skeletonAnimation.Get(); }
    void SetSkeletonAnimation(Engine::SkeletonAnimation* animation) { skeletonAnimation = animation; }

    // Sets `animID` on track 0 with the loop flag, unless it equals the animation last started here. The
    // skeletal animation's own errors (an unknown name) leave it as it was and come out of the call.
    void ShowAnim(const std::string& animID, bool isLoop);
    // Clears the skeletal animation's tracks; the next ShowAnim plays whatever it names (but the empty name).
    void ResetState();

    // The animation last started here: none before the first ShowAnim, empty after ResetState.
    const std::optional<std::string>& LastID() const { return lastID; }

    static void RegisterType();

private:
    Engine::Handle<Engine::SkeletonAnimation> skeletonAnimation;
    std::optional<std::string> lastID;
};

} // namespace Utils
