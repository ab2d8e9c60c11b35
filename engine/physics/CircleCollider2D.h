#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A circle of `Radius` around the offset; the larger of the object's x and y scales
// scales the radius.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D& other) noexcept = default;

    float Radius() const { return radius; }
    // Finite and 0 or more.
    void SetRadius(float value);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    float radius = 0.5f;
};

} // namespace Engine
