#pragma once

namespace Signals {

// The level is won: show the win popup.
struct ShowWinPopupSignal {};

} // namespace Signals
