#pragma once

namespace Signals {

// A switch turns its gates.
struct SetGateRotateSignal {
    // The switch's state.
    bool Value = false;
};

} // namespace Signals
