#pragma once

#include "engine/async/WaitNode.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// How a task ended, or Pending while it runs.
enum class TaskStatus : uint8_t { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

class TaskPromiseBase;

// A short lock for a task's outcome: held for a few instructions by the main thread and at most one worker.
class SpinLock {
public:
    void lock() noexcept
    {
        while (flag.test_and_set(std::memory_order_acquire)) {
            while (flag.test(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        }
    }
    void unlock() noexcept { flag.clear(std::memory_order_release); }

private:
    std::atomic_flag flag;
};

// What runs when an outcome is published: a waiting coroutine, or a callback (when-all).
struct Continuation {
    TaskPromiseBase* promise = nullptr;
    std::function<void()> callback;
    // The coroutine waited on the main thread and must resume there.
    bool onMainThread = false;
    // A callback that completes another state (when-all): whoever awaits that state awaits this one.
    TaskStateBase* via = nullptr;
};

// The outcome of one task, shared by its Task handles, its producer (coroutine frame, completion source,
// thread-pool job) and its awaiters. Completing it is claim-then-publish: the first TryClaim wins, the
// value or exception is written, and Publish makes it visible and runs the continuations.
class TaskStateBase {
public:
    // `exclusive`: only one Task handle can ever see the value, so an rvalue await may move it out.
    // The task running on this thread, if any, is recorded as the creator.
    explicit TaskStateBase(bool exclusive);
    // Writes a failure that nobody observed to the log.
    ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const { return status.load(std::memory_order_acquire); }
    bool IsDone() const { return Status() != TaskStatus::Pending; }
    bool IsExclusive() const { return exclusive; }

    // Adds a continuation; false when the outcome is already published (the caller goes on at once).
    bool AddContinuation(Continuation continuation);
    // Takes back a coroutine's continuation; false when publishing already took it.
    bool RemoveContinuation(TaskPromiseBase* promise);

    bool TryClaim() { return !claimed.exchange(true, std::memory_order_acq_rel); }
    // After a successful TryClaim (and the value or exception written): publishes and runs continuations.
    void Publish(TaskStatus outcome);
    void SetException(std::exception_ptr e) { exception = std::move(e); }
    // After a successful TryClaim: stores and publishes a failure (canceled for OperationCanceledException).
    void PublishException(std::exception_ptr e);
    // Claim, store and publish a failure; an OperationCanceledException makes the task canceled.
    bool TryFail(std::exception_ptr e);
    bool TryCancel();

    void MarkObserved() { observed.store(true, std::memory_order_relaxed); }
    const std::exception_ptr& Exception() const { return exception; }
    // Marks the outcome observed and throws the failure (OperationCanceledException for a cancellation).
    void RethrowIfFailed();

    // Lifetime inheritance (main thread). The id of the task that was running when this one was made.
    uint64_t CreatorId() const { return creatorId; }
    // The creator was canceled while it still held this task: the task must end too.
    bool IsOrphaned() const { return orphaned.load(std::memory_order_relaxed); }
    // Called when a handle on this state is dropped; orphans it when that happens inside its creator's
    // cancellation (the creator's frame held the handle).
    void ReleaseHandle();
    // True when this task is awaited, every task awaiting it (directly or through when-all) must end, and
    // its creator is among them: then it ends with them.
    bool AwaitersAllEnd(uint64_t creator);

private:
    std::atomic<TaskStatus> status{TaskStatus::Pending};
    std::atomic<bool> claimed{false};
    std::atomic<bool> observed{false};
    bool exclusive;
    std::atomic<bool> orphaned{false};
    uint64_t creatorId = 0;
    std::exception_ptr exception;
    SpinLock lock;
    // Most tasks have one awaiter; more go to the vector.
    Continuation first;
    std::vector<Continuation> more;
};

template <class T> class TaskState : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;

    // Before publishing: the producer writes the value.
    template <class U> void SetValue(U&& v) { value.emplace(std::forward<U>(v)); }
    template <class U> bool TrySetResult(U&& v)
    {
        if (!TryClaim()) {
            return false;
        }
        SetValue(std::forward<U>(v));
        Publish(TaskStatus::Succeeded);
        return true;
    }
    // The value of a published outcome (or its failure thrown). `Move` moves it out when no other handle
    // can see it.
    template <bool Move> T Get()
    {
        RethrowIfFailed();
        if constexpr (!std::is_copy_constructible_v<T>) {
            return std::move(*value);
        } else {
            if (Move && IsExclusive()) {
                return std::move(*value);
            }
            return *value;
        }
    }

private:
    std::optional<T> value;
};

template <> class TaskState<void> : public TaskStateBase {
public:
    using TaskStateBase::TaskStateBase;
    bool TrySetResult()
    {
        if (!TryClaim()) {
            return false;
        }
        Publish(TaskStatus::Succeeded);
        return true;
    }
    template <bool Move> void Get() { RethrowIfFailed(); }
};

// Registers `promise` as a continuation of `state` (and its watch node with the scheduler on the main
// thread); false when the state is already done.
bool SuspendOnState(TaskStateBase& state, TaskPromiseBase& promise, WaitNode& watch);

} // namespace Detail
} // namespace Engine
