#pragma once

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// WhenAll: one task for several. It ends when every given task has ended; when any failed, it rethrows the
// failure that happened first (in the order the tasks ended), after all of them have ended; otherwise it
// gives their values in the order given. A task that was canceled counts as a failure (OperationCanceledException).
//
//     co_await WhenAll(std::move(reads));              // std::vector<Task<void>>
//     auto [a, b] = co_await WhenAll(LoadA(), LoadB()); // std::tuple<A, B>

namespace Engine {

namespace Detail {

// Counts the children down and remembers the first failure; the last child builds the result.
template <class R> class WhenAllJoin : public std::enable_shared_from_this<WhenAllJoin<R>> {
public:
    using Build = std::function<void(TaskState<R>&)>;

    WhenAllJoin(std::vector<std::shared_ptr<TaskStateBase>> children, Build build)
        : children(std::move(children)), build(std::move(build)), result(std::make_shared<TaskState<R>>(true)),
          remaining(this->children.size())
    {
    }

    Task<R> Start()
    {
        auto self = this->shared_from_this();
        if (children.empty()) {
            Complete();
            return Task<R>::FromState(result);
        }
        for (auto& child : children) {
            TaskStateBase* c = child.get();
            if (!c->AddContinuation(Continuation{nullptr, [self, c] { self->ChildDone(*c); }, false, result.get()})) {
                ChildDone(*c);
            }
        }
        return Task<R>::FromState(result);
    }

private:
    void ChildDone(TaskStateBase& child)
    {
        child.MarkObserved();
        if (child.Status() != TaskStatus::Succeeded) {
            std::lock_guard lock(mutex);
            if (!firstFailure) {
                firstFailure = child.Exception()
                                   ? child.Exception()
                                   : std::make_exception_ptr(OperationCanceledException("The task was canceled."));
            }
        }
        if (remaining.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Complete();
        }
    }

    void Complete()
    {
        if (!result->TryClaim()) {
            return;
        }
        if (firstFailure) {
            result->PublishException(firstFailure);
            return;
        }
        try {
            build(*result);
        } catch (...) {
            result->PublishException(std::current_exception());
            return;
        }
        result->Publish(TaskStatus::Succeeded);
    }

    std::vector<std::shared_ptr<TaskStateBase>> children;
    Build build;
    std::shared_ptr<TaskState<R>> result;
    std::atomic<std::size_t> remaining;
    std::mutex mutex;
    std::exception_ptr firstFailure;
};

template <class R>
Task<R> StartWhenAll(std::vector<std::shared_ptr<TaskStateBase>> children, typename WhenAllJoin<R>::Build build)
{
    for (auto& child : children) {
        if (!child) {
            throw ArgumentException("WhenAll was given an empty task.");
        }
    }
    return std::make_shared<WhenAllJoin<R>>(std::move(children), std::move(build))->Start();
}

} // namespace Detail

inline Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    std::vector<std::shared_ptr<Detail::TaskStateBase>> children;
    children.reserve(tasks.size());
    for (auto& t : tasks) {
        children.push_back(t.State());
    }
    return Detail::StartWhenAll<void>(std::move(children), [](Detail::TaskState<void>&) {});
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    std::vector<std::shared_ptr<Detail::TaskStateBase>> children;
    std::vector<std::shared_ptr<Detail::TaskState<T>>> typed;
    children.reserve(tasks.size());
    typed.reserve(tasks.size());
    for (auto& t : tasks) {
        children.push_back(t.State());
        typed.push_back(t.State());
    }
    return Detail::StartWhenAll<std::vector<T>>(std::move(children),
                                                [typed = std::move(typed)](Detail::TaskState<std::vector<T>>& out) {
                                                    std::vector<T> values;
                                                    values.reserve(typed.size());
                                                    for (auto& s : typed) {
                                                        values.push_back(s->template Get<true>());
                                                    }
                                                    out.SetValue(std::move(values));
                                                });
}

// Void tasks give Task<void>; tasks with values give a task of the tuple of their values.
template <class... Ts>
requires(sizeof...(Ts) > 0 &&
         ((std::is_void_v<Ts> && ...) || (!std::is_void_v<Ts> && ...))) auto WhenAll(Task<Ts>... tasks)
{
    std::vector<std::shared_ptr<Detail::TaskStateBase>> children{tasks.State()...};
    if constexpr ((std::is_void_v<Ts> && ...)) {
        return Detail::StartWhenAll<void>(std::move(children), [](Detail::TaskState<void>&) {});
    } else {
        using R = std::tuple<Ts...>;
        auto typed = std::make_tuple(tasks.State()...);
        return Detail::StartWhenAll<R>(std::move(children), [typed](Detail::TaskState<R>& out) {
            out.SetValue(std::apply([](auto&... s) { return R(s->template Get<true>()...); }, typed));
        });
    }
}

} // namespace Engine
