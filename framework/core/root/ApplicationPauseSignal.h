#pragma once

namespace Kelvane::Scripts {

// Whether the application went to the background (true) or came back (false).
struct ApplicationPauseSignal {
    bool PauseStatus = false;
};

} // namespace Kelvane::Scripts
