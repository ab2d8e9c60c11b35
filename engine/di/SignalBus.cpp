/*
 * Forwards the bus's type-erased calls to a shared SignalBusState, which holds the channels and
 * handlers. The header's templates have by then turned the signal type into an id, a name and an
 * untyped payload pointer.
 */
#include "engine/di/SignalBus.h"

#include "engine/di/detail/SignalBusState.h"

namespace Engine {

// Shared ownership lets scoped subscriptions watch the state through a weak pointer, and lets a
// running fire keep it alive after the bus is destroyed.
SignalBus::SignalBus() : state(std::make_shared<Detail::SignalBusState>()) {}

SignalBus::~SignalBus() = default;

void SignalBus::Unsubscribe(const SignalSubscription& subscription)
{
    state->Unsubscribe(subscription);
}

bool SignalBus::TryUnsubscribe(const SignalSubscription& subscription)
{
    return state->TryUnsubscribe(subscription);
}

void SignalBus::DeclareById(std::size_t signal, const std::string& name)
{
    state->Declare(signal, name);
}

bool SignalBus::IsDeclaredById(std::size_t signal) const
{
    return state->IsDeclared(signal);
}

SignalSubscription SignalBus::SubscribeById(std::size_t signal, const std::string& name, Handler handler,
                                            LifetimeToken owner)
{
    return state->Subscribe(signal, name, std::move(handler), std::move(owner));
}

void SignalBus::FireById(std::size_t signal, const std::string& name, const void* payload)
{
    state->Fire(signal, name, payload);
}

std::size_t SignalBus::SubscriberCountById(std::size_t signal) const
{
    return state->SubscriberCount(signal);
}

} // namespace Engine
