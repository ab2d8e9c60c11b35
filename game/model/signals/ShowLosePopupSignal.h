#pragma once

namespace Signals {

// The level is lost: show the lose popup.
struct ShowLosePopupSignal {};

} // namespace Signals
