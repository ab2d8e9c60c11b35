#pragma once

#include "engine/core/Lifetime.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Engine {

class CompositeDisposable;

// The shared end of one subscription (or any undoable registration): its source, the operators on the way
// and the Disposable handle all see it. Disposing it runs the source's removal once, from any thread.
class DisposableState {
public:
    DisposableState() = default;
    explicit DisposableState(std::function<void()> onDispose) : onDispose(std::move(onDispose)) {}
    DisposableState(const DisposableState&) = delete;
    DisposableState& operator=(const DisposableState&) = delete;

    void Dispose();
    bool IsDisposed() const { return disposed.load(std::memory_order_acquire); }
    // Not disposed, and its owner (if bound) still alive. The owner is checked on the main thread only.
    bool IsActive() const;
    // What disposing does; runs at once when already disposed.
    void SetOnDispose(std::function<void()> action);
    // Ties it to an owner: once the owner has ended nothing more is delivered, and it is disposed by the
    // end of that frame.
    void BindLifetime(LifetimeToken owner);
    const LifetimeToken& Owner() const { return owner; }

private:
    std::atomic<bool> disposed{false};
    std::mutex mutex;
    std::function<void()> onDispose;
    LifetimeToken owner;
};

// A move-only handle that disposes its subscription when it is disposed or destroyed (subscriptions end
// with the object that holds them). Hand it to a CompositeDisposable or an owner's lifetime with AddTo.
class [[nodiscard]] Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<DisposableState> state) : state(std::move(state)) {}
    // A handle that runs `action` once when disposed.
    static Disposable FromAction(std::function<void()> action);

    Disposable(Disposable&&) noexcept = default;
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    void Dispose();
    // True once disposed, and for an empty handle.
    bool IsDisposed() const { return !state || state->IsDisposed(); }
    // Moves the handle into `composite`, which disposes it with the rest.
    void AddTo(CompositeDisposable& composite);
    // Lets it live until `owner` ends: no delivery once the owner has ended, disposed by the end of that frame.
    void AddTo(LifetimeToken owner);

    const std::shared_ptr<DisposableState>& State() const { return state; }

private:
    std::shared_ptr<DisposableState> state;
};

} // namespace Engine
