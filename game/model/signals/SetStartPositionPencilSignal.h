#pragma once

#include "engine/core/Math.h"

namespace Signals {

// Puts the pencil at the start of the next stroke.
struct SetStartPositionPencilSignal {
    // The last point of the drawn line.
    Engine::Vector3 Value;
};

} // namespace Signals
