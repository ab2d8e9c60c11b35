/*
 * Converts between screen points and an element's local space through LocalToScreen, which joins
 * the world matrix with the flip of the y axis. The flip uses the current screen height, read anew
 * at each call: with height 600, screen y 100 is world y 500.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Vector3 RectTransformUtility::ScreenToWorld(Vector2 screen)
{
    return {screen.x, Camera::ScreenSize().y - screen.y, 0};
}

Vector2 RectTransformUtility::WorldToScreen(Vector3 world)
{
    return {world.x, Camera::ScreenSize().y - world.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local)
{
    Affine2D m = LocalToScreen(rect);
    // A matrix that flattens the plane has no usable inverse; local is then left untouched.
    if (std::fabs(m.Determinant()) < 1e-12f) {
        return false;
    }
    Vector2 p = m.Inverse().Apply(screen);
    if (!p.IsFinite()) {
        return false;
    }
    local = p;
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen)
{
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) {
        return false;
    }
    Rect r = rect.GetRect();
    // All four edges count as inside.
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

Affine2D RectTransformUtility::LocalToScreen(const Transform& t)
{
    const Matrix4x4& m = t.LocalToWorldMatrix();
    float h = Camera::ScreenSize().y;
    // World (x, y) -> screen (x, h - y) after the 2D part of the world matrix.
    return {m.m[0][0], -m.m[1][0], m.m[0][1], -m.m[1][1], m.m[0][3], h - m.m[1][3]};
}

Rect RectTransformUtility::ScreenBounds(const RectTransform& rect)
{
    Affine2D m = LocalToScreen(rect);
    Rect r = rect.GetRect();
    // All four corners are needed: under rotation the extremes can lie on any of them, as with a
    // 100 by 100 square turned 45 degrees, whose box is about 141 wide.
    Vector2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.XMax(), r.YMax()}),
                    m.Apply({r.x, r.YMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace Engine
