#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace Engine {

// An open line through `Points` (two-sided segments between consecutive points).
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D() = default;
    EdgeCollider2D(const EdgeCollider2D& other) = default;

    const std::vector<Vector2>& Points() const { return points; }
    // At least two finite points, in the object's local units.
    void SetPoints(std::vector<Vector2> value);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace Engine
