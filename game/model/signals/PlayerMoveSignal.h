#pragma once

namespace Signals {

// The boy walks the drawn line (fired at every physics step of the short window after the finger lifts).
struct PlayerMoveSignal {};

} // namespace Signals
