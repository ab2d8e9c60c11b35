/*
 * Hands the rectangle's corners to the base class counter-clockwise from the lower left, and has
 * attached fixtures rebuilt only when the size really changes. Size (2, 1) at offset (3, 0) spans
 * (2, -0.5) to (4, 0.5).
 */
#include "engine/physics/BoxCollider2D.h"

namespace Engine {

void BoxCollider2D::SetSize(Vector2 value)
{
    RequireFinite("size", value);
    RequireNonNegative("size", value.x);
    RequireNonNegative("size", value.y);
    if (size == value) {
        return;
    }
    size = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const
{
    Vector2 h = size * 0.5f;
    Vector2 o = Offset();
    sink.AddPolygon({o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y}, o + Vector2{h.x, h.y}, o + Vector2{-h.x, h.y}});
}

} // namespace Engine
