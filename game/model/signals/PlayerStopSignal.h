#pragma once

namespace Signals {

// The boy stops walking.
struct PlayerStopSignal {};

} // namespace Signals
