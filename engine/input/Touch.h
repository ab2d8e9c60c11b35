#pragma once

#include "engine/core/Math.h"

namespace Engine {

// How a finger changed during the current frame.
enum class TouchPhase {
    Began,      // went down this frame
    Moved,      // down before this frame and moved during it
    Stationary, // down before this frame and did not move
    Ended,      // lifted this frame (reported for this one frame, then gone)
};

// One finger on the screen as the current frame sees it. Positions are logical
// screen pixels (see Input).
struct Touch {
    // Small number given when the finger went down: the lowest not held by another
    // finger, so the first finger is 0. Stays the same while the finger is down.
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame (zero in the Began frame).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Engine
