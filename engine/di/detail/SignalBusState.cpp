/*
 * Keeps one channel per declared signal, in a vector indexed by signal id, with the channel's
 * handlers in subscription order. Handlers may subscribe, unsubscribe or fire again while Fire
 * walks the slots, so removal has two steps: Remove marks a slot inactive, and Compact erases
 * marked slots once no fire of that channel is running.
 */
#include "engine/di/detail/SignalBusState.h"

#include "engine/core/Exceptions.h"

#include <algorithm>

namespace Engine::Detail {

void SignalBusState::Declare(std::size_t signal, const std::string& name)
{
    // The id is the index: declaring id 5 on an empty bus grows the vector to 6 entries, and the
    // null ones at 0 to 4 mean undeclared.
    if (signal >= channels.size()) {
        channels.resize(signal + 1);
    }
    if (channels[signal]) {
        throw InvalidOperationException("Signal '" + name + "' is declared twice on the signal bus");
    }
    channels[signal] = std::make_unique<Channel>();
    channels[signal]->name = name;
}

bool SignalBusState::IsDeclared(std::size_t signal) const
{
    return Find(signal) != nullptr;
}

SignalSubscription SignalBusState::Subscribe(std::size_t signal, const std::string& name, Handler handler,
                                             LifetimeToken owner)
{
    Channel& channel = Require(signal, name, "Subscribe to");
    auto slot = std::make_unique<Slot>();
    slot->id = nextId++;
    slot->handler = std::move(handler);
    slot->owner = std::move(owner);
    const std::uint64_t id = slot->id;
    channel.slots.push_back(std::move(slot));
    return SignalSubscription(signal, id);
}

void SignalBusState::Unsubscribe(const SignalSubscription& subscription)
{
    Channel* channel = nullptr;
    Slot* slot = FindActive(subscription, channel);
    if (!slot) {
        // The channel is null for an empty subscription or an undeclared signal, so there is no
        // name to report.
        const std::string signalName = channel ? "'" + channel->name + "'" : "a signal of this bus";
        throw InvalidOperationException("Unsubscribe of a handler that is not subscribed to " + signalName);
    }
    Remove(*channel, *slot);
}

bool SignalBusState::TryUnsubscribe(const SignalSubscription& subscription)
{
    Channel* channel = nullptr;
    Slot* slot = FindActive(subscription, channel);
    if (!slot) {
        return false;
    }
    Remove(*channel, *slot);
    return true;
}

void SignalBusState::Fire(std::size_t signal, const std::string& name, const void* payload)
{
    Channel& channel = Require(signal, name, "Fire of");
    // A handler may drop the last outside reference to the bus; the channels stay until the fire ends.
    auto keepAlive = shared_from_this();
    // Declared after keepAlive, so it is destroyed first, while the channel still exists. As a
    // destructor it also runs when a handler throws; otherwise the firing count would stay above 0
    // and removed slots would never be erased.
    struct FiringScope {
        SignalBusState& state;
        Channel& channel;
        ~FiringScope()
        {
            if (--channel.firing == 0 && channel.hasRemoved) {
                state.Compact(channel);
            }
        }
    } scope{*this, channel};
    ++channel.firing;

    // Fixing the count keeps new handlers out of this fire: with 3 slots, a fourth added by a
    // handler waits for the next one. The list cannot shrink meanwhile, because firing is above 0.
    const std::size_t count = channel.slots.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Slots are held by pointer, so this reference stays valid when a handler's Subscribe
        // makes the vector reallocate.
        Slot& slot = *channel.slots[i];
        if (!slot.active) {
            continue;
        }
        if (slot.owner.IsEnded()) {
            Remove(channel, slot);
            continue;
        }
        slot.handler(payload);
    }
}

std::size_t SignalBusState::SubscriberCount(std::size_t signal) const
{
    const Channel* channel = Find(signal);
    if (!channel) {
        return 0;
    }
    // A slot whose owner has ended stays in the list until a fire reaches it, so the owner is
    // checked here too.
    return static_cast<std::size_t>(std::count_if(channel->slots.begin(), channel->slots.end(), [](const auto& slot) {
        return slot->active && slot->owner.IsAlive();
    }));
}

SignalBusState::Channel* SignalBusState::Find(std::size_t signal) const
{
    return signal < channels.size() ? channels[signal].get() : nullptr;
}

SignalBusState::Channel& SignalBusState::Require(std::size_t signal, const std::string& name, const char* action) const
{
    Channel* channel = Find(signal);
    if (!channel) {
        throw InvalidOperationException(std::string(action) + " undeclared signal '" + name +
                                        "': declare it in an installer with DeclareSignal<" + name + ">()");
    }
    return *channel;
}

void SignalBusState::Remove(Channel& channel, Slot& slot)
{
    slot.active = false;
    slot.owner = LifetimeToken();
    // During a fire the slot and its handler are kept, since the handler may be the one now
    // running and unsubscribing itself. With nested fires, the outermost one of this channel
    // erases it.
    if (channel.firing > 0) {
        channel.hasRemoved = true;
        return;
    }
    Compact(channel);
}

void SignalBusState::Compact(Channel& channel)
{
    std::erase_if(channel.slots, [](const auto& slot) { return !slot->active; });
    channel.hasRemoved = false;
}

SignalBusState::Slot* SignalBusState::FindActive(const SignalSubscription& subscription, Channel*& channel) const
{
    channel = subscription.IsEmpty() ? nullptr : Find(subscription.signal);
    if (!channel) {
        return nullptr;
    }
    for (const auto& slot : channel->slots) {
        if (slot->id == subscription.id) {
            // A match that is inactive was removed during a fire still running; it counts as not
            // subscribed, so a second Unsubscribe throws.
            return slot->active ? slot.get() : nullptr;
        }
    }
    return nullptr;
}

} // namespace Engine::Detail
