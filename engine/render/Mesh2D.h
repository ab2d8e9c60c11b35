#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

struct Vertex2D {
    Vector2 position;
    Color color;
    Vector2 uv; // texture coordinates in [0, 1], (0, 0) at the texture's top-left
};

// Triangles to draw: three indices per triangle into `vertices`.
struct Mesh2D {
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;

    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
    bool IsEmpty() const { return indices.empty(); }
    int Add(Vertex2D v)
    {
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int i0, int i1, int i2) { indices.insert(indices.end(), {i0, i1, i2}); }
    // Two triangles over the quad i0-i1-i2-i3 (in order around it).
    void Quad(int i0, int i1, int i2, int i3)
    {
        Triangle(i0, i1, i2);
        Triangle(i0, i2, i3);
    }
};

} // namespace Engine
