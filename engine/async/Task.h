#pragma once

#include "engine/async/TaskState.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Lifetime.h"

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Tasks: C++20 coroutines resumed on the main thread's frame loop.
//
// - A task starts eagerly: calling a coroutine that returns Task<T> runs its body at once, up to its first
//   wait. The returned Task is a move-only handle on the outcome (value, exception or cancellation).
// - Every coroutine frame owns itself: it is freed when the body ends, or when its owner's lifetime ends
//   while it waits. A Task handle never owns the frame, so dropping the handle (or calling Forget()) leaves
//   the work running, detached; a failure that nobody awaits is written to the log when the outcome is
//   dropped (at the end of the task for a forgotten one). Cancellation is never logged.
// - Lifetime: a task is bound to the lifetime tokens it is given: `co_await BindLifetime(token)`, or a
//   LifetimeToken parameter:
//       Task<void> Gun::FireLoop(LifetimeToken owner) { ... }   // bound to `owner`
//   When a bound token has ended, the task's pending continuation does not run: its frame is destroyed in
//   place (locals destructed, nothing resumed) and the task ends as canceled. Waiting tasks whose owner has
//   ended are swept within one frame, even when what they wait for never comes.
//   A task started inside another (its creator) shares the creator's fate while the creator awaits it (and
//   no other live task awaits it too), or while the creator's frame still holds its handle: the whole chain
//   of frames goes at once. A task the creator forgets or hands on keeps only its own bindings, so work that
//   another object's signal handler starts inside a bound task is not canceled with it. An awaiter whose
//   own owner is still alive sees OperationCanceledException from a canceled task.
// - Awaitables (Awaitables.h) resume only on the main thread, from the frame loop's Tasks phase (end-of-frame
//   waits in the EndOfFrame phase). Awaiting a Task or a completion source on the main thread resumes on the
//   main thread: at once when it completes there, in the next Tasks phase when it completes on a worker.
// - Parameters by value or handle: a coroutine outlives the caller's locals.

namespace Engine {

template <class T = void> class Task;

// `co_await BindLifetime(token)`: the running task (with the tasks it awaits or holds, see above) ends
// without resuming once `token` has ended. Awaiting it with an ended token ends the task at once.
struct BindLifetime {
    explicit BindLifetime(LifetimeToken token) : token(std::move(token)) {}
    LifetimeToken token;
};

// Coroutine frames alive in this process (tests assert that canceled chains free their frames).
std::size_t LiveTaskFrameCount();

namespace Detail {

// An awaiter the task promise understands: `Suspend` registers the waiting task and returns true, or
// returns false to continue at once. The task machinery wraps it (see TaskPromiseBase::await_transform).
template <class A>
concept EngineAwaiter = requires(A a, TaskPromiseBase& p)
{
    static_cast<bool>(a.await_ready());
    static_cast<bool>(a.Suspend(p));
    a.await_resume();
};

// Something awaitable through its GetAwaiter() (tasks, completion flags).
template <class X>
concept HasEngineAwaiter = requires(X&& x)
{
    std::forward<X>(x).GetAwaiter();
};

// The task running on this thread, if any (recorded as the creator of tasks made now).
TaskPromiseBase* CurrentTask();
void EnterTask(TaskPromiseBase& promise);
void LeaveTask(TaskPromiseBase& promise);
bool IsMainThread();

// Wraps an engine awaiter: keeps the "running task" bookkeeping right across the suspension.
template <class A> class Awaiting {
public:
    Awaiting(A inner, TaskPromiseBase& promise) : inner(std::move(inner)), promise(&promise) {}

    bool await_ready() { return inner.await_ready(); }

    bool await_suspend(std::coroutine_handle<>)
    {
        TaskPromiseBase* p = promise;
        suspended = true;
        LeaveTask(*p);
        bool registered;
        try {
            registered = inner.Suspend(*p);
        } catch (...) {
            suspended = false;
            EnterTask(*p);
            throw;
        }
        if (!registered) {
            suspended = false;
            EnterTask(*p);
            return false;
        }
        // Registered: another thread may already be running this frame; `this` is off limits.
        return true;
    }

    decltype(auto) await_resume()
    {
        if (suspended) {
            suspended = false;
            EnterTask(*promise);
        }
        return inner.await_resume();
    }

private:
    A inner;
    TaskPromiseBase* promise;
    bool suspended = false;
};

// Awaits a task's state; keeps a watch node so an ended owner is swept without waiting for the result.
template <class T, bool Move> class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state(std::move(state)) {}
    TaskAwaiter(TaskAwaiter&&) noexcept = default;
    TaskAwaiter& operator=(TaskAwaiter&&) = delete;
    ~TaskAwaiter()
    {
        if (state) {
            state->ReleaseHandle();
        }
    }

    bool await_ready()
    {
        if (!state) {
            throw InvalidOperationException("Awaited an empty task.");
        }
        return state->IsDone();
    }
    bool Suspend(TaskPromiseBase& promise) { return SuspendOnState(*state, promise, watch); }
    T await_resume()
    {
        watch.Unlink();
        return state->template Get<Move>();
    }

private:
    std::shared_ptr<TaskState<T>> state;
    WaitNode watch;
};

class BindAwaiter {
public:
    BindAwaiter(TaskPromiseBase& promise, LifetimeToken token) : promise(&promise), token(std::move(token)) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const {}

private:
    TaskPromiseBase* promise;
    LifetimeToken token;
};

// State shared by every task promise; the frame loop's scheduler works with it.
class TaskPromiseBase {
public:
    TaskPromiseBase();
    ~TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // True when the task must end instead of resuming: a bound token has ended (checked on the main
    // thread only, tokens belong to it) or the scheduler is ending every task.
    bool ShouldCancel() const;
    // Resumes the frame, or destroys it and cancels its task when ShouldCancel().
    void ResumeOrCancel();
    // Destroys the suspended frame without resuming it; its task ends as canceled. `this` dies here.
    void CancelFrame();
    void Bind(const LifetimeToken& token);
    bool IsBound() const { return !tokens.empty(); }
    uint64_t Id() const { return id; }

