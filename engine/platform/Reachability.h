#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// How the device can reach the internet, with the platform's numbering.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

const char* ToString(NetworkReachability reachability);

// One step of a reachability schedule: from `frame` on (Time::FrameCount()), the
// network is `reachability`.
struct ReachabilityChange {
    int64_t frame = 0;
    NetworkReachability reachability = NetworkReachability::NotReachable;

    bool operator==(const ReachabilityChange&) const = default;
};

// Network reachability. The real check looks for a network interface that is up,
// running, not loopback and has a routable address (a desktop reports that as a
// local area network); its answer is reused for up to one second, since the game
// polls every frame. LANTERNFALL_OFFLINE=1 in the environment forces
// NotReachable. A schedule (the executable's `--network` option, or a test) takes
// the network away and gives it back at given frames: from its first change on, the
// latest change whose frame has come decides; before it, the environment and the
// real check do. A test override beats everything. Thread-safe.
class Reachability {
public:
    static NetworkReachability Current();
    // nullopt returns to the schedule, the environment and the real check.
    static void SetOverride(std::optional<NetworkReachability> reachability);
    static void SetOverride(bool reachable);

    // Replaces the schedule (an empty one removes it); the changes are sorted by frame,
    // and of two changes at one frame the later one counts.
    static void SetSchedule(std::vector<ReachabilityChange> changes);
    static std::vector<ReachabilityChange> Schedule();
    // Reads a schedule text: comma-separated "STATE@FRAME" items, STATE one of "off"
    // (NotReachable), "on" (a local area network) or "carrier" (carrier data), FRAME a
    // whole number of frames: "off@120,on@300" takes the network away at frame 120 and
    // gives it back at frame 300. Throws ArgumentException naming the bad item.
    static std::vector<ReachabilityChange> ParseSchedule(std::string_view text);
    // The schedule as ParseSchedule reads it ("off@120,on@300").
    static std::string FormatSchedule(const std::vector<ReachabilityChange>& changes);
    // The real check, uncached: true when an interface could reach a network.
    static bool SystemHasNetwork();
};

} // namespace Engine
