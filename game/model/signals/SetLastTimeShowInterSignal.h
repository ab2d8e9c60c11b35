#pragma once

namespace Signals {

// Restart the interstitial capping clock.
struct SetLastTimeShowInterSignal {};

} // namespace Signals
