#pragma once

#include "engine/di/SignalSubscription.h"

#include <memory>

namespace Engine {

namespace Detail {
class SignalBusState;
}

// A subscription that unsubscribes when it is destroyed or reset, so a handler never outlives the
// object that holds it. Safe when the bus is gone first. Move-only.
class ScopedSignalSubscription {
public:
    ScopedSignalSubscription() = default;
    ScopedSignalSubscription(std::weak_ptr<Detail::SignalBusState> bus, SignalSubscription subscription);
    ScopedSignalSubscription(ScopedSignalSubscription&& other) noexcept;
    ScopedSignalSubscription& operator=(ScopedSignalSubscription&& other) noexcept;
    ScopedSignalSubscription(const ScopedSignalSubscription&) = delete;
    ScopedSignalSubscription& operator=(const ScopedSignalSubscription&) = delete;
    ~ScopedSignalSubscription() { Reset(); }

    // Unsubscribes now (nothing when already done).
    void Reset();
    bool IsActive() const;
    const SignalSubscription& Subscription() const { return subscription; }

private:
    std::weak_ptr<Detail::SignalBusState> bus;
    SignalSubscription subscription;
};

} // namespace Engine
