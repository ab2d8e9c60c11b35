#pragma once

#include "engine/platform/Reachability.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The executable's command line. Every option is for testing and demos:
//   --headless            no window, software rendering
//   --frames N            run N frames (0 or more), then quit
//   --screenshot FILE     save the last frame as PNG
//   --data-dir DIR        use DIR as the data folder
//   --input-script FILE   play scripted input from FILE
//   --seed N              seed the random source (0 to 2^64-1)
//   --network SCHEDULE    take the network away and give it back at given frames,
//                         e.g. "off@120,on@300" (see Reachability::ParseSchedule)
// A value follows its option as the next argument or after '=' ("--frames=10").
class LaunchOptions {
public:
    bool Headless = false;
    std::optional<int> Frames;
    std::optional<std::string> Screenshot;
    std::optional<std::string> DataDir;
    std::optional<std::string> InputScript;
    std::optional<uint64_t> Seed;
    std::optional<std::vector<ReachabilityChange>> Network;

    // argv[0] is the program. Throws ArgumentException with a message for the user
    // on an unknown option, a missing or malformed value, a repeated option or a
    // stray argument.
    static LaunchOptions Parse(int argc, const char* const* argv);
    // The arguments without the program name.
    static LaunchOptions Parse(const std::vector<std::string>& arguments);

    static std::string Usage();
};

} // namespace Engine
