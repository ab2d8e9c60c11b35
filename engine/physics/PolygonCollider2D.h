#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

// A closed simple polygon through `Points` (either winding; a concave outline is split
// into triangles).
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D& other) = default;

    const std::vector<Vector2>& Points() const { return points; }
    // At least three finite points, in the object's local units.
    void SetPoints(std::vector<Vector2> value);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace Engine
