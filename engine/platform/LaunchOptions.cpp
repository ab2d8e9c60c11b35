/*
 * Turns the command line into checked options, or into a message and an exit code. Reading goes
 * through parsing, help, path checks and the display test, and stops early at help or an error.
 * Parsing and path checks report trouble by throwing ArgumentException, which the reading step
 * prints together with the usage line. Between calls only the constant table of option names is
 * kept.
 */
#include "engine/platform/LaunchOptions.h"

#include "engine/core/Exceptions.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <set>
#include <string_view>
#include <unistd.h>

namespace Engine {

namespace {

// Accepts plain digits from 0 to max. from_chars alone would take "-5" for a signed type and stop
// quietly at the x of "12x", so the digit test and the end check refuse both. A number too large
// for the type comes back as an error: 18446744073709551616 is one too many for uint64_t.
template <typename Number> Number ParseNumber(const std::string& option, const std::string& text, Number max)
{
    Number value{};
    const char* end = text.data() + text.size();
    bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!digitsOnly || error != std::errc() || stop != end || value > max) {
        throw ArgumentException(option + ": \"" + text + "\" is not a whole number from 0 to " + std::to_string(max));
    }
    return value;
}

} // namespace

LaunchOptions LaunchOptions::Parse(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program name. A null entry becomes an empty string, which the
    // other overload refuses.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return Parse(arguments);
}

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& arguments)
{
    // Options that need a value. A new one belongs here, in the branches at the end of the loop,
    // and in Usage() and HelpText().
    static const std::set<std::string, std::less<>> WithValue = {"--frames",       "--screenshot", "--data-dir",
                                                                 "--input-script", "--seed",       "--network"};
    LaunchOptions options;
    // Help is looked for before anything is checked, so "--bogus --help" still prints the help. It
    // wins even where it stands as a value, as in "--data-dir -h", and no other option is then
    // read.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.Help = true;
            return options;
        }
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Catches whatever is not "--" plus a name. "-x" and a bare "--" are called unknown
        // options; "file", "-" and an empty string are unexpected arguments.
        if (argument.rfind("--", 0) != 0 || argument.size() == 2) {
            if (argument.size() > 1 && argument[0] == '-') {
                throw ArgumentException("unknown option \"" + argument + "\"");
            }
            throw ArgumentException("unexpected argument \"" + argument + "\"");
        }
        size_t equals = argument.find('=');
        // Splits at the first '=', so "--data-dir=a=b" gives the value "a=b". Without '=', substr
        // takes the whole argument.
        std::string name = argument.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        }
        if (name != "--headless" && WithValue.count(name) == 0) {
            throw ArgumentException("unknown option \"" + name + "\"");
        }
        // Both spellings count as the same option: "--seed 1 --seed=2" is refused.
        if (!seen.insert(name).second) {
            throw ArgumentException(name + " is given more than once");
        }
        if (name == "--headless") {
            // "--headless=" is refused too, because an empty text after '=' is still a value here.
            if (value) {
                throw ArgumentException("--headless takes no value");
            }
            options.Headless = true;
            continue;
        }
        if (!value) {
            // The next argument is the value, unless it is another option.
            if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
                // Advancing i keeps the value from being read as an argument of its own. A value
                // may start with one dash; one that starts with two must use the '=' form.
                value = arguments[++i];
            }
        }
        // Covers "--frames=", a last argument without a value, and "--frames --seed 3", where the
        // next option is not taken as the value.
        if (!value || value->empty()) {
            throw ArgumentException(name + " needs a value");
        }
        if (name == "--frames") {
            options.Frames = ParseNumber<int>(name, *value, std::numeric_limits<int>::max());
        } else if (name == "--seed") {
            options.Seed = ParseNumber<uint64_t>(name, *value, std::numeric_limits<uint64_t>::max());
        } else if (name == "--screenshot") {
            options.Screenshot = *value;
        } else if (name == "--data-dir") {
            options.DataDir = *value;
        } else if (name == "--network") {
            try {
                options.Network = Reachability::ParseSchedule(*value);
            } catch (const ArgumentException& e) {
                // Thrown again so that the message names the option.
                throw ArgumentException(name + ": " + e.what());
            }
        } else {
            // Only --input-script is left. A name added to the table without its own branch would
            // end up here.
            options.InputScript = *value;
        }
    }
    return options;
}

