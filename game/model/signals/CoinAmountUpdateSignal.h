#pragma once

namespace Signals {

// The coin balance changed.
struct CoinAmountUpdateSignal {};

} // namespace Signals
