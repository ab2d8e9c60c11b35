#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>

namespace Engine {

// A handle on a running tween, as the factories in Tweens.h return it. The settings read like a
// sentence and return the handle, so they chain:
//
//     Tweens::LocalMoveY(button, 0, 0.2f).SetEase(Ease::OutQuad).OnComplete([this] { ... });
//
// Settings take effect when the tween starts (after its delay); set them when the tween is made.
// Copies share the tween. A default-made handle, or one whose tween is over, ignores every call.
// `co_await tween` resumes the awaiting task when the tween ends, whether it completed, was killed
// or lost its target (IsComplete() tells which); a task bound to the dead target is not resumed at all.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // A curve of its own: progress in [0, 1] to eased progress (the ends are pinned to 0 and 1).
    Tween& SetEase(std::function<float(float)> curve);
    // Seconds to wait before the tween starts; it takes its start value then.
    Tween& SetDelay(double seconds);
    // `loops` passes in all (-1: endless; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is added to the start value instead of being the end itself.
    Tween& SetRelative(bool relative = true);
    // True: runs on unscaled real time, whatever the time scale.
    Tween& SetUpdate(bool unscaledTime);
    // The tween also ends, without further callbacks, when `owner` ends.
    Tween& SetLink(LifetimeToken owner);
    Tween& SetLink(const Object& owner) { return SetLink(owner.Token()); }
    // After every update of the value. Setting a callback again replaces it.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, when the last loop ends (or Kill(true)).
    Tween& OnComplete(std::function<void()> callback);
    // Once, when the tween ends by completing or by Kill, but not when its target or owner died.
    Tween& OnKill(std::function<void()> callback);
    Tween& Pause();
    Tween& Play();

    // Ends the tween; with `complete` it first jumps to its end value (OnUpdate, OnComplete).
    void Kill(bool complete = false);

    bool IsValid() const { return static_cast<bool>(core); }
    // Not yet ended (it may be paused or waiting out its delay); false once its target died.
    bool IsActive() const { return core && !core->killed && core->LinksAlive(); }
    bool IsPlaying() const { return core && !core->killed && core->playing; }
    bool IsComplete() const { return core && core->completed; }
    double Duration() const { return core ? core->duration : 0; }
    // Seconds into the current loop.
    double Elapsed() const { return core ? core->position : 0; }
    int CompletedLoops() const;

    // A task that ends with the tween (at once for an empty or ended handle).
    Task<void> AwaitCompletion() const;
    auto GetAwaiter() const { return AwaitCompletion().GetAwaiter(); }

    bool operator==(const Tween& other) const { return core == other.core; }

private:
    std::shared_ptr<Detail::TweenCore> core;
};

} // namespace Engine
