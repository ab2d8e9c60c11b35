/*
 * Keeps suspended coroutines in intrusive lists and resumes or cancels them from two frame-loop
 * callbacks. Queuing a node stamps it with the current frame index; a later Tasks phase compares
 * the stamp with its own index, moves due nodes to a local list and resumes them from there. Tasks
 * awaiting another task are only swept for cancellation here, since the awaited state's
 * continuation resumes them. CancelAll drains the same lists at once.
 */
#include "engine/async/TaskScheduler.h"

#include "engine/async/MainThread.h"
#include "engine/async/Task.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Time.h"

#include <atomic>
#include <limits>

namespace Engine {

namespace {
std::atomic<bool> cancellingAll{false};

// A delay never resumes more than this early: frame times are sums of float deltas.
constexpr double TimeTolerance = 1e-6;

double Now(bool unscaled)
{
    return unscaled ? Time::UnscaledTime() : Time::GameTime();
}
} // namespace

bool Detail::IsCancellingAll()
{
    return cancellingAll.load(std::memory_order_acquire);
}

void Detail::EnsureTaskScheduler()
{
    TaskScheduler::Main();
}

TaskScheduler& TaskScheduler::Main()
{
    static TaskScheduler scheduler;
    return scheduler;
}

TaskScheduler::TaskScheduler()
{
    constexpr int first = std::numeric_limits<int>::min();
    tasksRegistration = FrameLoop::Main().Add(
        FramePhase::Tasks, [this] { RunTasksPhase(); }, first);
    endOfFrameRegistration = FrameLoop::Main().Add(
        FramePhase::EndOfFrame, [this] { RunEndOfFrame(); }, first);
}

// The stamp keeps a wait from ending in the Tasks phase of the frame it began in: a node queued in
// frame 7 fails `7 < 7` and passes `7 < 8`.
void TaskScheduler::Stamp(Detail::WaitNode& node)
{
    node.frame = FrameLoop::Main().FrameIndex();
}

void TaskScheduler::QueueNextFrame(Detail::WaitNode& node)
{
    Stamp(node);
    nextFrame.PushBack(node);
}

void TaskScheduler::QueueEndOfFrame(Detail::WaitNode& node)
{
    Stamp(node);
    endOfFrame.PushBack(node);
}

void TaskScheduler::QueueDelay(Detail::DelayNode& node)
{
    Stamp(node);
    delays.PushBack(node);
}

void TaskScheduler::QueuePoll(Detail::PollNode& node)
{
    Stamp(node);
    polls.PushBack(node);
}

void TaskScheduler::Watch(Detail::WaitNode& node)
{
    Stamp(node);
    watched.PushBack(node);
}

std::size_t TaskScheduler::WaitingCount() const
{
    return nextFrame.Size() + endOfFrame.Size() + delays.Size() + polls.Size() + watched.Size();
}

// Each queue is first split into a local "ready" list without running any task code; resuming can then
// add, cancel and destroy waiting tasks freely (their nodes unlink themselves from whichever list).
void TaskScheduler::RunTasksPhase()
{
    const uint64_t frame = FrameLoop::Main().FrameIndex();
    // Runs before the queues, so outcomes posted by workers are published first; a next-frame wait
    // queued by this work carries the current stamp and stays.
    MainThread::RunPosted();

    Detail::WaitList ready;
    // Nodes are appended with rising stamps, so the first one from this frame ends the scan.
    for (Detail::WaitNode* n = nextFrame.First(); n != nullptr && n->frame < frame; n = nextFrame.First()) {
        ready.PushBack(*n);
    }
    while (Detail::WaitNode* n = ready.PopFront()) {
        n->promise->ResumeOrCancel();
    }

    for (Detail::WaitNode* n = delays.First(); n != nullptr;) {
        // Taken before PushBack, which relinks the node into `ready` and would lead After() there.
        Detail::WaitNode* next = delays.After(n);
        auto* delay = static_cast<Detail::DelayNode*>(n);
        // Cancellation ignores both stamp and due time. Otherwise, with `due` at 2.0, a clock at
        // 1.9999995 already counts as reached, while 1.999998 waits for another frame.
        if (n->promise->ShouldCancel() || (n->frame < frame && Now(delay->unscaled) + TimeTolerance >= delay->due)) {
            ready.PushBack(*n);
        }
        n = next;
    }
    while (Detail::WaitNode* n = ready.PopFront()) {
        n->promise->ResumeOrCancel();
    }

    for (Detail::WaitNode* n = polls.First(); n != nullptr;) {
        Detail::WaitNode* next = polls.After(n);
        if (n->frame < frame || n->promise->ShouldCancel()) {
            ready.PushBack(*n);
        }
        n = next;
    }
    while (Detail::WaitNode* n = ready.PopFront()) {
        auto* poll = static_cast<Detail::PollNode*>(n);
        if (n->promise->ShouldCancel()) {
            // The predicate may read the ended owner: never call it.
            n->promise->CancelFrame();
            continue;
        }
        bool done;
        // A throwing predicate ends the wait with its error stored. If it escaped, `ready` would
        // be destroyed and unlink the nodes still in it, leaving those tasks in no queue.
        try {
            done = (*poll->predicate)();
        } catch (...) {
            *poll->error = std::current_exception();
            done = true;
        }
        if (done) {
            n->promise->ResumeOrCancel();
        } else {
            polls.PushBack(*n);
        }
    }

    // Tasks awaiting another task's outcome: sweep those whose owner has ended.
    for (Detail::WaitNode* n = watched.First(); n != nullptr;) {
        Detail::WaitNode* next = watched.After(n);
        if (n->promise->ShouldCancel()) {
            ready.PushBack(*n);
        }
        n = next;
    }
    while (Detail::WaitNode* n = ready.PopFront()) {
        // When the continuation is already taken, the outcome is on its way and the resumption cancels.
        if (n->state->RemoveContinuation(n->promise)) {
            n->promise->CancelFrame();
        }
    }
}

void TaskScheduler::RunEndOfFrame()
{
    Detail::WaitList ready;
    // Emptying the queue first leaves a task that waits for end of frame again to the next pass;
    // popping the live queue would keep resuming it in this one.
    while (Detail::WaitNode* n = endOfFrame.PopFront()) {
        ready.PushBack(*n);
    }
    while (Detail::WaitNode* n = ready.PopFront()) {
        n->promise->ResumeOrCancel();
    }
}

void TaskScheduler::CancelAll()
{
    // A job from ThreadPool::Run posts its outcome before it returns, so an idle pool means the
    // first RunPosted below can find it.
    ThreadPool::Main().WaitIdle();
    cancellingAll.store(true, std::memory_order_release);
    bool progress = true;
    // Posted work and cancellations may queue more, so only a round that finds nothing ends the
    // loop.
    while (progress) {
        progress = MainThread::RunPosted() > 0;
        for (Detail::WaitList* list : {&nextFrame, &endOfFrame, &delays, &polls}) {
            while (Detail::WaitNode* n = list->PopFront()) {
                n->promise->CancelFrame();
                progress = true;
            }
        }
        while (Detail::WaitNode* n = watched.PopFront()) {
            if (n->state->RemoveContinuation(n->promise)) {
                n->promise->CancelFrame();
            }
            progress = true;
        }
    }
    cancellingAll.store(false, std::memory_order_release);
}

} // namespace Engine