    struct InitialAwaiter {
        TaskPromiseBase* promise;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { EnterTask(*promise); }
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P> void await_suspend(std::coroutine_handle<P> handle) const noexcept
        {
            TaskPromiseBase& promise = handle.promise();
            promise.Finish();
        }
        void await_resume() const noexcept {}
    };

    InitialAwaiter initial_suspend() noexcept { return InitialAwaiter{this}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept;

    template <EngineAwaiter A> Awaiting<std::remove_cvref_t<A>> await_transform(A&& awaiter)
    {
        return Awaiting<std::remove_cvref_t<A>>(std::forward<A>(awaiter), *this);
    }
    template <HasEngineAwaiter X> auto await_transform(X&& awaitable)
    {
        using Inner = decltype(std::forward<X>(awaitable).GetAwaiter());
        return Awaiting<Inner>(std::forward<X>(awaitable).GetAwaiter(), *this);
    }
    BindAwaiter await_transform(BindLifetime bind) { return BindAwaiter(*this, std::move(bind.token)); }

    std::coroutine_handle<> handle;
    std::shared_ptr<TaskStateBase> state;
    std::vector<LifetimeToken> tokens;
    // The task that was running on this thread when this one was last entered.
    TaskPromiseBase* outer = nullptr;
    // Unique for the process's run (never reused, unlike addresses).
    const uint64_t id;

protected:
    template <class... Args> void BindArguments(Args&... args) { (BindArgument(args), ...); }

private:
    template <class A> void BindArgument(A& argument)
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, LifetimeToken>) {
            Bind(argument);
        }
    }
    // Ends the frame after the body: frees it, then publishes the outcome (which resumes awaiters).
    void Finish() noexcept;
};

template <class T> class TaskPromise : public TaskPromiseBase {
public:
    TaskPromise() = default;
    template <class... Args> explicit TaskPromise(Args&... args) { BindArguments(args...); }

    Task<T> get_return_object();
    template <class U = T>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { typed->SetValue(std::forward<U>(value)); }

private:
    TaskState<T>* typed = nullptr;
};

template <> class TaskPromise<void> : public TaskPromiseBase {
public:
    TaskPromise() = default;
    template <class... Args> explicit TaskPromise(Args&... args) { BindArguments(args...); }

    Task<void> get_return_object();
    void return_void() noexcept {}
};

} // namespace Detail

// A handle on the outcome of asynchronous work: a coroutine, a completion source, a thread-pool job or a
// combination (WhenAll). Awaitable from other tasks; move-only. See the notes at the top of this file.
template <class T> class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty handle (IsValid() false); awaiting it is an error.
    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Release();
            state = std::move(other.state);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return static_cast<bool>(state); }
    TaskStatus Status() const { return state ? state->Status() : TaskStatus::Pending; }
    // Ended, in any way (succeeded, failed or canceled).
    bool IsCompleted() const { return state && state->IsDone(); }
    bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // Lets the work run on unobserved; a failure that ends it is written to the log. The handle empties.
    void Forget() { state.reset(); }

    // The outcome of a completed task: its value, its exception rethrown, or OperationCanceledException.
    // InvalidOperationException while it is still running.
    T GetResult()
    {
        if (!IsCompleted()) {
            throw InvalidOperationException("The task has not completed yet.");
        }
        return state->template Get<false>();
    }

    static Task FromState(std::shared_ptr<Detail::TaskState<T>> state) { return Task(std::move(state)); }
    static Task FromException(std::exception_ptr exception)
    {
        auto s = std::make_shared<Detail::TaskState<T>>(true);
        s->TryFail(std::move(exception));
        return Task(std::move(s));
    }
    static Task FromCanceled()
    {
        auto s = std::make_shared<Detail::TaskState<T>>(true);
        s->TryCancel();
        return Task(std::move(s));
    }

    // `co_await std::move(task)` (or a temporary) moves the value out; `co_await task` copies it and may be
    // repeated, also by several tasks.
    Detail::TaskAwaiter<T, true> GetAwaiter() && { return Detail::TaskAwaiter<T, true>(std::move(state)); }
    Detail::TaskAwaiter<T, false> GetAwaiter() & { return Detail::TaskAwaiter<T, false>(state); }

    const std::shared_ptr<Detail::TaskState<T>>& State() const { return state; }

private:
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state(std::move(state)) {}
    void Release()
    {
        if (state) {
            state->ReleaseHandle();
            state.reset();
        }
    }
    std::shared_ptr<Detail::TaskState<T>> state;
};

// A task that has already succeeded.
template <class T> Task<std::decay_t<T>> FromResult(T&& value)
{
    auto s = std::make_shared<Detail::TaskState<std::decay_t<T>>>(true);
    s->TrySetResult(std::forward<T>(value));
    return Task<std::decay_t<T>>::FromState(std::move(s));
}
Task<void> CompletedTask();

namespace Detail {

template <class T> Task<T> TaskPromise<T>::get_return_object()
{
    auto s = std::make_shared<TaskState<T>>(true);
    typed = s.get();
    state = s;
    handle = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    return Task<T>::FromState(std::move(s));
}

inline Task<void> TaskPromise<void>::get_return_object()
{
    auto s = std::make_shared<TaskState<void>>(true);
    state = s;
    handle = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    return Task<void>::FromState(std::move(s));
}

} // namespace Detail

} // namespace Engine
