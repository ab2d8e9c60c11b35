#include "engine/platform/LaunchOptions.h"

#include "engine/core/Exceptions.h"

#include <charconv>
#include <limits>
#include <set>
#include <string_view>

namespace Engine {

namespace {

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
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return Parse(arguments);
}

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& arguments)
{
    static const std::set<std::string, std::less<>> WithValue = {"--frames",       "--screenshot", "--data-dir",
                                                                 "--input-script", "--seed",       "--network"};
    LaunchOptions options;
    std::set<std::string> seen;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0 || argument.size() == 2) {
            if (argument.size() > 1 && argument[0] == '-') {
                throw ArgumentException("unknown option \"" + argument + "\"");
            }
            throw ArgumentException("unexpected argument \"" + argument + "\"");
        }
        size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        }
        if (name != "--headless" && WithValue.count(name) == 0) {
            throw ArgumentException("unknown option \"" + name + "\"");
        }
        if (!seen.insert(name).second) {
            throw ArgumentException(name + " is given more than once");
        }
        if (name == "--headless") {
            if (value) {
                throw ArgumentException("--headless takes no value");
            }
            options.Headless = true;
            continue;
        }
        if (!value) {
            // The next argument is the value, unless it is another option.
            if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
                value = arguments[++i];
            }
        }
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
                throw ArgumentException(name + ": " + e.what());
            }
        } else {
            options.InputScript = *value;
        }
    }
    return options;
}

std::string LaunchOptions::Usage()
{
    return "usage: lanternfall [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] "
           "[--input-script FILE] [--seed N] [--network SCHEDULE]";
}

} // namespace Engine
