#pragma once

namespace Kelvane::Scripts {

// Levels of the framework's log service (there is no level 0).
enum class LogLevel { LOG = 1, WARNING = 2, ERROR = 3, EXCEPTION = 4 };

} // namespace Kelvane::Scripts
