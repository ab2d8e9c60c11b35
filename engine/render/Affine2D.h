#pragma once

#include "engine/core/Math.h"

#include <cmath>

namespace Engine {

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). Composition reads right to left:
// (A * B).Apply(p) == A.Apply(B.Apply(p)).
struct Affine2D {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotation(float degrees)
    {
        float r = degrees * Mathf::Deg2Rad;
        float cs = std::cos(r);
        float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translation * Rotation * Scale, the order of an object's transform.
    static Affine2D TRS(Vector2 position, float rotationDegrees, Vector2 scale)
    {
        Affine2D m = Rotation(rotationDegrees);
        m.a *= scale.x;
        m.b *= scale.x;
        m.c *= scale.y;
        m.d *= scale.y;
        m.tx = position.x;
        m.ty = position.y;
        return m;
    }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (directions, sizes).
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine2D operator*(const Affine2D& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse; a singular transform gives the identity.
    Affine2D Inverse() const
    {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) {
            return {};
        }
        float inv = 1.0f / det;
        Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Length of the unit x and y axes after the transform (a uniform stretch estimate).
    float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

} // namespace Engine
