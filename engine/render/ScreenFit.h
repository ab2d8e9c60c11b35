#pragma once

#include "engine/core/Math.h"

namespace Engine {

// Where the logical screen sits in a frame of another size: scaled to fit, keeping its portrait shape,
// centred, with black bars over what is left (letterboxing). The render device draws with it and the pointer
// is mapped back with it, so the two agree at any window size.
//
// Measured in frame pixels (`Of`) or, for a window, in window points (`InWindow`): the unit SDL's pointer events
// use, which differs from the drawable pixels on a high-density display.
struct ScreenFit {
    // The logical screen's area in the frame's units (x, y of its top-left corner).
    Rect viewport;
    // Frame units per logical pixel.
    float scale = 1;

    // The fit of a `screen`-sized logical screen into a `frame`-sized frame (both at least 1 x 1).
    static ScreenFit Of(Vector2 screen, Vector2 frame);
    // The same fit as drawn into a window's `drawable` pixels, in the window's own `points`.
    static ScreenFit InWindow(Vector2 screen, Vector2 points, Vector2 drawable);

    // A logical point -> the frame's units, and back (points in the bars fall outside the logical screen).
    Vector2 FromScreen(Vector2 screen) const { return {viewport.x + screen.x * scale, viewport.y + screen.y * scale}; }
    Vector2 ToScreen(Vector2 frame) const { return {(frame.x - viewport.x) / scale, (frame.y - viewport.y) / scale}; }

    constexpr bool operator==(const ScreenFit&) const = default;
};

} // namespace Engine
