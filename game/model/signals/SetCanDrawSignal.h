#pragma once

namespace Signals {

// Allows or forbids drawing.
struct SetCanDrawSignal {
    // Drawing allowed (true) or forbidden.
    bool Value = false;
};

} // namespace Signals
