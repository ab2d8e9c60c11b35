/*
 * Ends subscriptions exactly once, whether through a handle, a group or the end of an owner. A
 * handle shares a DisposableState with the source, and that state holds the action to run. Binding
 * to an owner moves the state from the handle to a sweeper, which checks its owners at the end of
 * each frame.
 */
#include "engine/reactive/Disposable.h"

#include "engine/async/FrameLoop.h"
#include "engine/async/MainThread.h"
#include "engine/reactive/CompositeDisposable.h"

#include <vector>

namespace Engine {

namespace {

// Disposes, at the end of every frame, the subscriptions handed to an owner whose lifetime has ended.
class LifetimeSweeper {
public:
    static LifetimeSweeper& Main()
    {
        static LifetimeSweeper sweeper;
        return sweeper;
    }
    void Add(std::shared_ptr<DisposableState> state) { held.push_back(std::move(state)); }

private:
    LifetimeSweeper()
    {
        registration = FrameLoop::Main().Add(FramePhase::EndOfFrame, [this] { Sweep(); });
    }
    // Ended states are gathered first and disposed afterwards, because a disposal can run code
    // that adds to the list being filtered.
    void Sweep()
    {
        std::vector<std::shared_ptr<DisposableState>> ended;
        std::erase_if(held, [&](const std::shared_ptr<DisposableState>& s) {
            if (s->IsDisposed()) {
                return true;
            }
            if (s->Owner().IsEnded()) {
                ended.push_back(s);
                return true;
            }
            return false;
        });
        for (auto& s : ended) {
            s->Dispose();
        }
    }

    std::vector<std::shared_ptr<DisposableState>> held;
    FrameLoop::Registration registration;
};

} // namespace

void DisposableState::Dispose()
{
    // The exchange lets one caller through; later or concurrent calls return here.
    if (disposed.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    // Moved out under the lock but run outside it, so the action may call back into this state
    // without deadlocking.
    std::function<void()> action;
    {
        std::lock_guard lock(mutex);
        action = std::move(onDispose);
        onDispose = nullptr;
    }
    if (action) {
        action();
    }
}

bool DisposableState::IsActive() const
{
    if (IsDisposed()) {
        return false;
    }
    // Without an owner, or off the main thread, the disposed flag alone decides.
    return !owner.IsOwned() || !MainThread::IsCurrent() || owner.IsAlive();
}

void DisposableState::SetOnDispose(std::function<void()> action)
{
    {
        std::lock_guard lock(mutex);
        // Dispose sets the flag before taking the lock. An action stored here is therefore still
        // picked up, and one arriving later runs below.
        if (!IsDisposed()) {
            onDispose = std::move(action);
            return;
        }
    }
    if (action) {
        action();
    }
}

void DisposableState::BindLifetime(LifetimeToken token)
{
    owner = std::move(token);
}

Disposable Disposable::FromAction(std::function<void()> action)
{
    return Disposable(std::make_shared<DisposableState>(std::move(action)));
}

Disposable& Disposable::operator=(Disposable&& other) noexcept
{
    if (this != &other) {
        Dispose();
        state = std::move(other.state);
    }
    return *this;
}

void Disposable::Dispose()
{
    if (state) {
        // Emptying the handle first makes a nested Dispose do nothing, and the local pointer keeps
        // the state alive while its action runs.
        std::shared_ptr<DisposableState> s = std::move(state);
        s->Dispose();
    }
}

void Disposable::AddTo(CompositeDisposable& composite)
{
    composite.Add(std::move(*this));
}

void Disposable::AddTo(LifetimeToken owner)
{
    if (!state) {
        return;
    }
    std::shared_ptr<DisposableState> s = std::move(state);
    if (owner.IsOwned()) {
        if (owner.IsEnded()) {
            s->Dispose();
            return;
        }
        // Bound before it is handed over, since the sweeper reads the owner from the state.
        s->BindLifetime(owner);
        LifetimeSweeper::Main().Add(std::move(s));
    }
}

} // namespace Engine
