#pragma once

#include "engine/async/Task.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

// The producer side of a task: completed by hand, from any thread, once. The first TrySet... wins and
// returns true; later ones are ignored and return false. Any number of tasks may await Task().
// Awaiters on the main thread resume there: at once when the source completes on the main thread, in the
// next Tasks phase when it completes on a worker. A source destroyed before it completes cancels its
// awaiters (they see OperationCanceledException), so nobody waits on it forever.
template <class T = void> class CompletionSource {
public:
    CompletionSource() : state(std::make_shared<Detail::TaskState<T>>(false)) {}
    ~CompletionSource()
    {
        if (state) {
            state->TryCancel();
        }
    }
    CompletionSource(CompletionSource&&) noexcept = default;
    CompletionSource& operator=(CompletionSource&& other) noexcept
    {
        if (this != &other) {
            if (state) {
                state->TryCancel();
            }
            state = std::move(other.state);
        }
        return *this;
    }
    CompletionSource(const CompletionSource&) = delete;
    CompletionSource& operator=(const CompletionSource&) = delete;

    template <class U = T>
    requires(!std::is_void_v<T> && std::convertible_to<U&&, T>) bool TrySetResult(U&& value)
    {
        return state && state->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult() requires std::is_void_v<T> { return state && state->TrySetResult(); }
    bool TrySetException(std::exception_ptr exception) { return state && state->TryFail(std::move(exception)); }
    bool TrySetCanceled() { return state && state->TryCancel(); }

    bool IsCompleted() const { return state && state->IsDone(); }
    TaskStatus Status() const { return state ? state->Status() : TaskStatus::Canceled; }
    // A task that ends as this source does.
    Engine::Task<T> Task() const { return Engine::Task<T>::FromState(state); }

private:
    std::shared_ptr<Detail::TaskState<T>> state;
};

} // namespace Engine
