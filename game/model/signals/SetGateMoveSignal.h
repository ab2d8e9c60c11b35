#pragma once

namespace Signals {

// A button opens its gates.
struct SetGateMoveSignal {
    // The gate id of the pressed button.
    int Value = 0;
};

} // namespace Signals
