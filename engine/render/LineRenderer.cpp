/*
 * Keeps a list of positions and a line style, and turns them into triangles only when something
 * has changed. The setters edit a field and mark the cached mesh dirty. Render then rebuilds it
 * through LineMesh using the values Style gathers, fits its texture coordinates to the sprite and
 * hands it to the painter. Bounds works from the positions and widths alone, so it doesn't need
 * the mesh to be up to date.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace Engine {

// The cached mesh and its dirty flag are left out on purpose: they take their defaults, empty and
// dirty, so the copy builds its own triangles on its first Render. The sprite is shared with the
// original, not duplicated. A new field has to be added to this list by hand or copies will
// silently lose it.
LineRenderer::LineRenderer(const LineRenderer& other)
    : Renderer(other), positions(other.positions), startWidth(other.startWidth), endWidth(other.endWidth),
      widthMultiplier(other.widthMultiplier), colorGradient(other.colorGradient),
      numCornerVertices(other.numCornerVertices), numCapVertices(other.numCapVertices), textureMode(other.textureMode),
      textureScale(other.textureScale), texture(other.texture), useWorldSpace(other.useWorldSpace), loop(other.loop)
{
}

void LineRenderer::SetPositionCount(int count)
{
    if (count < 0) {
        throw ArgumentOutOfRangeException("positionCount", "A line can't have " + std::to_string(count) + " positions");
    }
    // Shrinking drops positions from the end; growing keeps the existing ones in place.
    positions.resize(static_cast<size_t>(count));
    Changed();
}

void LineRenderer::SetPosition(int index, Vector3 position)
{
    if (index < 0 || index >= PositionCount()) {
        throw ArgumentOutOfRangeException("index", "Position " + std::to_string(index) + " of a line with " +
                                                       std::to_string(PositionCount()) + " positions");
    }
    positions[static_cast<size_t>(index)] = position;
    Changed();
}

Vector3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= PositionCount()) {
        throw ArgumentOutOfRangeException("index", "Position " + std::to_string(index) + " of a line with " +
                                                       std::to_string(PositionCount()) + " positions");
    }
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> values)
{
    positions.assign(values.begin(), values.end());
    Changed();
}

Color LineRenderer::StartColor() const
{
    return colorGradient.Evaluate(0);
}

Color LineRenderer::EndColor() const
{
    return colorGradient.Evaluate(1);
}

void LineRenderer::SetStartColor(Color value)
{
    // With fewer than two keys there is no separate key for each end, so writing front() would
    // recolour the end too, or touch an empty list. A two-key gradient is built instead, and
    // EndColor() is read before the assignment replaces the old keys.
    if (colorGradient.keys.size() < 2) {
        colorGradient = ColorGradient(value, EndColor());
    } else {
        colorGradient.keys.front().color = value;
    }
    Changed();
}

void LineRenderer::SetEndColor(Color value)
{
    // Mirrors SetStartColor: the current start colour is evaluated first and kept as the first
    // key.
    if (colorGradient.keys.size() < 2) {
        colorGradient = ColorGradient(StartColor(), value);
    } else {
        colorGradient.keys.back().color = value;
    }
    Changed();
}

LineStyle LineRenderer::Style() const
{
    LineStyle s;
    s.startWidth = startWidth * widthMultiplier;
    s.endWidth = endWidth * widthMultiplier;
    s.colors = colorGradient;
    s.cornerVertices = numCornerVertices;
    s.capVertices = numCapVertices;
    s.loop = loop;
    // Both the sprite and its texture must exist; otherwise the mesh is built as a plain coloured
    // line.
    s.textured = texture && texture->GetTexture();
    s.textureMode = textureMode;
    s.tilesPerUnit = textureScale;
    return s;
}

Rect LineRenderer::Bounds() const
{
    if (positions.empty()) {
        return {};
    }
    float x0 = positions[0].x, x1 = x0, y0 = positions[0].y, y1 = y0;
    for (const Vector3& p : positions) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Pads by the whole larger width, not half of it. Widths 0.1 and 0.3 with multiplier 2 give
    // 0.6 on each side. The absolute values keep negative widths from shrinking the rectangle.
    float pad = std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier);
    Rect local{x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
    return useWorldSpace ? local : TransformBounds(LocalToWorld2D(), local);
}

void LineRenderer::Render(RenderContext& context)
{
    if (positions.size() < 2) {
        return;
    }
    // Moving the object doesn't dirty the mesh, because the model matrix is applied at draw time.
    if (meshDirty) {
        mesh.Clear();
        std::vector<Vector2> points(positions.begin(), positions.end());
        LineMesh::Build(points, Style(), mesh);
        // The mesh's texture coordinates span the whole texture; an atlas sprite is a part of it.
        if (texture && texture->GetTexture()) {
            // Maps [0, 1] into the sprite's part of the texture: with uv.x 0.5 and uv.width 0.25,
            // a coordinate of 1 becomes 0.75. This must run once per build, since a second pass
            // would shrink the coordinates again.
            Rect uv = texture->UvRect();
            for (Vertex2D& v : mesh.vertices) {
                v.uv = {uv.x + v.uv.x * uv.width, uv.y + v.uv.y * uv.height};
            }
        }
        meshDirty = false;
    }
    Affine2D model = useWorldSpace ? Affine2D::Identity() : LocalToWorld2D();
    context.painter.DrawMesh(mesh, texture ? texture->GetTexture().get() : nullptr, model);
}

void LineRenderer::RegisterType()
{
    auto type = ComponentType<LineRenderer>("LineRenderer");
    type.Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Property<Color>(
            "startColor", [](const LineRenderer& l) { return l.StartColor(); },
            [](LineRenderer& l, Color c) { l.SetStartColor(c); })
        .Property<Color>(
            "endColor", [](const LineRenderer& l) { return l.EndColor(); },
            [](LineRenderer& l, Color c) { l.SetEndColor(c); })
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("numCornerVertices", &LineRenderer::numCornerVertices)
        .Field("numCapVertices", &LineRenderer::numCapVertices)
        .Field("textureMode", &LineRenderer::textureMode)
        .Field("textureScale", &LineRenderer::textureScale)
        .Field("texture", &LineRenderer::texture)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
    RegisterSortingFields(type);
}

} // namespace Engine
