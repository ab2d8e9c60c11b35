#pragma once

#include "engine/core/Math.h"

namespace Signals {

// Moves the pencil.
struct PencilMoveSignal {
    // Where the pencil should go.
    Engine::Vector3 Value;
};

} // namespace Signals
