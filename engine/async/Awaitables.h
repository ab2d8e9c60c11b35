#pragma once

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"

#include <exception>
#include <functional>

// The waits a task can await. All of them resume on the main thread from the frame loop (Tasks phase, or
// EndOfFrame for EndOfFrame()), at the earliest in the frame after the one they started in, and only when
// the task's owner is still alive. Await them from the main thread (SwitchToMainThread() first on a worker).
//
//     co_await NextFrame();
//     co_await Delay(0.25);                        // 0.25 s of game time
//     co_await Delay(1.0, DelayType::Unscaled);    // real seconds, whatever the time scale
//     co_await WaitUntil([this] { return view->IsReadyToUse(); });

namespace Engine {

// Which clock a delay counts: game time (follows Time::TimeScale) or unscaled real time.
enum class DelayType { Scaled, Unscaled };

class NextFrameAwaiter {
public:
    bool await_ready() const { return false; }
    bool Suspend(Detail::TaskPromiseBase& promise);
    void await_resume() const {}

private:
    Detail::WaitNode node;
};

class EndOfFrameAwaiter {
public:
    bool await_ready() const { return false; }
    bool Suspend(Detail::TaskPromiseBase& promise);
    void await_resume() const {}

private:
    Detail::WaitNode node;
};

class DelayAwaiter {
public:
    DelayAwaiter(double seconds, DelayType type);
    bool await_ready() const { return false; }
    bool Suspend(Detail::TaskPromiseBase& promise);
    void await_resume() const {}

private:
    Detail::DelayNode node;
    double seconds;
    DelayType type;
};

class WaitUntilAwaiter {
public:
    explicit WaitUntilAwaiter(std::function<bool()> predicate);
    // A predicate already true goes on at once, without waiting for a frame.
    bool await_ready() { return predicate(); }
    bool Suspend(Detail::TaskPromiseBase& promise);
    void await_resume();

private:
    std::function<bool()> predicate;
    Detail::PollNode node;
    std::exception_ptr error;
};

class SwitchToMainThreadAwaiter {
public:
    bool await_ready() const { return false; }
    bool Suspend(Detail::TaskPromiseBase& promise);
    void await_resume() const {}

private:
    Detail::WaitNode node;
};

class SwitchToThreadPoolAwaiter {
public:
    bool await_ready() const { return false; }
    bool Suspend(Detail::TaskPromiseBase& promise);
    void await_resume() const {}
};

// Resumes in the next frame's Tasks phase (never in the frame it was awaited in).
[[nodiscard]] NextFrameAwaiter NextFrame();
// Resumes in the EndOfFrame phase of the current frame (of the next one when awaited there or between frames).
[[nodiscard]] EndOfFrameAwaiter EndOfFrame();
// Resumes in the first frame whose game time (or unscaled time) is at least the current frame's plus
// `seconds`; at the earliest in the next frame. `seconds` must be at least 0 (infinity waits forever).
[[nodiscard]] DelayAwaiter Delay(double seconds, DelayType type = DelayType::Scaled);
// Goes on at once when `predicate` is true, else polls it once per frame in the Tasks phase and resumes in
// the first frame it is true. An exception from the predicate is thrown into the task.
[[nodiscard]] WaitUntilAwaiter WaitUntil(std::function<bool()> predicate);
// From a worker: continues on the main thread in the next Tasks phase. On the main thread: in the next frame.
[[nodiscard]] SwitchToMainThreadAwaiter SwitchToMainThread();
// Continues on a worker of the thread pool. Lifetime tokens are checked again on the way back.
[[nodiscard]] SwitchToThreadPoolAwaiter SwitchToThreadPool();

} // namespace Engine
