#pragma once

#include "engine/core/ScopedRegistration.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Engine {

// The phases of one frame, in the order they run. FixedUpdate and Physics run
// once per fixed step (0.02 s of scaled time), zero or more times a frame.
enum class FramePhase {
    Input,       // poll devices, scripted input
    FixedUpdate, // per-physics-step callbacks
    Physics,     // physics step, then its buffered contact callbacks
    Update,      // per-frame callbacks
    Tasks,       // resumption of awaiting tasks (next frame, delays, wait-until, main-thread hops)
    Tweens,
    LateUpdate,
    Render,
    EndOfFrame,  // end-of-frame awaiters, deferred destruction
    Count
};

// The main thread's frame loop. Engine modules register what they do in a phase;
// the window's loop or a test steps it. Callbacks added while a phase runs take
// part from that phase's next run; callbacks removed while it runs are skipped.
class FrameLoop {
public:
    using Callback = std::function<void()>;

    // Removes its callback when destroyed (or on Reset()).
    using Registration = ScopedRegistration;

    // The process's loop. Its main thread is the thread that first called Main().
    static FrameLoop& Main();
    ~FrameLoop();

    // `order` sorts callbacks inside a phase (lower first; equal orders keep insertion order).
    [[nodiscard]] Registration Add(FramePhase phase, Callback callback, int order = 0);

    // Runs one frame that lasted `unscaledDelta` real seconds.
    void Step(double unscaledDelta);
    // Runs `frames` frames of `unscaledDelta` each (headless runs and tests).
    void RunFrames(int frames, double unscaledDelta = 1.0 / 60.0);
    // Runs frames of `unscaledDelta` until `done()` is true or `maxFrames` ran; true when done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000, double unscaledDelta = 1.0 / 60.0);

    int FixedStepsLastFrame() const { return fixedStepsLastFrame; }
    // Frames begun by Step since the process started (never reset; waits compare against it).
    uint64_t FrameIndex() const { return frameIndex; }
    // Forgets the fixed-step remainder (tests that start again from frame 0 with Time::Reset()).
    void Reset();
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }
    std::thread::id MainThreadId() const { return mainThread; }
    // Frames per second the window's loop aims for.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps > 0 ? fps : 60; }

    // The phase that is running, or Count outside Step().
    FramePhase CurrentPhase() const { return currentPhase; }

private:
    FrameLoop();
    struct Entry {
        uint64_t id;
        int order;
        Callback callback;
    };
    void RunPhase(FramePhase phase);
    void Remove(FramePhase phase, uint64_t id);

    std::vector<Entry> phases[static_cast<int>(FramePhase::Count)];
    int running[static_cast<int>(FramePhase::Count)] = {};
    bool dirty[static_cast<int>(FramePhase::Count)] = {};
    uint64_t nextId = 1;
    double fixedAccumulator = 0;
    int fixedStepsLastFrame = 0;
    uint64_t frameIndex = 0;
    int targetFrameRate = 60;
    FramePhase currentPhase = FramePhase::Count;
    std::thread::id mainThread;
};

} // namespace Engine
