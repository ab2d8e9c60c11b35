#pragma once

#include <optional>

namespace Engine {

// How the device can reach the internet, with the platform's numbering.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

const char* ToString(NetworkReachability reachability);

// Network reachability. The real check looks for a network interface that is up,
// running, not loopback and has a routable address (a desktop reports that as a
// local area network); its answer is reused for up to one second, since the game
// polls every frame. LANTERNFALL_OFFLINE=1 in the environment forces
// NotReachable; a test override beats both. Thread-safe.
class Reachability {
public:
    static NetworkReachability Current();
    // nullopt returns to the environment and the real check.
    static void SetOverride(std::optional<NetworkReachability> reachability);
    static void SetOverride(bool reachable);
    // The real check, uncached: true when an interface could reach a network.
    static bool SystemHasNetwork();
};

} // namespace Engine
