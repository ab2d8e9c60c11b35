#pragma once

#include "engine/assets/AssetOperation.h"
#include "engine/assets/AssetTraits.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

template <class T> class AssetHandle;

// A handle on one load of the asset system, whatever it gives. Handles are cheap to copy; every copy shares
// the load. Release() drops this handle's share: the asset itself lives on while anything still uses it (a
// renderer drawing a sprite, a source playing a clip, another handle) and is freed when nothing does, and a
// later load of a key whose asset is still alive gives that same asset. A default handle is invalid: it
// stands for no load at all. Main thread only.
class AnyAssetHandle {
public:
    AnyAssetHandle() = default;
    explicit AnyAssetHandle(std::shared_ptr<Detail::AssetOperation> operation) : operation(std::move(operation)) {}

    bool IsValid() const { return operation != nullptr; }
    // Ended, in success or failure (false for an invalid handle).
    bool IsDone() const { return operation && operation->IsDone(); }
    // None while loading and for an invalid handle.
    AssetLoadStatus Status() const { return operation ? operation->Status() : AssetLoadStatus::None; }
    // Why the load failed (null unless Failed).
    std::exception_ptr Exception() const { return operation ? operation->Exception() : nullptr; }
    // The failure's message, "" unless Failed.
    std::string ExceptionMessage() const;
    // The key it loads ("" for an invalid handle).
    const std::string& Key() const;

    // Completes the load now, on the main thread (a forced load): the calling thread does the rest of the work
    // or waits for the worker doing it. Does nothing for an invalid handle.
    void WaitForCompletion() const
    {
        if (operation) {
            operation->WaitForCompletion();
        }
    }
    // Takes the load on, on the main thread, as far as the loads it depends on (the sprites and atlases a scene or
    // template names): they are then under way on the loading threads. Does nothing for an invalid handle.
    void StartDependencies() const
    {
        if (operation) {
            operation->StartDependencies();
        }
    }
    // Runs `callback` on the main thread when the load completes (at once when it has), success or failure.
    // InvalidOperationException for an invalid handle.
    void OnCompleted(std::function<void(const AnyAssetHandle&)> callback) const;
    // Drops this handle's share of the load; the handle becomes invalid. Releasing an invalid handle does nothing.
    void Release() { operation.reset(); }

    // True when the load gives a T.
    template <class T> bool Is() const { return operation && operation->ResultTag() == Detail::ResultTag<T>(); }
    // The same load seen as giving a T; InvalidOperationException when it gives something else.
    template <class T> AssetHandle<T> Convert() const;
    // The result without its type (null until Succeeded).
    std::shared_ptr<void> UntypedResult() const { return operation ? operation->Result() : nullptr; }

    // Two handles are equal when they share one load (two invalid handles are equal).
    bool operator==(const AnyAssetHandle& other) const { return operation == other.operation; }

    const std::shared_ptr<Detail::AssetOperation>& Operation() const { return operation; }

protected:
    void RequireValid(const char* what) const;
    std::shared_ptr<Detail::AssetOperation> operation;
};

// A handle on a load that gives a T (see AssetTraits for the pointer types). Awaitable from a task:
//
//     auto atlas = co_await assets.LoadAssetAsync<SpriteAtlas>("tilemap_1");   // throws when it fails
//
template <class T> class AssetHandle : public AnyAssetHandle {
public:
    using Pointer = typename AssetTraits<T>::Pointer;
    using Element = typename Pointer::element_type;

    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<Detail::AssetOperation> op) : AnyAssetHandle(std::move(op)) {}

    // The asset once the load succeeded, else null.
    Pointer Result() const
    {
        if (Status() != AssetLoadStatus::Succeeded) {
            return nullptr;
        }
        return std::static_pointer_cast<Element>(operation->Result());
    }
    // Completes the load now (see AnyAssetHandle::WaitForCompletion) and gives the result: null when it failed.
    Pointer WaitForCompletion() const
    {
        AnyAssetHandle::WaitForCompletion();
        return Result();
    }
    void OnCompleted(std::function<void(const AssetHandle<T>&)> callback) const
    {
        RequireValid("OnCompleted");
        AssetHandle<T> self = *this;
        operation->AddCompletion([self, callback = std::move(callback)] { callback(self); });
    }
    // A task that ends as the load does: with the asset, or with the load's exception.
    Task<Pointer> ToTask() const
    {
        RequireValid("await");
        if (Status() == AssetLoadStatus::Succeeded) {
            return FromResult(Result());
        }
        if (Status() == AssetLoadStatus::Failed) {
            return Task<Pointer>::FromException(Exception());
        }
        auto source = std::make_shared<CompletionSource<Pointer>>();
        AssetHandle<T> self = *this;
        operation->AddCompletion([self, source] {
            if (self.Status() == AssetLoadStatus::Succeeded) {
                source->TrySetResult(self.Result());
            } else {
                source->TrySetException(self.Exception());
            }
        });
        return source->Task();
    }
    auto GetAwaiter() const { return ToTask().GetAwaiter(); }
};

template <class T> AssetHandle<T> AnyAssetHandle::Convert() const
{
    if (!operation) {
        return AssetHandle<T>();
    }
    if (!Is<T>()) {
        throw InvalidOperationException("The load of '" + Key() + "' does not give the type asked for");
    }
    return AssetHandle<T>(operation);
}

// What a label load gives: one handle per key of the label, in catalog order, each with its own outcome.
class AssetGroup {
public:
    explicit AssetGroup(std::vector<AnyAssetHandle> handles) : handles(std::move(handles)) {}
    const std::vector<AnyAssetHandle>& Handles() const { return handles; }
    // The loads that succeeded, as T (those of other types are skipped).
    template <class T> std::vector<typename AssetTraits<T>::Pointer> ResultsOf() const
    {
        std::vector<typename AssetTraits<T>::Pointer> results;
        for (const auto& h : handles) {
            if (h.Is<T>() && h.Status() == AssetLoadStatus::Succeeded) {
                results.push_back(h.Convert<T>().Result());
            }
        }
        return results;
    }

private:
    std::vector<AnyAssetHandle> handles;
};

} // namespace Engine
