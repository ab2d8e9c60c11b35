/*
 * Forwards calls on a handle to the TweenCore it shares with its copies and the runner, so a
 * setting written here counts from the core's next frame. On an empty handle the calls do nothing,
 * yet the setters still return the handle so that a chain goes on. Delay and the relative flag are
 * accepted only before the start, since Advance and Startup have used them by then.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

namespace Engine {

Tween& Tween::SetEase(Ease ease)
{
    if (core) {
        core->ease = ease;
        // Eased looks at the custom curve first, so one left over from an earlier call would hide
        // the named ease.
        core->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve)
{
    if (core) {
        core->customEase = std::move(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds)
{
    if (core && !core->started) {
        core->delay = std::max(0.0, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (core) {
        // Any negative count becomes -1: -5 gives -1, 0 gives 1, 3 stays 3.
        core->loops = loops < 0 ? -1 : std::max(1, loops);
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (core && !core->started) {
        core->relative = relative;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime)
{
    if (core) {
        core->unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetLink(LifetimeToken owner)
{
    if (core && owner.IsOwned()) {
        // Links add up over calls; the first one to end takes the tween with it.
        core->links.push_back(std::move(owner));
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (core) {
        core->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (core) {
        core->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback)
{
    if (core) {
        core->onKill = std::move(callback);
    }
    return *this;
}

Tween& Tween::Pause()
{
    if (core && !core->killed) {
        core->playing = false;
    }
    return *this;
}

Tween& Tween::Play()
{
    if (core && !core->killed) {
        core->playing = true;
    }
    return *this;
}

void Tween::Kill(bool complete)
{
    if (core) {
        // Held here too: a callback that drops the last other handle must not free the tween mid-call.
        auto keep = core;
        keep->Kill(complete);
    }
}

int Tween::CompletedLoops() const
{
    if (!core) {
        return 0;
    }
    // The core counts in 64 bits, so a long endless tween is capped here instead of wrapping.
    return static_cast<int>(std::min<int64_t>(core->completedLoops, std::numeric_limits<int>::max()));
}

Task<void> Tween::AwaitCompletion() const
{
    if (!core) {
        return CompletedTask();
    }
    return core->Completion();
}

} // namespace Engine
