#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Opens web addresses with the system opener (xdg-open). Only http and https
// addresses are accepted, so an address can never name a local file, another
// program's scheme, or look like an option to the opener. The opener is started
// with an argument list (posix_spawnp), never through a shell. Main thread only.
class UrlOpener {
public:
    // Starts a program: arguments[0] is the program name, looked up in PATH.
    // True when it started.
    using Spawner = std::function<bool(const std::vector<std::string>& arguments)>;

    static constexpr const char* OpenerProgram = "xdg-open";

    // "http://" or "https://" (any case) followed by a host, with no spaces or
    // control characters anywhere.
    static bool IsAllowed(std::string_view url);

    // Hands an allowed address to the opener; true when it was started. A refused
    // address is logged without its text (addresses can carry tokens).
    static bool Open(std::string_view url);

    // Replaces how the opener is started (tests record the arguments); an empty
    // function restores the real spawn.
    static void SetSpawner(Spawner spawner);

    // The real spawn: posix_spawnp with the caller's environment, default signal
    // handling in the child, and a detached reaper so no zombie is left.
    static bool Spawn(const std::vector<std::string>& arguments);
};

} // namespace Engine
