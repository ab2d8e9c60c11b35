#pragma once

#include "engine/core/Lifetime.h"
#include "engine/di/SignalSubscription.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Detail {

// The channels of one signal bus, shared with the scoped subscriptions that outlive nothing but
// may be destroyed after the bus.
//
// Fire walks a channel by index up to the handler count it had when the fire began, so handlers
// added during a fire wait for the next one. A handler removed during a fire is only marked
// inactive (and skipped from then on, in this fire too); the channel drops marked handlers once
// no fire of it is running, so a handler's function object is never destroyed while it runs.
class SignalBusState : public std::enable_shared_from_this<SignalBusState> {
public:
    using Handler = std::function<void(const void*)>;

    void Declare(std::size_t signal, const std::string& name);
    bool IsDeclared(std::size_t signal) const;
    SignalSubscription Subscribe(std::size_t signal, const std::string& name, Handler handler, LifetimeToken owner);
    void Unsubscribe(const SignalSubscription& subscription);
    bool TryUnsubscribe(const SignalSubscription& subscription);
    void Fire(std::size_t signal, const std::string& name, const void* payload);
    std::size_t SubscriberCount(std::size_t signal) const;

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        LifetimeToken owner;
        bool active = true;
    };
    struct Channel {
        std::string name;
        std::vector<std::unique_ptr<Slot>> slots;
        int firing = 0;
        bool hasRemoved = false;
    };

    Channel* Find(std::size_t signal) const;
    Channel& Require(std::size_t signal, const std::string& name, const char* action) const;
    void Remove(Channel& channel, Slot& slot);
    void Compact(Channel& channel);
    Slot* FindActive(const SignalSubscription& subscription, Channel*& channel) const;

    std::vector<std::unique_ptr<Channel>> channels;
    std::uint64_t nextId = 1;
};

} // namespace Engine::Detail
