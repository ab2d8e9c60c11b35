#pragma once

#include <cstdint>

namespace Kelvane::CustomTimeline {

// Where a counter or slider clip takes its progress from ("curveType" in clip params, by name).
enum class TimelineCurve : uint8_t {
    Linear = 0, // the clip's time over its duration
    Custom = 1, // the clip's animated `curve` value at its time
};

} // namespace Kelvane::CustomTimeline
