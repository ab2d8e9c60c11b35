#include "engine/render/TriangleTiler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Splitting halves edges, so this many levels shrink any edge of a finite triangle on the output
// far below a pixel; it only stops runaway splitting of absurd (non-finite) coordinates.
constexpr int MaxDepth = 24;

// A corner on its way through: its output position, its texel as the rasterizer is to interpolate
// it (whole numbers at the triangle's own corners), and its colour.
struct Corner {
    float x = 0;
    float y = 0;
    float texelX = 0;
    float texelY = 0;
    SDL_Color color{};
};

float SquaredDistance(const Corner& p, const Corner& q)
{
    float dx = p.x - q.x;
    float dy = p.y - q.y;
    return dx * dx + dy * dy;
}

// Symmetric in p and q to the last bit, so both triangles on an edge get the same point.
Corner Midpoint(const Corner& p, const Corner& q)
{
    auto mid = [](float u, float v) { return (u + v) * 0.5f; };
    auto midByte = [](Uint8 u, Uint8 v) { return static_cast<Uint8>((u + v + 1) / 2); };
    return {mid(p.x, q.x),
            mid(p.y, q.y),
            mid(p.texelX, q.texelX),
            mid(p.texelY, q.texelY),
            {midByte(p.color.r, q.color.r), midByte(p.color.g, q.color.g), midByte(p.color.b, q.color.b),
             midByte(p.color.a, q.color.a)}};
}

// The whole texels the rasterizer takes for a triangle's corners from texture coordinates
// (each an eighth of a texel larger, see the header): (int)(u * size), the largest lowered by one,
// and never past the last texel.
void CornerTexels(const float (&coords)[3], int size, float (&texels)[3])
{
    int k[3];
    for (int i = 0; i < 3; ++i) {
        float scaled = std::clamp(coords[i], 0.0f, 1.0f) * static_cast<float>(size) + 0.125f;
        k[i] = std::min(static_cast<int>(scaled), size);
    }
    int largest = std::max({k[0], k[1], k[2]});
    int smallest = std::min({k[0], k[1], k[2]});
    for (int i = 0; i < 3; ++i) {
        if (largest > smallest && k[i] == largest) {
            --k[i];
        }
        texels[i] = static_cast<float>(std::clamp(k[i], 0, size - 1));
    }
}

// Texture coordinates that make the rasterizer land on the given whole texels of one triangle:
// texel centres, one texel further for the largest, which it lowers by one.
void CoordinatesFor(const int (&texels)[3], int size, float (&coords)[3])
{
    int largest = std::max({texels[0], texels[1], texels[2]});
    int smallest = std::min({texels[0], texels[1], texels[2]});
    for (int i = 0; i < 3; ++i) {
        float texel = static_cast<float>(texels[i]) + 0.5f + (largest > smallest && texels[i] == largest ? 1.0f : 0.0f);
        coords[i] = std::min(texel / static_cast<float>(size), 1.0f);
    }
}

class Splitter {
public:
    Splitter(int textureWidth, int textureHeight, Vector2 outputSize, std::vector<SDL_Vertex>& vertices,
             std::vector<int>& indices)
        : textureWidth(textureWidth), textureHeight(textureHeight),
          maxEdgeSquared(Square(TriangleTiler::MaxEdgeFor(textureWidth, textureHeight))), outputSize(outputSize),
          vertices(vertices), indices(indices)
    {
    }

    void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c)
    {
        const SDL_Vertex* v[3] = {&a, &b, &c};
        const float us[3] = {a.tex_coord.x, b.tex_coord.x, c.tex_coord.x};
        const float vs[3] = {a.tex_coord.y, b.tex_coord.y, c.tex_coord.y};
        float texelXs[3];
        float texelYs[3];
        CornerTexels(us, textureWidth, texelXs);
        CornerTexels(vs, textureHeight, texelYs);
        Corner corners[3];
        for (int i = 0; i < 3; ++i) {
            corners[i] = {v[i]->position.x, v[i]->position.y, texelXs[i], texelYs[i], v[i]->color};
        }
        Split(corners[0], corners[1], corners[2], 0);
    }

