#pragma once

#include "engine/async/Task.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/network/hub/ServiceStatus.h"

namespace Kelvane::Scripts::Network::Hub {

// A long-lived connection to a real-time server that its owner opens, closes and watches.
class IWebSocketService {
public:
    virtual ~IWebSocketService() = default;

    virtual Engine::ReadOnlyReactiveProperty<ServiceStatus>& State() const = 0;
    [[nodiscard]] virtual Engine::Task<void> OpenConnection() = 0;
    [[nodiscard]] virtual Engine::Task<void> CloseConnection() = 0;
};

} // namespace Kelvane::Scripts::Network::Hub
