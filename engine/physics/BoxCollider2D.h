#pragma once

#include "engine/physics/Collider2D.h"

namespace Engine {

// A rectangle of `Size` centred on the offset, turned with the object.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) noexcept = default;

    Vector2 Size() const { return size; }
    // Width and height in the object's local units; finite and 0 or more.
    void SetSize(Vector2 value);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    Vector2 size{1, 1};
};

} // namespace Engine
