#pragma once

#include "engine/core/Math.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/Mesh2D.h"

#include <span>

namespace Engine {

enum class LineTextureMode {
    Stretch, // the texture spans the whole line once
    Tile,    // the texture repeats `tilesPerUnit` times per world unit of length
};

struct LineStyle {
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    // Colour along the line's length (0 at the first point, 1 at the last).
    ColorGradient colors{Color::White()};
    // Extra vertices rounding each corner; 0 gives mitred corners (bevelled where very sharp).
    int cornerVertices = 0;
    // Extra vertices rounding each end; 0 gives square ends at the points.
    int capVertices = 0;
    // Joins the last point back to the first (no caps then).
    bool loop = false;
    bool textured = false;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tilesPerUnit = 1;
};

// Triangulates a polyline of width into a mesh in the points' own space: one quad per straight
// piece, joints filled on the outer side of each turn, optional round caps. Texture coordinates
// stay within [0, 1]: tiled lines are cut where each tile ends.
class LineMesh {
public:
    // Appends the line's triangles to `out`. Fewer than two distinct points draw nothing.
    static void Build(std::span<const Vector2> points, const LineStyle& style, Mesh2D& out);
    // Total length of the polyline.
    static float Length(std::span<const Vector2> points, bool loop = false);
};

} // namespace Engine
