#pragma once

#include "engine/di/SignalBus.h"

#include <cstddef>
#include <vector>

namespace Engine::Testing {

// Records every T fired on a bus while it lives (T must be copyable).
//   Engine::Testing::SignalRecorder<ShowWinPopupSignal> wins(*bus);
//   ... EXPECT_EQ(wins.Count(), 1u);
template <class T> class SignalRecorder {
public:
    explicit SignalRecorder(SignalBus& bus)
        : subscription(bus.SubscribeScoped<T>([this](const T& signal) { received.push_back(signal); }))
    {
    }
    SignalRecorder(const SignalRecorder&) = delete;
    SignalRecorder& operator=(const SignalRecorder&) = delete;

    const std::vector<T>& Signals() const { return received; }
    std::size_t Count() const { return received.size(); }
    const T& Last() const { return received.back(); }
    void Clear() { received.clear(); }

private:
    std::vector<T> received;
    ScopedSignalSubscription subscription;
};

} // namespace Engine::Testing
