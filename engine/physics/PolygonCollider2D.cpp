/*
 * Checks and stores a polygon's outline, then hands it to the shape sink shifted by the collider's
 * offset.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Exceptions.h"

namespace Engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> value)
{
    if (value.size() < 3) {
        throw ArgumentException(Describe("points") + " needs at least 3 points, got " + std::to_string(value.size()));
    }
    for (Vector2 p : value) {
        RequireFinite("points", p);
    }
    // Reached only after the checks pass, so a throw leaves the old outline in place.
    points = std::move(value);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const
{
    std::vector<Vector2> outline;
    outline.reserve(points.size());
    for (Vector2 p : points) {
        outline.push_back(p + Offset());
    }
    sink.AddPolygon(outline);
}

} // namespace Engine
