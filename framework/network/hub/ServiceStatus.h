#pragma once

#include <string_view>

namespace Kelvane::Scripts::Network::Hub {

// Where the hub service stands, as its owner sees it.
enum class ServiceStatus { NotInitialize = 0, Initialized = 1, Connected = 2, Closed = 3 };

// The member's name, as log lines show it.
constexpr std::string_view ToString(ServiceStatus status)
{
    switch (status) {
    case ServiceStatus::NotInitialize:
        return "NotInitialize";
    case ServiceStatus::Initialized:
        return "Initialized";
    case ServiceStatus::Connected:
        return "Connected";
    case ServiceStatus::Closed:
        return "Closed";
    }
    return "Unknown";
}

} // namespace Kelvane::Scripts::Network::Hub
