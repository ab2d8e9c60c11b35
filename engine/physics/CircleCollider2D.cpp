/*
 * Passes a circle in local units to the base class, which applies the scale, and rebuilds only
 * when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

namespace Engine {

void CircleCollider2D::SetRadius(float value)
{
    RequireNonNegative("radius", value);
    if (radius == value) {
        return;
    }
    radius = value;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const
{
    sink.AddCircle(Offset(), radius);
}

} // namespace Engine
