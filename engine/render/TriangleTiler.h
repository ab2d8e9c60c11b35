#pragma once

#include "engine/core/Math.h"

#include <span>
#include <vector>

struct SDL_Vertex;

namespace Engine {

// Prepares textured triangles for SDL's software rasterizer (SDL 2.26), which draws them with
// integer arithmetic that fails them in three ways:
//
// - It works out each pixel's texel from a 32-bit product: the texel coordinate of the triangle's
//   third corner times the triangle's doubled area in half-pixel units (8 x its area in pixels).
//   Past 2^31 the product wraps, and the whole triangle samples the texture some 2^32 / area
//   texels away from where it should: another part of an atlas (often transparent, so the
//   triangle seems skipped) or memory before the texture's pixels. A 540 x 960 sprite from a
//   1664-pixel-wide atlas already wraps. Tile() splits triangles at the midpoints of their long
//   edges until no edge is longer than MaxEdgeFor(texture size), which keeps the product below
//   2^30. Whether an edge splits depends on that edge alone, and its midpoint is the same number
//   from either side, so two triangles sharing an edge (a quad's diagonal, neighbouring sprites)
//   split it alike and meet without cracks. Pieces wholly outside the output are dropped, so a
//   huge triangle around the output costs no more pieces than the output holds.
// - Two consecutive triangles that share two corners by index and form an axis-aligned rectangle
//   are drawn as an upright rectangle copy: a mirrored or turned mapping is lost, and the copy
//   rounds its position and size apart, which opens cracks beside it. Every triangle Tile()
//   writes has corners of its own, so that never happens.
// - A corner's texel is (int)(u * width), then lowered by one where it is the triangle's largest,
//   and the texels in between are interpolated from those whole numbers. A u a hair below a
//   texel's edge, as u = x / width often is in floats, lands on the texel before: a sprite shows its
//   atlas neighbour's column (usually transparent padding) along its edge. Tile() takes each
//   triangle's corner texels as the rasterizer would for u an eighth of a texel larger, gives every
//   piece's corner the nearest texel to that mapping, and writes texture coordinates at texel
//   centres (allowing for the lowering) so the rasterizer lands exactly on them. Neighbouring
//   pieces give a shared corner the same texel, so the picture runs on across them without a step.
class TriangleTiler {
public:
    // The longest edge, in output pixels, that a triangle textured from a textureWidth x
    // textureHeight texture may have.
    static float MaxEdgeFor(int textureWidth, int textureHeight);

    // Writes the triangles `indices` makes of `vertices` (three indices each), textured from a
    // textureWidth x textureHeight texture, to `outVertices` and `outIndices` as described above.
    // outputSize is the drawing target's size in pixels (origin at the top-left).
    static void Tile(std::span<const SDL_Vertex> vertices, std::span<const int> indices, int textureWidth,
                     int textureHeight, Vector2 outputSize, std::vector<SDL_Vertex>& outVertices,
                     std::vector<int>& outIndices);
};

} // namespace Engine
