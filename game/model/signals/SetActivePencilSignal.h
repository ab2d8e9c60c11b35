#pragma once

namespace Signals {

// Shows or hides the pencil.
struct SetActivePencilSignal {
    // Shown (true) or hidden.
    bool Value = false;
};

} // namespace Signals
