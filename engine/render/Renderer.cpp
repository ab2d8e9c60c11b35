/*
 * Gives renderers their draw-order data, lists them in RenderRegistry while enabled, and supplies
 * the 2D matrix and bounds helpers.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Exceptions.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

namespace {
uint64_t nextSequence = 1;
}

Renderer::Renderer() : sequence(nextSequence++) {}

// A copy takes a new sequence number instead of its source's, so with equal layer and order it
// draws after the source.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayerName(other.sortingLayerName), sortingOrder(other.sortingOrder),
      sequence(nextSequence++)
{
}

Renderer::~Renderer() = default;

void Renderer::SetSortingLayerName(const std::string& name)
{
    if (!SortingLayer::Exists(name)) {
        std::string known;
        for (const auto& n : SortingLayer::Layers()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        throw ArgumentException("Unknown sorting layer '" + name + "' (the layers are: " + known + ")");
    }
    sortingLayerName = name;
}

int Renderer::SortingLayerValue() const
{
    // A negative ValueOf result is raised to 0, the first layer's place.
    return std::max(0, SortingLayer::ValueOf(sortingLayerName));
}

void Renderer::OnEnable()
{
    RenderRegistry::Add(*this);
}

void Renderer::OnDisable()
{
    RenderRegistry::Remove(*this);
}

Affine2D Renderer::LocalToWorld2D() const
{
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    // Passed column by column: x axis, y axis, then the translation from column 3. The z parts are
    // dropped.
    return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[0][3], m.m[1][3]};
}

Rect TransformBounds(const Affine2D& m, Rect local)
{
    // Rotation can make any corner the extreme one, so all four are mapped. A 2 x 1 rectangle at
    // the origin turned by 90 degrees gives {-1, 0, 1, 2}.
    const Vector2 corners[4] = {m.Apply({local.x, local.y}), m.Apply({local.XMax(), local.y}),
                                m.Apply({local.XMax(), local.YMax()}), m.Apply({local.x, local.YMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace Engine