private:
    static float Square(float v) { return v * v; }

    bool IsLong(const Corner& p, const Corner& q) const { return SquaredDistance(p, q) > maxEdgeSquared; }

    void Split(const Corner& a, const Corner& b, const Corner& c, int depth)
    {
        if (Outside(a, b, c)) {
            return;
        }
        bool ab = IsLong(a, b);
        bool bc = IsLong(b, c);
        bool ca = IsLong(c, a);
        int longEdges = int(ab) + int(bc) + int(ca);
        if (longEdges == 0 || depth >= MaxDepth) {
            Emit(a, b, c);
            return;
        }
        ++depth;
        if (longEdges == 3) {
            Corner mab = Midpoint(a, b);
            Corner mbc = Midpoint(b, c);
            Corner mca = Midpoint(c, a);
            Split(a, mab, mca, depth);
            Split(mab, b, mbc, depth);
            Split(mca, mbc, c, depth);
            Split(mab, mbc, mca, depth);
            return;
        }
        // Turn the corners (keeping the winding) so that the long edges come first: ab alone,
        // or ab and bc.
        if (longEdges == 1) {
            if (ab) {
                SplitOne(a, b, c, depth);
            } else if (bc) {
                SplitOne(b, c, a, depth);
            } else {
                SplitOne(c, a, b, depth);
            }
        } else if (!ca) {
            SplitTwo(a, b, c, depth);
        } else if (!ab) {
            SplitTwo(b, c, a, depth);
        } else {
            SplitTwo(c, a, b, depth);
        }
    }

    // ab is long.
    void SplitOne(const Corner& a, const Corner& b, const Corner& c, int depth)
    {
        Corner m = Midpoint(a, b);
        Split(a, m, c, depth);
        Split(m, b, c, depth);
    }

    // ab and bc are long: the corner at b, and the rest cut along its shorter diagonal.
    void SplitTwo(const Corner& a, const Corner& b, const Corner& c, int depth)
    {
        Corner mab = Midpoint(a, b);
        Corner mbc = Midpoint(b, c);
        Split(mab, b, mbc, depth);
        if (SquaredDistance(a, mbc) <= SquaredDistance(mab, c)) {
            Split(a, mab, mbc, depth);
            Split(a, mbc, c, depth);
        } else {
            Split(a, mab, c, depth);
            Split(mab, mbc, c, depth);
        }
    }

    bool Outside(const Corner& a, const Corner& b, const Corner& c) const
    {
        return std::max({a.x, b.x, c.x}) < 0 || std::max({a.y, b.y, c.y}) < 0 ||
               std::min({a.x, b.x, c.x}) > outputSize.x || std::min({a.y, b.y, c.y}) > outputSize.y;
    }

    void Emit(const Corner& a, const Corner& b, const Corner& c)
    {
        const Corner* corners[3] = {&a, &b, &c};
        auto nearest = [](float texel, int size) {
            return std::clamp(static_cast<int>(std::floor(texel + 0.5f)), 0, size - 1);
        };
        const int texelXs[3] = {nearest(a.texelX, textureWidth), nearest(b.texelX, textureWidth),
                                nearest(c.texelX, textureWidth)};
        const int texelYs[3] = {nearest(a.texelY, textureHeight), nearest(b.texelY, textureHeight),
                                nearest(c.texelY, textureHeight)};
        float us[3];
        float vs[3];
        CoordinatesFor(texelXs, textureWidth, us);
        CoordinatesFor(texelYs, textureHeight, vs);
        int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 3; ++i) {
            SDL_Vertex v;
            v.position = {corners[i]->x, corners[i]->y};
            v.color = corners[i]->color;
            v.tex_coord = {us[i], vs[i]};
            vertices.push_back(v);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }

    int textureWidth;
    int textureHeight;
    float maxEdgeSquared;
    Vector2 outputSize;
    std::vector<SDL_Vertex>& vertices;
    std::vector<int>& indices;
};

} // namespace

float TriangleTiler::MaxEdgeFor(int textureWidth, int textureHeight)
{
    // A triangle whose edges are at most L long covers at most sqrt(3) / 4 L^2 pixels. Keeping
    // 8 x area x texel below 2^30 leaves half the range for the rasterizer's rounding of corners
    // to whole pixels.
    const double texel = std::max({textureWidth, textureHeight, 1});
    const double areaLimit = std::ldexp(1.0, 30) / (8.0 * texel);
    return static_cast<float>(std::sqrt(areaLimit * 4.0 / std::sqrt(3.0)));
}

void TriangleTiler::Tile(std::span<const SDL_Vertex> vertices, std::span<const int> indices, int textureWidth,
                         int textureHeight, Vector2 outputSize, std::vector<SDL_Vertex>& outVertices,
                         std::vector<int>& outIndices)
{
    outVertices.clear();
    outIndices.clear();
    Splitter splitter(std::max(textureWidth, 1), std::max(textureHeight, 1), outputSize, outVertices, outIndices);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        splitter.Triangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
}

} // namespace Engine
