/*
 * Converts between world units and logical pixels for an orthographic view. The two point methods
 * undo each other while size and screen height are positive, and WorldToScreen holds the same x
 * and y mapping as a matrix.
 */
#include "engine/render/CameraView.h"

namespace Engine {

// Doubles inside so that a point survives the round trip through the screen unchanged.
Vector3 CameraView::WorldToScreenPoint(Vector3 world) const
{
    // Size 5 and height 1920 give 192 pixels a unit, so on a 1080-wide screen with the camera at x
    // 0, y 0, world (1, 1) lands at (732, 768). A size of zero or less gives 0, avoiding the
    // division.
    double pixelsPerUnit = orthographicSize > 0 ? screenHeight / (2.0 * orthographicSize) : 0.0;
    double x = (static_cast<double>(world.x) - position.x) * pixelsPerUnit + screenWidth * 0.5;
    double y = screenHeight * 0.5 - (static_cast<double>(world.y) - position.y) * pixelsPerUnit;
    return {static_cast<float>(x), static_cast<float>(y), world.z - position.z};
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const
{
    double unitsPerPixel = screenHeight > 0 ? 2.0 * orthographicSize / screenHeight : 0.0;
    double x = (static_cast<double>(screen.x) - screenWidth * 0.5) * unitsPerPixel + position.x;
    double y = (screenHeight * 0.5 - static_cast<double>(screen.y)) * unitsPerPixel + position.y;
    return {static_cast<float>(x), static_cast<float>(y), position.z + screen.z};
}

Affine2D CameraView::WorldToScreen() const
{
    float ppu = orthographicSize > 0 ? screenHeight / (2 * orthographicSize) : 0;
    return {ppu, 0, 0, -ppu, screenWidth * 0.5f - position.x * ppu, screenHeight * 0.5f + position.y * ppu};
}

Rect CameraView::WorldBounds() const
{
    float halfH = orthographicSize;
    float halfW = orthographicSize * Aspect();
    return {position.x - halfW, position.y - halfH, 2 * halfW, 2 * halfH};
}

} // namespace Engine
