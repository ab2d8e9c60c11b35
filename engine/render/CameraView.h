#pragma once

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace Engine {

// What an orthographic camera sees: a box centred on `position`, `orthographicSize` world units
// from its centre to its top edge, as wide as the screen's aspect makes it. Cameras look down
// the world's +z axis and do not rotate.
//
// Screen points are logical-screen pixels from the top-left corner, x right, y down (see
// RenderDevice; the pixels Input reports); their z is the distance in front of the camera
// (world z minus the camera's z). World y points up, so screen y = 0 is the view's top edge.
struct CameraView {
    Vector3 position{0, 0, -10};
    float orthographicSize = 5;
    float screenWidth = 1080;
    float screenHeight = 1920;

    float Aspect() const { return screenHeight > 0 ? screenWidth / screenHeight : 1; }
    // World units per screen pixel.
    float UnitsPerPixel() const { return screenHeight > 0 ? 2 * orthographicSize / screenHeight : 0; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World (x, y) -> screen (x, y), for drawing (it flips y).
    Affine2D WorldToScreen() const;
    // The visible world area.
    Rect WorldBounds() const;
};

} // namespace Engine
