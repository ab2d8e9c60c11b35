/*
 * Hands functions between threads through one queue guarded by a mutex: Post appends and wakes
 * sleepers, WaitForPosted sleeps until there is work, and RunPosted takes the whole queue and runs
 * it.
 */
#include "engine/async/MainThread.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Engine {

namespace {
struct PostQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::function<void()>> actions;
};

PostQueue& Queue()
{
    static PostQueue queue;
    return queue;
}
} // namespace

void MainThread::Post(std::function<void()> action)
{
    if (!action) {
        return;
    }
    PostQueue& q = Queue();
    {
        std::lock_guard lock(q.mutex);
        q.actions.push_back(std::move(action));
    }
    q.posted.notify_all();
}

bool MainThread::IsCurrent()
{
    return FrameLoop::Main().IsMainThread();
}

std::size_t MainThread::PendingCount()
{
    PostQueue& q = Queue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

bool MainThread::WaitForPosted(std::chrono::milliseconds timeout)
{
    PostQueue& q = Queue();
    std::unique_lock lock(q.mutex);
    // The predicate absorbs spurious wake-ups and returns at once when work is already queued; the
    // work itself stays in the queue.
    return q.posted.wait_for(lock, timeout, [&q] { return !q.actions.empty(); });
}

std::size_t MainThread::RunPosted()
{
    PostQueue& q = Queue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Emptied under the lock but run outside it: an action that posts would otherwise block on
        // the mutex its own thread holds.
        batch.swap(q.actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    return batch.size();
}

} // namespace Engine
