#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// A parameter value as the analytics SDK takes it: a text, a double, a 64-bit integer or an int.
using AnalyticsValue = std::variant<std::string, double, int64_t, int>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    // In the order given.
    std::vector<AnalyticsParameter> parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

// The analytics SDK's event logging as the game drives it: events with no parameter, one typed parameter, or
// several in order. LocalAnalyticsSdk stands in for it on the desktop; RecordingAnalyticsSdk is the form for
// tests. Main thread only.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    virtual void Log(const AnalyticsEvent& event) = 0;

    void LogEvent(std::string_view name) { Log({std::string(name), {}}); }
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value)
    {
        Log({std::string(name), {{std::string(parameterName), std::string(value)}}});
    }
    void LogEvent(std::string_view name, std::string_view parameterName, double value)
    {
        Log({std::string(name), {{std::string(parameterName), value}}});
    }
    void LogEvent(std::string_view name, std::string_view parameterName, int64_t value)
    {
        Log({std::string(name), {{std::string(parameterName), value}}});
    }
    void LogEvent(std::string_view name, std::string_view parameterName, int value)
    {
        Log({std::string(name), {{std::string(parameterName), value}}});
    }
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters)
    {
        Log({std::string(name), std::move(parameters)});
    }
};

} // namespace Engine
