/*
 * Carries a task from its first step to its published outcome. A waiting task leaves a
 * continuation on the state it awaits; whoever completes that state claims it, then Publish takes
 * the continuations out and resumes or cancels each. A frame is freed before its own outcome is
 * published, so its locals are gone when awaiters run. Cancellation destroys frames instead of
 * resuming them, and thread-local records of the running task and the task being canceled link
 * children to their creator.
 */
#include "engine/async/Task.h"

#include "engine/async/FrameLoop.h"
#include "engine/async/MainThread.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
std::atomic<std::size_t> liveFrames{0};
std::atomic<uint64_t> nextTaskId{1};
// Top of a per-thread stack linked through `outer`: when A calls B, B becomes current, and leaving
// B restores A.
thread_local Detail::TaskPromiseBase* currentTask = nullptr;
// The task whose frame is being destroyed by a cancellation on this thread, 0 for none.
thread_local uint64_t cancelingTaskId = 0;
// -1 unknown, else whether this thread is the frame loop's.
thread_local int onMainThread = -1;

// An exception_ptr cannot be inspected directly, so it is rethrown to learn its type; derived
// exception types match too.
bool IsCancellation(const std::exception_ptr& e)
{
    if (!e) {
        return false;
    }
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

std::size_t LiveTaskFrameCount()
{
    return liveFrames.load(std::memory_order_relaxed);
}

Task<void> CompletedTask()
{
    auto s = std::make_shared<Detail::TaskState<void>>(true);
    s->TrySetResult();
    return Task<void>::FromState(std::move(s));
}

namespace Detail {

TaskPromiseBase* CurrentTask()
{
    return currentTask;
}

void EnterTask(TaskPromiseBase& promise)
{
    promise.outer = currentTask;
    currentTask = &promise;
}

void LeaveTask(TaskPromiseBase& promise)
{
    currentTask = promise.outer;
    promise.outer = nullptr;
}

bool IsMainThread()
{
    // Asked once per thread and cached, since the loop sets its main thread only on construction.
    if (onMainThread < 0) {
        onMainThread = FrameLoop::Main().IsMainThread() ? 1 : 0;
    }
    return onMainThread == 1;
}

// ---- TaskStateBase ----

TaskStateBase::TaskStateBase(bool exclusive) : exclusive(exclusive)
{
    if (currentTask != nullptr) {
        // A coroutine's state is made before the coroutine is entered, so the current task here is
        // its caller, not itself.
        creatorId = currentTask->Id();
    }
}

// Orphans unfinished work only when its creator's frame is being torn down. If task 7 is canceled,
// dropping its handle to a child it created marks that child; dropping the same handle in normal
// running leaves the child detached.
void TaskStateBase::ReleaseHandle()
{
    if (cancelingTaskId != 0 && creatorId == cancelingTaskId && !IsDone()) {
        orphaned.store(true, std::memory_order_relaxed);
    }
}

// True when the work is orphaned, or when every awaiter is ending and the creator is among them,
// directly or through `via`. If creator 3 is ending but task 9 also waits and lives on, the answer
// is false. With no awaiters it is false too, so detached work continues.
bool TaskStateBase::AwaitersAllEnd(uint64_t creator)
{
    if (IsOrphaned()) {
        return true;
    }
    // Held while asking the awaiters: none of them can be resumed (and freed) meanwhile.
    std::lock_guard guard(lock);
    if (IsDone()) {
        return false;
    }
    bool any = false;
    bool sawCreator = false;
    auto ends = [&](const Continuation& c) {
        if (c.promise) {
            any = true;
            sawCreator = sawCreator || c.promise->Id() == creator;
            return c.promise->ShouldCancel();
        }
        if (c.via) {
            any = true;
            bool all = c.via->AwaitersAllEnd(creator);
            sawCreator = sawCreator || all;
            return all;
        }
        if (c.callback) {
            any = true;
            // A plain callback has no lifetime that could end, so it counts as a live awaiter.
            return false;
        }
        return true;
    };
    if (!ends(first)) {
        return false;
    }
    for (const Continuation& c : more) {
        if (!ends(c)) {
            return false;
        }
    }
    return any && sawCreator;
}

TaskStateBase::~TaskStateBase()
{
    // Decided when the last reference goes, because until then somebody could still read the
    // failure.
    if (Status() == TaskStatus::Faulted && !observed.load(std::memory_order_relaxed) && exception) {
        Log::Exception(exception);
    }
}

bool TaskStateBase::AddContinuation(Continuation continuation)
{
    std::lock_guard guard(lock);
    // Checked under the lock Publish holds while it stores the status: a continuation is either
    // added in time to be taken, or refused so that the caller goes on at once. None is lost in
    // between.
    if (IsDone()) {
        return false;
    }
    if (!first.promise && !first.callback) {
        first = std::move(continuation);
    } else {
        more.push_back(std::move(continuation));
    }
    return true;
}

bool TaskStateBase::RemoveContinuation(TaskPromiseBase* promise)
{
    std::lock_guard guard(lock);
    if (first.promise == promise) {
        first = Continuation{};
        if (!more.empty()) {
            // The oldest waiter moves up, which keeps the order in which Publish runs them.
            first = std::move(more.front());
            more.erase(more.begin());
        }
        return true;
    }
    auto it = std::find_if(more.begin(), more.end(), [&](const Continuation& c) { return c.promise == promise; });
    if (it == more.end()) {
        return false;
    }
    more.erase(it);
    return true;
}

void TaskStateBase::Publish(TaskStatus outcome)
{
    Continuation one;
    std::vector<Continuation> rest;
    {
        std::lock_guard guard(lock);
        // Release order makes the result written earlier visible to a thread that reads this
        // status with acquire.
        status.store(outcome, std::memory_order_release);
        one = std::move(first);
        first = Continuation{};
        rest.swap(more);
    }
    auto run = [](Continuation& c) {
        if (c.promise) {
            if (c.onMainThread && !IsMainThread()) {
                TaskPromiseBase* p = c.promise;
                // ResumeOrCancel runs after the hop, so the lifetime tokens are checked on the
                // main thread.
                MainThread::Post([p] { p->ResumeOrCancel(); });
            } else {
                c.promise->ResumeOrCancel();
            }
        } else if (c.callback) {
            c.callback();
        }
    };
    // Run with the lock released, since a resumed task may use this state again.
    run(one);
    for (auto& c : rest) {
        run(c);
    }
}

void TaskStateBase::PublishException(std::exception_ptr e)
{
    // Has to come before the next line, which moves `e` away.
    bool canceled = IsCancellation(e);
    SetException(std::move(e));
    Publish(canceled ? TaskStatus::Canceled : TaskStatus::Faulted);
}

bool TaskStateBase::TryFail(std::exception_ptr e)
{
    // Only the winner of the claim may write the outcome; a loser leaves without touching it.
    if (!TryClaim()) {
        return false;
    }
    PublishException(std::move(e));
    return true;
}

bool TaskStateBase::TryCancel()
{
    if (!TryClaim()) {
        return false;
    }
    Publish(TaskStatus::Canceled);
    return true;
}

void TaskStateBase::RethrowIfFailed()
{
    // Marked before throwing, so the destructor does not also log a failure that was delivered
    // here.
    MarkObserved();
    switch (Status()) {
    case TaskStatus::Faulted:
        std::rethrow_exception(exception);
    case TaskStatus::Canceled:
        if (exception) {
            std::rethrow_exception(exception);
        }
        throw OperationCanceledException("The task was canceled.");
    default:
        break;
    }
}

bool SuspendOnState(TaskStateBase& state, TaskPromiseBase& promise, WaitNode& watch)
{
    bool main = IsMainThread();
    if (main) {
        // Linked first: a sweep can then find the waiter as soon as the continuation exists.
        watch.promise = &promise;
        watch.state = &state;
        TaskScheduler::Main().Watch(watch);
    }
    // After this succeeds on a worker, another thread may already be running the frame, so neither
    // `promise` nor `watch` is touched again.
    if (!state.AddContinuation(Continuation{&promise, {}, main})) {
        watch.Unlink();
        return false;
    }
    return true;
}

// ---- TaskPromiseBase ----

TaskPromiseBase::TaskPromiseBase() : id(nextTaskId.fetch_add(1, std::memory_order_relaxed))
{
    liveFrames.fetch_add(1, std::memory_order_relaxed);
}

TaskPromiseBase::~TaskPromiseBase()
{
    liveFrames.fetch_sub(1, std::memory_order_relaxed);
}

void TaskPromiseBase::Bind(const LifetimeToken& token)
{
    if (token.IsOwned()) {
        tokens.push_back(token);
    }
}

bool TaskPromiseBase::ShouldCancel() const
{
    if (IsCancellingAll()) {
        return true;
    }
    if (!IsMainThread()) {
        return false;
    }
    for (const LifetimeToken& token : tokens) {
        if (token.IsEnded()) {
            return true;
        }
    }
    if (!state) {
        return false;
    }
    if (state->IsOrphaned()) {
        return true;
    }
    // Creator id 0 means no creator to follow. Otherwise the question climbs the chain: a task
    // awaited only by its creator asks the creator's ShouldCancel, which may ask its own creator
    // in turn.
    return state->CreatorId() != 0 && state->AwaitersAllEnd(state->CreatorId());
}

void TaskPromiseBase::ResumeOrCancel()
{
    if (ShouldCancel()) {
        CancelFrame();
    } else {
        handle.resume();
    }
}

void TaskPromiseBase::CancelFrame()
{
    // Moved to a local because destroying the frame frees this promise and its members.
    std::shared_ptr<TaskStateBase> outcome = std::move(state);
    // Handles of its own children that the frame drops now orphan them (TaskStateBase::ReleaseHandle).
    uint64_t outerCanceling = cancelingTaskId;
    cancelingTaskId = id;
    handle.destroy(); // frees `this`
    // Restored rather than zeroed, because this call may be nested in the teardown of another
    // task's frame.
    cancelingTaskId = outerCanceling;
    if (outcome && outcome->TryClaim()) {
        outcome->Publish(TaskStatus::Canceled);
    }
}

void TaskPromiseBase::unhandled_exception() noexcept
{
    // Only stored here; Finish publishes it once the frame is gone.
    state->SetException(std::current_exception());
}

void TaskPromiseBase::Finish() noexcept
{
    // Must precede the destroy, as it reads `outer` from this promise.
    LeaveTask(*this);
    std::shared_ptr<TaskStateBase> outcome = std::move(state);
    handle.destroy(); // frees `this`: the frame's parameters go before any awaiter resumes
    if (outcome->TryClaim()) {
        const std::exception_ptr& e = outcome->Exception();
        // A body that lets OperationCanceledException escape ends as canceled, not faulted, and so
        // is not logged.
        TaskStatus status =
            !e ? TaskStatus::Succeeded : (IsCancellation(e) ? TaskStatus::Canceled : TaskStatus::Faulted);
        outcome->Publish(status);
    }
}

// ---- BindAwaiter ----

bool BindAwaiter::await_ready()
{
    // Bound before the check, so a token that has already ended sends the task to await_suspend,
    // which destroys it.
    promise->Bind(token);
    return !promise->ShouldCancel();
}

void BindAwaiter::await_suspend(std::coroutine_handle<>)
{
    TaskPromiseBase* p = promise;
    // The current-task pointer must leave this promise before CancelFrame frees the frame, this
    // awaiter included.
    LeaveTask(*p);
    p->CancelFrame();
}

} // namespace Detail
} // namespace Engine
