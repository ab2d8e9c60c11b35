#pragma once

#include "framework/core/extras/CycleTimeType.h"

namespace Kelvane::Scripts {

// How long the application stayed in the background, for the countdown timers to catch up.
struct UpdateTimeAfterFocusSignal {
    // Seconds.
    double MinimizeTime = 0;
    Utilities::CycleTimeType CycleTimeType = Utilities::CycleTimeType::Second;
};

} // namespace Kelvane::Scripts
