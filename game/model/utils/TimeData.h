#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Utils {

// The answer of the world-time service.
struct TimeData {
    std::string dateTime;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TimeData, dateTime)
};

} // namespace Utils
