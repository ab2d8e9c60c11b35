#pragma once

// Engine-internal: one load of the asset system, shared by every handle on it.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// How a load ended, or None while it runs (and for an invalid handle).
enum class AssetLoadStatus { None, Succeeded, Failed };

namespace Detail {

// A load runs as stages: work on the thread pool (file reads, decoding), work on the main thread (what touches
// the engine: templates, clips, scenes), and waits for other loads it needs (the atlases of a template's
// sprites). Its outcome is published on the main thread, and completion callbacks run there, in the order they
// were added. WaitForCompletion drives the remaining stages on the calling (main) thread: a worker stage that
// has not started runs right there, one that runs is waited for, dependencies are completed the same way, and
// the main-thread stages run inline; the hand-over the worker posted later finds nothing left to do.
class AssetOperation : public std::enable_shared_from_this<AssetOperation> {
public:
    // `resultTag`: Detail::ResultTag<T>() of what the load gives.
    AssetOperation(std::string key, const void* resultTag);
    ~AssetOperation();
    AssetOperation(const AssetOperation&) = delete;
    AssetOperation& operator=(const AssetOperation&) = delete;

    const std::string& Key() const { return key; }
    const void* ResultTag() const { return resultTag; }
    AssetLoadStatus Status() const { return status; }
    bool IsDone() const { return status != AssetLoadStatus::None; }
    const std::exception_ptr& Exception() const { return exception; }
    const std::shared_ptr<void>& Result() const { return result; }

    // Runs `callback` on the main thread when the load completes, or at once when it has. A callback that
    // throws is logged; the others still run.
    void AddCompletion(std::function<void()> callback);
    // Completes the load now (main thread only; InvalidOperationException elsewhere).
    void WaitForCompletion();
    // Runs the load's own work on the calling (main) thread until it waits for the loads it depends on, or ends.
    void StartDependencies();

    // --- for the loaders, main thread
    void Succeed(std::shared_ptr<void> value);
    void Fail(std::exception_ptr error);
    // Runs `work` on the thread pool, then `then` on the main thread. An exception from either fails the load.
    void RunOnWorker(std::function<void()> work, std::function<void()> then);
    // Runs `then` on the main thread once every dependency has completed, however it ended.
    void AfterAll(std::vector<std::shared_ptr<AssetOperation>> dependencies, std::function<void()> then);
    // Fails the load as canceled and drops its pending stages unrun (the asset system is going away).
    void Cancel();

private:
    struct WorkerStage;
    void RunWorkerStageHere();
    void ContinueAfterWorker(const std::shared_ptr<WorkerStage>& stage);
    void DependencyDone();
    void RunStage(std::function<void()> stage);
    void Publish();

    std::string key;
    const void* resultTag;
    AssetLoadStatus status = AssetLoadStatus::None;
    std::exception_ptr exception;
    std::shared_ptr<void> result;
    std::vector<std::function<void()>> completions;

    std::shared_ptr<WorkerStage> worker;
    std::function<void()> afterWorker;
    std::vector<std::shared_ptr<AssetOperation>> dependencies;
    size_t dependenciesLeft = 0;
    std::function<void()> afterDependencies;
};

} // namespace Detail
} // namespace Engine