// Kept apart from Parse(), which does not touch the file system for these paths. The results hold
// only for this moment, since files can change before they are used.
void LaunchOptions::CheckPaths() const
{
    namespace fs = std::filesystem;
    // With an error code the queries answer false instead of throwing filesystem_error, which
    // Read() does not catch. A folder that cannot be examined is therefore reported as missing.
    std::error_code ec;
    if (Screenshot) {
        // Made absolute so that a bare name has a parent: "shot.png" started in /work gives the
        // folder /work, where the relative path would give an empty one.
        const fs::path file = fs::absolute(*Screenshot, ec).lexically_normal();
        const fs::path folder = file.parent_path();
        if (fs::is_directory(file, ec)) {
            throw ArgumentException("--screenshot: " + *Screenshot + " is a folder; name the PNG file to write");
        }
        if (!fs::exists(folder, ec)) {
            throw ArgumentException("--screenshot: the folder " + folder.string() + " does not exist");
        }
        if (!fs::is_directory(folder, ec)) {
            throw ArgumentException("--screenshot: " + folder.string() + " is not a folder");
        }
        // Creating a file needs both write and search permission on its folder.
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            throw ArgumentException("--screenshot: cannot write into the folder " + folder.string() + " (" +
                                    std::strerror(errno) + ")");
        }
    }
    if (InputScript) {
        // Tested first because exists() is also true for a folder. The script's content is not
        // read here.
        if (fs::is_directory(*InputScript, ec)) {
            throw ArgumentException("--input-script: " + *InputScript + " is a folder, not an input script file");
        }
        if (!fs::exists(*InputScript, ec)) {
            throw ArgumentException("--input-script: " + *InputScript + " does not exist");
        }
    }
}

// result.options is assigned only when the game should go on; after help or an error it stays as
// constructed. Help goes to out, errors and the headless notice to err.
LaunchCommandLine LaunchOptions::Read(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    LaunchCommandLine result;
    LaunchOptions options;
    try {
        options = Parse(argc, argv);
        if (options.Help) {
            out << HelpText();
            return result;
        }
        options.CheckPaths();
    } catch (const ArgumentException& e) {
        err << "lanternfall: " << e.what() << "\n\n"
            << Usage() << "\n(lanternfall --help says what each option does)\n";
        result.exitCode = 2;
        return result;
    }
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    // Looks only at the variables and does not try to connect, so a display that is named but not
    // working passes. An explicit --headless skips the notice.
    if (!options.Headless && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        options.Headless = true;
        err << "lanternfall: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game runs headless, "
               "without a window; "
            << (options.Frames ? "it stops after " + std::to_string(*options.Frames) + " frames"
                               : std::string("press Ctrl+C to stop it"))
            << "\n";
    }
    // Moved last, because the notice above still reads options.Frames.
    result.options = std::move(options);
    return result;
}

// Ends without a line break; Read() and HelpText() add their own.
std::string LaunchOptions::Usage()
{
    return "usage: lanternfall [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] "
           "[--input-script FILE] [--seed N] [--network SCHEDULE] [--help]";
}

std::string LaunchOptions::HelpText()
{
    return Usage() + "\n\n"
                     "Plays Lanternfall in a portrait window. The options serve testing and demos:\n"
                     "  --headless            draw in memory, without a window (also when no display is found)\n"
                     "  --frames N            run N frames (0 or more), then quit; headless, as fast as they go\n"
                     "  --screenshot FILE     save the last frame as a PNG file (its folder must exist)\n"
                     "  --data-dir DIR        keep preferences and logs in DIR instead of the user's data folder\n"
                     "  --input-script FILE   play the scripted touches of FILE (JSON)\n"
                     "  --seed N              seed the random source with N (0 to 2^64-1)\n"
                     "  --network SCHEDULE    take the network away and give it back at given frames, e.g.\n"
                     "                        off@120,on@300 (the game's connection checks see it)\n"
                     "  --help, -h            print this help and stop\n"
                     "A value follows its option as the next argument or after '=' (--frames=10).\n";
}

} // namespace Engine
