/*
 * Hands a suspended task to whatever will resume it: the frame scheduler's queues, a main-thread
 * post or the thread pool. Scheduler waits queue a node held in the awaiter itself, which must
 * stay alive until the task resumes; co_await keeps it in the coroutine frame for that long.
 */
#include "engine/async/Awaitables.h"

#include "engine/async/MainThread.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
void RequireMainThread(const char* what)
{
    if (!Detail::IsMainThread()) {
        throw InvalidOperationException(std::string(what) +
                                        " can only be awaited on the main thread; await SwitchToMainThread() first.");
    }
}
} // namespace

bool NextFrameAwaiter::Suspend(Detail::TaskPromiseBase& promise)
{
    RequireMainThread("NextFrame");
    node.promise = &promise;
    TaskScheduler::Main().QueueNextFrame(node);
    return true;
}

bool EndOfFrameAwaiter::Suspend(Detail::TaskPromiseBase& promise)
{
    RequireMainThread("EndOfFrame");
    node.promise = &promise;
    TaskScheduler::Main().QueueEndOfFrame(node);
    return true;
}

DelayAwaiter::DelayAwaiter(double seconds, DelayType type) : seconds(seconds), type(type)
{
    // NaN needs its own test because it compares false with everything. Infinity passes and gives
    // a due time no clock reaches.
    if (std::isnan(seconds) || seconds < 0) {
        throw ArgumentOutOfRangeException("seconds", "A delay must be at least 0 seconds.");
    }
}

bool DelayAwaiter::Suspend(Detail::TaskPromiseBase& promise)
{
    RequireMainThread("Delay");
    node.promise = &promise;
    node.unscaled = type == DelayType::Unscaled;
    // The clock is read on suspension, not when the awaiter is made: 0.25 awaited at 10.0 is due
    // at 10.25.
    node.due = (node.unscaled ? Time::UnscaledTime() : Time::GameTime()) + seconds;
    TaskScheduler::Main().QueueDelay(node);
    return true;
}

WaitUntilAwaiter::WaitUntilAwaiter(std::function<bool()> predicate) : predicate(std::move(predicate))
{
    // An empty function would otherwise throw only later, when await_ready calls it.
    if (!this->predicate) {
        throw ArgumentNullException("predicate");
    }
}

bool WaitUntilAwaiter::Suspend(Detail::TaskPromiseBase& promise)
{
    RequireMainThread("WaitUntil");
    node.promise = &promise;
    node.predicate = &predicate;
    // A predicate's exception is stored through this pointer and rethrown in await_resume, inside
    // the waiting task.
    node.error = &error;
    TaskScheduler::Main().QueuePoll(node);
    return true;
}

void WaitUntilAwaiter::await_resume()
{
    if (error) {
        std::rethrow_exception(error);
    }
}

bool SwitchToMainThreadAwaiter::Suspend(Detail::TaskPromiseBase& promise)
{
    if (Detail::IsMainThread()) {
        node.promise = &promise;
        TaskScheduler::Main().QueueNextFrame(node);
    } else {
        Detail::TaskPromiseBase* p = &promise;
        MainThread::Post([p] { p->ResumeOrCancel(); });
    }
    return true;
}

bool SwitchToThreadPoolAwaiter::Suspend(Detail::TaskPromiseBase& promise)
{
    Detail::TaskPromiseBase* p = &promise;
    // The task may already be running on a worker before Suspend returns, so nothing after this
    // call may touch the promise or the awaiter.
    ThreadPool::Main().Enqueue([p] { p->handle.resume(); });
    return true;
}

NextFrameAwaiter NextFrame()
{
    return {};
}
EndOfFrameAwaiter EndOfFrame()
{
    return {};
}
DelayAwaiter Delay(double seconds, DelayType type)
{
    return DelayAwaiter(seconds, type);
}
WaitUntilAwaiter WaitUntil(std::function<bool()> predicate)
{
    return WaitUntilAwaiter(std::move(predicate));
}
SwitchToMainThreadAwaiter SwitchToMainThread()
{
    return {};
}
SwitchToThreadPoolAwaiter SwitchToThreadPool()
{
    return {};
}

} // namespace Engine
