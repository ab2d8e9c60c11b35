/*
 * Ties one bus subscription to the life of its holder: a move passes the subscription on and
 * leaves the source empty, and Reset, which the destructor also runs, gives it back if the bus
 * state still exists.
 */
#include "engine/di/ScopedSignalSubscription.h"

#include "engine/di/detail/SignalBusState.h"

#include <utility>

namespace Engine {

ScopedSignalSubscription::ScopedSignalSubscription(std::weak_ptr<Detail::SignalBusState> bus,
                                                   SignalSubscription subscription)
    : bus(std::move(bus)), subscription(subscription)
{
}

ScopedSignalSubscription::ScopedSignalSubscription(ScopedSignalSubscription&& other) noexcept
    : bus(std::move(other.bus)), subscription(std::exchange(other.subscription, SignalSubscription()))
{
}

ScopedSignalSubscription& ScopedSignalSubscription::operator=(ScopedSignalSubscription&& other) noexcept
{
    if (this != &other) {
        // The subscription held so far must go first; overwriting the fields would leave its
        // handler on the bus.
        Reset();
        bus = std::move(other.bus);
        subscription = std::exchange(other.subscription, SignalSubscription());
    }
    return *this;
}

void ScopedSignalSubscription::Reset()
{
    if (auto state = bus.lock()) {
        // The handler may be gone already, say dropped because its owner ended; Unsubscribe would
        // then throw, even out of the destructor.
        state->TryUnsubscribe(subscription);
    }
    bus.reset();
    subscription = SignalSubscription();
}

bool ScopedSignalSubscription::IsActive() const
{
    return !subscription.IsEmpty() && !bus.expired();
}

} // namespace Engine
