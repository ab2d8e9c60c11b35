/*
 * Runs one asset load as a chain of stages: work on the thread pool, then a continuation on the
 * main thread, which may start more work, wait for other loads or end the load. Only the worker
 * stage is locked; status, result, dependencies and callbacks have no lock and rely on staying on
 * the main thread. A load ends once, through Succeed or Fail, and Publish then runs the waiting
 * callbacks. A forced wait drives the same steps itself, so a posted continuation must cope with
 * having been overtaken.
 */
#include "engine/assets/AssetOperation.h"

#include "engine/async/MainThread.h"
#include "engine/async/ThreadPool.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <condition_variable>
#include <mutex>

namespace Engine::Detail {

// The thread-pool part of a load. Whoever claims it first (a worker, or the main thread inside
// WaitForCompletion) runs it; the other side then waits for it or does nothing.
struct AssetOperation::WorkerStage {
    enum class State { Queued, Running, Finished };

    std::mutex mutex;
    std::condition_variable finished;
    State state = State::Queued;
    std::function<void()> work;
    std::exception_ptr error;

    bool Claim()
    {
        std::lock_guard lock(mutex);
        if (state != State::Queued) {
            return false;
        }
        state = State::Running;
        return true;
    }
    void Execute()
    {
        std::exception_ptr failure;
        try {
            // Runs outside the lock, so a Claim from the other side returns at once instead of
            // blocking until the work is done.
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        work = nullptr;
        error = failure;
        state = State::Finished;
        finished.notify_all();
    }
    void WaitFinished()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return state == State::Finished; });
    }
};

AssetOperation::AssetOperation(std::string key, const void* resultTag) : key(std::move(key)), resultTag(resultTag) {}

AssetOperation::~AssetOperation() = default;

void AssetOperation::AddCompletion(std::function<void()> callback)
{
    if (!callback) {
        return;
    }
    if (IsDone()) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        return;
    }
    completions.push_back(std::move(callback));
}

void AssetOperation::Succeed(std::shared_ptr<void> value)
{
    if (IsDone()) {
        return;
    }
    result = std::move(value);
    status = AssetLoadStatus::Succeeded;
    Publish();
}

void AssetOperation::Fail(std::exception_ptr error)
{
    if (IsDone()) {
        return;
    }
    exception = std::move(error);
    status = AssetLoadStatus::Failed;
    Publish();
}

void AssetOperation::Publish()
{
    // Status is already set here, so a callback added from now on runs at once and doesn't join
    // the list being walked. Resetting worker also makes a late worker result find no match.
    worker.reset();
    afterWorker = nullptr;
    dependencies.clear();
    afterDependencies = nullptr;
    // Keeps the operation alive while its callbacks run (one may drop the last handle).
    auto self = shared_from_this();
    auto callbacks = std::move(completions);
    completions.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void AssetOperation::Cancel()
{
    // Work already queued or running isn't stopped; its continuation later finds that worker has
    // been reset and does nothing.
    Fail(std::make_exception_ptr(OperationCanceledException("The load of '" + key + "' was canceled")));
}

void AssetOperation::RunStage(std::function<void()> stage)
{
    try {
        stage();
    } catch (...) {
        Fail(std::current_exception());
        return;
    }
    // A stage must end the load or leave a worker stage or dependencies under way; otherwise
    // nothing would ever complete it.
    if (!IsDone() && !worker && dependencies.empty()) {
        Fail(std::make_exception_ptr(InvalidOperationException("The load of '" + key + "' stopped without a result")));
    }
}

void AssetOperation::RunOnWorker(std::function<void()> work, std::function<void()> then)
{
    auto stage = std::make_shared<WorkerStage>();
    stage->work = std::move(work);
    worker = stage;
    afterWorker = std::move(then);
    // Held weakly so that the queued job itself doesn't keep an abandoned load alive; the
    // continuation is then skipped.
    std::weak_ptr<AssetOperation> weak = shared_from_this();
    ThreadPool::Main().Enqueue([stage, weak] {
        if (!stage->Claim()) {
            return;
        }
        stage->Execute();
        MainThread::Post([stage, weak] {
            if (auto self = weak.lock()) {
                self->ContinueAfterWorker(stage);
            }
        });
    });
}

void AssetOperation::ContinueAfterWorker(const std::shared_ptr<WorkerStage>& stage)
{
    if (worker != stage) {
        return; // already continued inside WaitForCompletion, or the load ended
    }
    worker.reset();
    auto then = std::move(afterWorker);
    afterWorker = nullptr;
    if (stage->error) {
        Fail(stage->error);
        return;
    }
    RunStage(std::move(then));
}

void AssetOperation::AfterAll(std::vector<std::shared_ptr<AssetOperation>> deps, std::function<void()> then)
{
    if (deps.empty()) {
        RunStage(std::move(then));
        return;
    }
    dependencies = std::move(deps);
    // Set in full before any callback is registered: with two finished dependencies the count goes
    // 2, 1, 0 inside the loop below, and the continuation runs on the second.
    dependenciesLeft = dependencies.size();
    afterDependencies = std::move(then);
    std::weak_ptr<AssetOperation> weak = shared_from_this();
    // Copied: a dependency that is done calls back at once, which may clear the list.
    auto list = dependencies;
    for (auto& dependency : list) {
        dependency->AddCompletion([weak] {
            if (auto self = weak.lock()) {
                self->DependencyDone();
            }
        });
    }
}

void AssetOperation::DependencyDone()
{
    if (dependenciesLeft == 0 || IsDone()) {
        return;
    }
    // A failed dependency counts as well, so the continuation can't assume that all of them
    // succeeded.
    if (--dependenciesLeft > 0) {
        return;
    }
    dependencies.clear();
    auto then = std::move(afterDependencies);
    afterDependencies = nullptr;
    RunStage(std::move(then));
}

void AssetOperation::RunWorkerStageHere()
{
    // A local copy, since ContinueAfterWorker resets the member and the next stage may put another
    // worker there.
    auto stage = worker;
    if (stage->Claim()) {
        stage->Execute();
    } else {
        stage->WaitFinished();
    }
    ContinueAfterWorker(stage);
}

void AssetOperation::StartDependencies()
{
    if (!MainThread::IsCurrent()) {
        throw InvalidOperationException("StartDependencies of '" + key + "' must be called on the main thread");
    }
    auto self = shared_from_this();
    // Each pass finishes one worker stage, whose continuation may queue another. The loop stops
    // when the load has ended or no worker stage is left.
    while (!IsDone() && worker) {
        RunWorkerStageHere();
    }
}

void AssetOperation::WaitForCompletion()
{
    if (!MainThread::IsCurrent()) {
        throw InvalidOperationException("WaitForCompletion of '" + key + "' must be called on the main thread");
    }
    auto self = shared_from_this();
    while (!IsDone()) {
        if (worker) {
            RunWorkerStageHere();
        } else if (!dependencies.empty()) {
            // Goes over a copy because the last dependency to end clears the member. The outer
            // loop then looks again, as the continuation may have started a new stage.
            auto list = dependencies;
            for (auto& dependency : list) {
                dependency->WaitForCompletion();
                if (IsDone()) {
                    break;
                }
            }
        } else {
            // Fails instead of looping forever: with no worker and no dependencies, another pass
            // would change nothing.
            Fail(std::make_exception_ptr(
                InvalidOperationException("The load of '" + key + "' has nothing left to run")));
        }
    }
}

} // namespace Engine::Detail
