/*
 * Calls a function on a timer from a coroutine whose loop has no exit of its own. StartRepeating
 * checks the arguments, creates the handle's Lifetime and starts the coroutine detached. Stop ends
 * that Lifetime, and the coroutine is then destroyed at its wait instead of resumed.
 */
#include "engine/async/RepeatingRoutine.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

namespace {
// Bound to both tokens through its parameters: ends with the owner and with the handle.
Task<void> Repeat(double period, std::function<void()> callback, DelayType type, LifetimeToken owner,
                  LifetimeToken handle)
{
    for (;;) {
        // Waiting comes first, so the first call is one period after the start.
        co_await Delay(period, type);
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}
} // namespace

RepeatingRoutine& RepeatingRoutine::operator=(RepeatingRoutine&& other) noexcept
{
    if (this != &other) {
        Stop();
        lifetime = std::move(other.lifetime);
        owner = std::move(other.owner);
    }
    return *this;
}

void RepeatingRoutine::Stop()
{
    if (lifetime) {
        lifetime->End();
        lifetime.reset();
    }
}

bool RepeatingRoutine::IsRunning() const
{
    return lifetime && owner.IsAlive();
}

RepeatingRoutine StartRepeating(double period, std::function<void()> callback, LifetimeToken owner, DelayType type)
{
    // Written as a negation to refuse NaN as well, for which every comparison is false.
    if (!(period > 0) || std::isinf(period)) {
        throw ArgumentOutOfRangeException("period", "A repeating routine needs a period greater than 0 seconds.");
    }
    if (!callback) {
        throw ArgumentNullException("callback");
    }
    RepeatingRoutine routine;
    routine.lifetime = std::make_unique<Lifetime>();
    // Copied here because the next statement moves `owner` away.
    routine.owner = owner;
    Repeat(period, std::move(callback), type, std::move(owner), routine.lifetime->Token()).Forget();
    return routine;
}

} // namespace Engine
