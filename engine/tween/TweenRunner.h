#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace Engine {

// Runs every tween once per frame in FramePhase::Tweens, on game time or unscaled time as each
// tween asks. A tween made before that phase of a frame takes part in the same frame; one made
// while tweens run (in a callback) from the next frame. Main thread only.
class TweenRunner {
public:
    static TweenRunner& Main();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void Add(std::shared_ptr<Detail::TweenCore> tween);
    // One pass over the tweens (the frame loop calls it).
    void Step();
    // Kills the tweens of that target (the object a factory was given); returns how many.
    int Kill(ObjectId target, bool complete = false);
    int KillAll(bool complete = false);
    // Tweens that have not ended yet.
    int ActiveCount() const;

private:
    TweenRunner();

    std::vector<std::shared_ptr<Detail::TweenCore>> tweens;
    std::vector<std::shared_ptr<Detail::TweenCore>> added;
    bool stepping = false;
    FrameLoop::Registration registration;
};

} // namespace Engine
