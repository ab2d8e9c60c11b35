#include "engine/platform/Reachability.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>

namespace Engine {

namespace {

struct ReachabilityState {
    std::mutex mutex;
    std::optional<NetworkReachability> override;
    std::optional<std::chrono::steady_clock::time_point> checkedAt;
    bool lastResult = false;
};

ReachabilityState& State()
{
    static ReachabilityState state;
    return state;
}

constexpr auto RecheckAfter = std::chrono::seconds(1);

bool ForcedOffline()
{
    const char* value = std::getenv("LANTERNFALL_OFFLINE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool IsRoutable(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        return true;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

} // namespace

const char* ToString(NetworkReachability reachability)
{
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

NetworkReachability Reachability::Current()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.override) {
        return *state.override;
    }
    if (ForcedOffline()) {
        return NetworkReachability::NotReachable;
    }
    auto now = std::chrono::steady_clock::now();
    if (!state.checkedAt || now - *state.checkedAt >= RecheckAfter) {
        state.lastResult = SystemHasNetwork();
        state.checkedAt = now;
    }
    return state.lastResult ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(std::optional<NetworkReachability> reachability)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.override = reachability;
    state.checkedAt.reset();
}

void Reachability::SetOverride(bool reachable)
{
    SetOverride(std::optional(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable));
}

bool Reachability::SystemHasNetwork()
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool found = false;
    for (ifaddrs* i = interfaces; i != nullptr && !found; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        found = i->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                (flags & IFF_LOOPBACK) == 0 && IsRoutable(i->ifa_addr);
    }
    ::freeifaddrs(interfaces);
    return found;
}

} // namespace Engine
