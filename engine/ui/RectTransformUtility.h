#pragma once

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace Engine {

class RectTransform;
class Transform;

// Conversions between screen points (logical pixels, y down: Input's and the pointer events')
// and the UI's spaces (UI world space: logical pixels with y up from the screen's lower edge).
class RectTransformUtility {
public:
    static Vector3 ScreenToWorld(Vector2 screen);
    static Vector2 WorldToScreen(Vector3 world);
    // The screen point in the element's local space; false when it has none (a zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
    // The element's local space (y up) to screen points (y down).
    static Affine2D LocalToScreen(const Transform& transform);
    // The screen-space box around the element's rectangle.
    static Rect ScreenBounds(const RectTransform& rect);
};

} // namespace Engine
