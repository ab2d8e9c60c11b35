#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/async/WaitNode.h"

#include <cstddef>
#include <exception>
#include <functional>

namespace Engine {

namespace Detail {

// A delay's node: resumes at the first Tasks phase whose game time reaches `due`.
class DelayNode : public WaitNode {
public:
    double due = 0;
    bool unscaled = false;
};

// A wait-until's node: its predicate is polled once per frame in the Tasks phase.
class PollNode : public WaitNode {
public:
    std::function<bool()>* predicate = nullptr;
    std::exception_ptr* error = nullptr;
};

// True while TaskScheduler::CancelAll runs: every resumption becomes a cancellation.
bool IsCancellingAll();

} // namespace Detail

// The main thread's queues of waiting tasks, run by the frame loop: posted main-thread work, then next-frame
// waits, delays and wait-until polls in the Tasks phase (before any other Tasks callback), end-of-frame waits
// in the EndOfFrame phase. Every wait resumes at the earliest in the frame after the one it started in
// (end-of-frame waits: at the end of the frame they started in). Each Tasks phase also sweeps tasks whose
// owner has ended, wherever they wait. Queued in arrival order; main thread only.
class TaskScheduler {
public:
    static TaskScheduler& Main();

    // Tasks suspended on the main thread's queues, including those awaiting another task.
    std::size_t WaitingCount() const;
    // Ends every waiting task without resuming it (shutdown; tests that must start clean). Waits for the
    // thread pool to go idle first, then runs posted work, so hand-overs in flight end too.
    void CancelAll();

    // Used by the awaiters (main thread).
    void QueueNextFrame(Detail::WaitNode& node);
    void QueueEndOfFrame(Detail::WaitNode& node);
    void QueueDelay(Detail::DelayNode& node);
    void QueuePoll(Detail::PollNode& node);
    void Watch(Detail::WaitNode& node);

    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

private:
    TaskScheduler();
    void RunTasksPhase();
    void RunEndOfFrame();
    void Stamp(Detail::WaitNode& node);

    Detail::WaitList nextFrame;
    Detail::WaitList endOfFrame;
    Detail::WaitList delays;
    Detail::WaitList polls;
    Detail::WaitList watched;
    FrameLoop::Registration tasksRegistration;
    FrameLoop::Registration endOfFrameRegistration;
};

namespace Detail {
// Creates the scheduler (and its frame-loop registrations) on the main thread; the frame loop calls it.
void EnsureTaskScheduler();
} // namespace Detail

} // namespace Engine
