#pragma once

namespace Kelvane::Scripts::Utilities {

// The tick of a countdown: a day (86400 s), an hour (3600 s), a minute (60 s) or a second.
enum class CycleTimeType { Day = 0, Hour = 1, Minute = 2, Second = 3 };

} // namespace Kelvane::Scripts::Utilities
