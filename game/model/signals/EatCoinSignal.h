#pragma once

namespace Signals {

// The boy picked a coin.
struct EatCoinSignal {
    // Never set by the firer, never read by the handler.
    int coinAmount = 0;
};

} // namespace Signals
