#pragma once

#include "engine/platform/Reachability.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct LaunchCommandLine;

// The executable's command line. Every option is for testing and demos:
//   --headless            no window, software rendering
//   --frames N            run N frames (0 or more), then quit
//   --screenshot FILE     save the last frame as PNG
//   --data-dir DIR        use DIR as the data folder
//   --input-script FILE   play scripted input from FILE
//   --seed N              seed the random source (0 to 2^64-1)
//   --network SCHEDULE    take the network away and give it back at given frames,
//                         e.g. "off@120,on@300" (see Reachability::ParseSchedule)
//   --help, -h            print what each option does and stop
// A value follows its option as the next argument or after '=' ("--frames=10").
class LaunchOptions {
public:
    bool Headless = false;
    bool Help = false;
    std::optional<int> Frames;
    std::optional<std::string> Screenshot;
    std::optional<std::string> DataDir;
    std::optional<std::string> InputScript;
    std::optional<uint64_t> Seed;
    std::optional<std::vector<ReachabilityChange>> Network;

    // argv[0] is the program. Throws ArgumentException with a message for the user
    // on an unknown option, a missing or malformed value, a repeated option or a
    // stray argument. --help or -h anywhere gives Help and nothing else.
    static LaunchOptions Parse(int argc, const char* const* argv);
    // The arguments without the program name.
    static LaunchOptions Parse(const std::vector<std::string>& arguments);

    // Checks, before anything runs, the files the options name: the screenshot's folder exists (so a run
    // does not end in a failed save after all its frames) and the screenshot is not a folder; the input
    // script is a file. Throws ArgumentException naming the option, the path and what is wrong.
    void CheckPaths() const;

    // The command line read for a run, as the executable's main uses it: the options, or the exit code
    // when the program is to stop at once: 0 after --help (the help written to `out`), 2 after a bad
    // command line (the reason and the usage written to `err`). Without --headless and with no display
    // (neither DISPLAY nor WAYLAND_DISPLAY set) the run is headless, and one line on `err` says so and
    // how it stops.
    static LaunchCommandLine Read(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    // One line: the options' synopsis.
    static std::string Usage();
    // The synopsis and every option with what it does.
    static std::string HelpText();
};

// What LaunchOptions::Read gives: the options of a run, or none and the exit code.
struct LaunchCommandLine {
    std::optional<LaunchOptions> options;
    int exitCode = 0;
};

} // namespace Engine
