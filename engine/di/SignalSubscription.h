#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine {

namespace Detail {
class SignalBusState;
}

// Names one handler on a signal bus, as Subscribe returned it; Unsubscribe and TryUnsubscribe
// take it back. A default-made subscription names nothing.
class SignalSubscription {
public:
    SignalSubscription() = default;
    bool IsEmpty() const { return id == 0; }
    friend bool operator==(const SignalSubscription&, const SignalSubscription&) = default;

private:
    friend class Detail::SignalBusState;
    SignalSubscription(std::size_t signal, std::uint64_t id) : signal(signal), id(id) {}
    std::size_t signal = 0;
    std::uint64_t id = 0;
};

} // namespace Engine
