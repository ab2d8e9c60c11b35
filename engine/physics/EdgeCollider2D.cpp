/*
 * Turns a list of points into a chain of separate edges, moved by the collider's offset.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/Exceptions.h"

namespace Engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> value)
{
    if (value.size() < 2) {
        throw ArgumentException(Describe("points") + " needs at least 2 points, got " + std::to_string(value.size()));
    }
    // Everything is checked before the assignment, so a rejected list leaves the old points and
    // shapes alone.
    for (Vector2 p : value) {
        RequireFinite("points", p);
    }
    points = std::move(value);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const
{
    Vector2 o = Offset();
    // N points give N - 1 edges; the last isn't joined to the first.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        sink.AddEdge(points[i] + o, points[i + 1] + o);
    }
}

} // namespace Engine
