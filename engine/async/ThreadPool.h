#pragma once

#include "engine/async/MainThread.h"
#include "engine/async/Task.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace Engine {

// A fixed set of worker threads (started on first use) for work that must not stall the frame: unzipping,
// parsing, blocking waits. Game objects are main-thread only; hand results back with Run's task,
// SwitchToMainThread() or MainThread::Post.
class ThreadPool {
public:
    static ThreadPool& Main();

    // Runs `fn` on a worker. The task completes on the main thread, in the Tasks phase after `fn` ends,
    // with its result or its exception.
    template <class F> static auto Run(F fn) -> Task<std::invoke_result_t<F&>>;

    // Runs `job` on a worker; an exception it throws is logged.
    void Enqueue(std::function<void()> job);
    // Blocks until no job is queued or running.
    void WaitIdle();
    std::size_t WorkerCount() const { return workerCount; }
    static bool IsWorkerThread();

    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

private:
    ThreadPool();
    void WorkerLoop();

    std::size_t workerCount;
    std::vector<std::thread> workers;
    std::deque<std::function<void()>> jobs;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::size_t busy = 0;
    bool stopping = false;
};

template <class F> auto ThreadPool::Run(F fn) -> Task<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    auto state = std::make_shared<Detail::TaskState<R>>(true);
    auto work = std::make_shared<F>(std::move(fn));
    Main().Enqueue([state, work] {
        state->TryClaim();
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<R>) {
                (*work)();
            } else {
                state->SetValue((*work)());
            }
        } catch (...) {
            failure = std::current_exception();
        }
        MainThread::Post([state, failure] {
            if (failure) {
                state->PublishException(failure);
            } else {
                state->Publish(TaskStatus::Succeeded);
            }
        });
    });
    return Task<R>::FromState(std::move(state));
}

} // namespace Engine
