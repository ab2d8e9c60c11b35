#pragma once

namespace GamePlay {

// The touch machine's states, as the drawing reads them at every physics step.
enum class InputState {
    PreTouch = 0,  // no drawing touch yet
    OnTouch = 1,   // drawing
    LateTouch = 2, // the short window after the finger lifted
};

} // namespace GamePlay
