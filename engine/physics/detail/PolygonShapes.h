#pragma once

// Engine-internal: polygon checks and splitting for the colliders' Box2D shapes.

#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace Engine::Detail {

// Closest two points of a shape may be to each other; Box2D welds closer ones.
inline constexpr float MinVertexDistance = 0.005f;
// Smallest area a polygon must enclose to be given to Box2D.
inline constexpr float MinPolygonArea = 1e-5f;

// Twice the signed area (positive for counter-clockwise).
float SignedDoubleArea(const std::vector<Vector2>& points);
// Drops points that repeat their predecessor (and a closing repeat of the first).
std::vector<Vector2> CleanOutline(const std::vector<Vector2>& points);
// Strictly convex, in either winding, collinear points allowed.
bool IsConvex(const std::vector<Vector2>& points);
// Convex, 3 to 8 points, no two points closer than MinVertexDistance, area at least
// MinPolygonArea: Box2D takes it as it is.
bool IsBox2DPolygon(const std::vector<Vector2>& points);
// Ear clipping of a simple polygon (either winding); triangles counter-clockwise.
// Degenerate ears are dropped. An outline that crosses itself gives what can be clipped.
std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& points);

} // namespace Engine::Detail
