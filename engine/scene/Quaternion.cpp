/*
 * Builds, blends and reads back rotations, and composes and inverts the affine matrices made from
 * them. Matrix4x4::TRS and Quaternion::EulerAngles expand a quaternion into the same rotation
 * matrix, one to store it with scale and position, the other to recover angles in the order that
 * Euler multiplies them. The functions share no state and leave their operands unchanged, so calls
 * can come in any order.
 */
#include "engine/scene/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {
// std::fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here. A tiny negative
// such as -1e-9 rounds to exactly 360 when 360 is added, which the last test turns into 0.
float NormalizeDegrees(float d)
{
    float r = std::fmod(d, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // Values a hair under 360 read as 0 so that round trips stay stable.
    if (r >= 360.0f - 1e-4f) {
        r = 0;
    }
    return r;
}
} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    // A rotation by an angle is stored with the sine and cosine of half of it: Euler(0, 0, 90)
    // gives about (0, 0, 0.7071, 0.7071).
    float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // z first, then x, then y.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    Vector3 n = axis.Normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can push
    // it just above 1, where acos would return NaN, hence the min. For identity and a 90 degree
    // turn the dot is 0.7071, acos gives 45 degrees, and doubling gives 90.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations s approaches zero and the divisions below lose precision, so a
    // straight blend is used and brought back to unit length.
    if (cosTheta > 0.9995f) {
        Quaternion r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
        return r.Normalized();
    }
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. The result has unit length only if a
    // and b had it, since neither is normalized here.
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Normalized() const
{
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion with practically no length has no direction to keep, so it becomes the identity
    // instead of dividing by zero.
    if (m < 1e-12f) {
        return Identity();
    }
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::operator*(Vector3 v) const
{
    // v' = v + 2 w (q x v) + 2 q x (q x v)
    Vector3 q(x, y, z);
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    // Expects a unit quaternion. For 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0), t *
    // w adds (0, 1, 0) and the last cross product adds (-1, 0, 0), giving (0, 1, 0).
    Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

// The angles describe the same rotation but need not be the ones given to Euler, because asin
// keeps x within 90 degrees of zero: Euler(120, 0, 0) reads back as about (60, 180, 180).
Vector3 Quaternion::EulerAngles() const
{
    // Rotation matrix R = Ry * Rx * Rz; the angles are read back from it.
    Quaternion q = Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m00 = 1 - 2 * (yy + zz);
    float m02 = 2 * (xz + wy);
    float m10 = 2 * (xy + wz);
    float m11 = 1 - 2 * (xx + zz);
    float m12 = 2 * (yz - wx);
    float m20 = 2 * (xz - wy);
    float m22 = 1 - 2 * (xx + yy);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and the terms used above
        // vanish. The whole turn is given to y and z is set to 0, so Euler(90, 30, 10) reads back
        // as about (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {NormalizeDegrees(ex * Mathf::Rad2Deg), NormalizeDegrees(ey * Mathf::Rad2Deg),
            NormalizeDegrees(ez * Mathf::Rad2Deg)};
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, Quaternion q, Vector3 s)
{
    q = q.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Each column carries one scale factor, so a point is scaled first, then rotated, then moved.
    // The bottom row keeps its default 0, 0, 0, 1.
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = 2 * (xy - wz) * s.y;
    r.m[0][2] = 2 * (xz + wy) * s.z;
    r.m[0][3] = p.x;
    r.m[1][0] = 2 * (xy + wz) * s.x;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = 2 * (yz - wx) * s.z;
    r.m[1][3] = p.y;
    r.m[2][0] = 2 * (xz - wy) * s.x;
    r.m[2][1] = 2 * (yz + wx) * s.y;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[2][3] = p.z;
    return r;
}

// The right operand acts first: (a * b) applied to a point equals a applied to b's result.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, as suits directions and offsets; Inverse relies on this too.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const
{
    // Affine: invert the 3x3 part, then the translation.
    float a = m[0][0], b = m[0][1], c = m[0][2];
    float d = m[1][0], e = m[1][1], f = m[1][2];
    float g = m[2][0], h = m[2][1], i = m[2][2];
    // Cofactors of the first row. B already includes its minus sign, so it is used below without
    // another.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // The limit is on the determinant, not the scale: a uniform scale of 1e-7 gives 1e-21 and
    // yields the identity.
    if (std::fabs(det) < 1e-20f) {
        return Identity();
    }
    float inv = 1.0f / det;
    Matrix4x4 r;
    r.m[0][0] = A * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    Vector3 t(m[0][3], m[1][3], m[2][3]);
    // Undoing p' = M p + t gives p = M^-1 p' - M^-1 t. With scale 2 and translation (4, 0, 0) the
    // inverse has scale 0.5 and translation (-2, 0, 0).
    Vector3 it = r.MultiplyVector(t);
    r.m[0][3] = -it.x;
    r.m[1][3] = -it.y;
    r.m[2][3] = -it.z;
    return r;
}

} // namespace Engine
