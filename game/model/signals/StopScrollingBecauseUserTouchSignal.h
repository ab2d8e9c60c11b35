#pragma once

namespace Signals {

// The user touched the level list: stop gliding.
struct StopScrollingBecauseUserTouchSignal {};

} // namespace Signals
