/*
 * Answers whether the game has a network, from the first source that has an opinion: the override,
 * the schedule, the environment, then the system's interfaces. One shared state behind a mutex
 * holds the override, the schedule and the last system answer, so setters and Current may run on
 * different threads. A schedule text passes through ParseSchedule, which keeps the order of the
 * text, and then SetSchedule, which sorts it; the lookup for a frame relies on that sorting.
 */
#include "engine/platform/Reachability.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>

namespace Engine {

namespace {

// The mutex guards the other fields. An empty checkedAt means there is no system answer to reuse,
// and lastResult then says nothing.
struct ReachabilityState {
    std::mutex mutex;
    std::optional<NetworkReachability> override;
    std::vector<ReachabilityChange> schedule;
    std::optional<std::chrono::steady_clock::time_point> checkedAt;
    bool lastResult = false;
};

ReachabilityState& State()
{
    static ReachabilityState state;
    return state;
}

constexpr auto RecheckAfter = std::chrono::seconds(1);

struct StateWord {
    std::string_view word;
    NetworkReachability reachability;
};

// Read in both directions: ParseSchedule looks up the word, FormatSchedule the state. Words and
// states must both stay unique, or a formatted schedule would not read back the same.
constexpr StateWord StateWords[] = {
    {"off", NetworkReachability::NotReachable},
    {"on", NetworkReachability::ReachableViaLocalAreaNetwork},
    {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
};

// The state the schedule gives for `frame`, or nullopt before its first change.
std::optional<NetworkReachability> Scheduled(const std::vector<ReachabilityChange>& schedule, int64_t frame)
{
    // Needs the changes sorted by frame. With off@120,on@300, frame 119 gives nullopt, 120 to 299
    // give NotReachable and 300 onwards gives the local network. Of two changes at one frame the
    // second overwrites the first.
    std::optional<NetworkReachability> state;
    for (const ReachabilityChange& change : schedule) {
        if (change.frame > frame) {
            break;
        }
        state = change.reachability;
    }
    return state;
}

bool ForcedOffline()
{
    const char* value = std::getenv("LANTERNFALL_OFFLINE");
    // Only the exact text "1" counts; "true" or "01" leaves the real check in charge.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool IsRoutable(const sockaddr* address)
{
    // Any IPv4 address passes here; the loopback one is kept out by the interface flag tested in
    // SystemHasNetwork.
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
    // Reached only by a number cast to the enum that matches none of its names.
    return "Unknown";
}

NetworkReachability Reachability::Current()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.override) {
        return *state.override;
    }
    if (auto scheduled = Scheduled(state.schedule, Time::FrameCount())) {
        return *scheduled;
    }
    if (ForcedOffline()) {
        return NetworkReachability::NotReachable;
    }
    auto now = std::chrono::steady_clock::now();
    // A check made at 10.0 s serves calls until just before 11.0 s. The steady clock keeps this
    // right when the wall clock is set. The lock stays held during the check, so threads arriving
    // together share one answer.
    if (!state.checkedAt || now - *state.checkedAt >= RecheckAfter) {
        state.lastResult = SystemHasNetwork();
        state.checkedAt = now;
    }
    // The system check tells only yes or no, so the carrier state can come only from an override
    // or a schedule.
    return state.lastResult ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(std::optional<NetworkReachability> reachability)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.override = reachability;
    // Drops the remembered answer, so the first system check after an override is lifted is a
    // fresh one.
    state.checkedAt.reset();
}

void Reachability::SetOverride(bool reachable)
{
    // Either value sets an override; only the other overload, given nullopt, can lift it.
    SetOverride(std::optional(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable));
}

void Reachability::SetSchedule(std::vector<ReachabilityChange> changes)
{
    // A stable sort keeps changes at one frame in their given order, which lets the later one win.
    // It works on the caller's copy, before the lock is taken.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ReachabilityChange& a, const ReachabilityChange& b) { return a.frame < b.frame; });
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.schedule = std::move(changes);
}

std::vector<ReachabilityChange> Reachability::Schedule()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The copy is made while the lock is held; a reference would let callers read the schedule
    // unguarded.
    return state.schedule;
}

std::vector<ReachabilityChange> Reachability::ParseSchedule(std::string_view text)
{
    std::vector<ReachabilityChange> changes;
    size_t start = 0;
    // With `<=`, an empty text or a trailing comma still yields one empty item, which is refused
    // for having no '@'.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Always throws, so the code after each call may rely on the condition it tested, such as
        // found not being null.
        auto fail = [&item](const char* why) {
            throw ArgumentException("network schedule item \"" + std::string(item) + "\": " + why +
                                    " (items are STATE@FRAME, STATE off, on or carrier: \"off@120,on@300\")");
        };
        size_t at = item.find('@');
        if (at == std::string_view::npos) {
            fail("no '@'");
        }
        std::string_view word = item.substr(0, at);
        std::string_view number = item.substr(at + 1);
        const StateWord* found = nullptr;
        for (const StateWord& w : StateWords) {
            if (w.word == word) {
                found = &w;
            }
        }
        if (found == nullptr) {
            fail("unknown state");
        }
        int64_t frame = 0;
        auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
        // from_chars would accept a minus sign, so the digit test refuses "-5"; a number too large
        // for int64_t shows up in `error`.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos ||
            error != std::errc() || end != number.data() + number.size()) {
            fail("the frame is not a whole number");
        }
        changes.push_back({frame, found->reachability});
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return changes;
}

std::string Reachability::FormatSchedule(const std::vector<ReachabilityChange>& changes)
{
    // An empty schedule gives an empty text, which ParseSchedule does not accept.
    std::string text;
    for (const ReachabilityChange& change : changes) {
        if (!text.empty()) {
            text += ',';
        }
        for (const StateWord& w : StateWords) {
            if (w.reachability == change.reachability) {
                text += w.word;
            }
        }
        text += '@' + std::to_string(change.frame);
    }
    return text;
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
        // The list may hold entries without an address, so the null test must come before
        // IsRoutable reads it. UP means the interface is enabled, RUNNING that it is operational;
        // both are required.
        found = i->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                (flags & IFF_LOOPBACK) == 0 && IsRoutable(i->ifa_addr);
    }
    ::freeifaddrs(interfaces);
    return found;
}

} // namespace Engine
