/*
 * Runs queued jobs on worker threads that start with the first Enqueue. One mutex guards the
 * queue, the busy count and the stop flag; `wake` signals jobs or shutdown, and `idle` signals
 * that nothing is queued or running. Jobs run outside the lock, and the destructor lets the
 * workers drain the queue before it joins them.
 */
#include "engine/async/ThreadPool.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {

namespace {
thread_local bool onWorker = false;
}

ThreadPool& ThreadPool::Main()
{
    static ThreadPool pool;
    return pool;
}

ThreadPool::ThreadPool()
{
    // The main-thread queue must outlive the workers that post to it.
    MainThread::PendingCount();
    // An unknown core count is reported as 0 and becomes 2 workers; 16 becomes 8.
    workerCount = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& worker : workers) {
        worker.join();
    }
}

bool ThreadPool::IsWorkerThread()
{
    return onWorker;
}

void ThreadPool::Enqueue(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex);
        if (workers.empty()) {
            for (std::size_t i = 0; i < workerCount; ++i) {
                workers.emplace_back([this] { WorkerLoop(); });
            }
        }
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

void ThreadPool::WaitIdle()
{
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && busy == 0; });
}

void ThreadPool::WorkerLoop()
{
    onWorker = true;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) {
            return; // stopping, and every queued job has run
        }
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        // Raised under the same lock as the pop, so WaitIdle can't see an empty queue while a job
        // is in hand.
        ++busy;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
        // Destroys the job's captures outside the lock and before `busy` drops, so they are
        // released by the time WaitIdle returns.
        job = nullptr;
        lock.lock();
        --busy;
        if (jobs.empty() && busy == 0) {
            idle.notify_all();
        }
    }
}

} // namespace Engine
