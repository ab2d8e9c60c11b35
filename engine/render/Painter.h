#pragma once

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/LineMesh.h"
#include "engine/render/Mesh2D.h"

#include <optional>
#include <span>
#include <vector>

struct SDL_Texture;
struct SDL_Vertex;

namespace Engine {

class RenderDevice;
class Sprite;
class Texture;

enum class BlendMode {
    Alpha,    // source over destination by the source's alpha
    Additive, // destination + source x alpha
    Multiply, // destination x source
    Opaque,   // source replaces destination
};

// Immediate-mode drawing onto the device's frame. Positions are in *draw space*, which the
// current transform maps to output pixels: a camera sets world-to-output, the UI sets
// ScreenTransform(). Consecutive draws with the same texture and blend mode are batched into one
// geometry call; everything queued is flushed before the frame is read or shown.
class Painter {
public:
    explicit Painter(RenderDevice& device);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    RenderDevice& Device() { return device; }

    // Draw space -> output pixels.
    void SetTransform(const Affine2D& transform) { this->transform = transform; }
    const Affine2D& GetTransform() const { return transform; }
    // The transform for screen coordinates (the logical screen, origin top-left, y down).
    Affine2D ScreenTransform() const;

    void SetBlendMode(BlendMode mode);
    BlendMode GetBlendMode() const { return blendMode; }
    // Limits drawing to a rectangle of output pixels (x, y of its top-left); nullopt: the whole output.
    void SetClipRect(std::optional<Rect> outputRect);
    std::optional<Rect> GetClipRect() const { return clipRect; }

    // Triangles, with `model` (mesh space -> draw space) and a tint multiplied into every vertex.
    void DrawMesh(const Mesh2D& mesh, Texture* texture = nullptr, const Affine2D& model = Affine2D::Identity(),
                  Color tint = Color::White());
    // A quad given by its corners in draw space, in the order bottom-left, bottom-right, top-right,
    // top-left; `uv` is the texture area (x, y of its top-left, in [0, 1]).
    void DrawQuad(const Vector2 (&corners)[4], Color color, Texture* texture = nullptr, Rect uv = {0, 0, 1, 1});
    // Rectangle helpers (FillRect, DrawSpriteRect, DrawTexture) draw pictures upright in either
    // kind of draw space: where y runs down the output (screen space) rect.y is the top edge,
    // where it runs up (world space) rect.y is the bottom edge.
    void FillRect(Rect rect, Color color);
    // The sprite at its pivot, placed by `model` (sprite space in world units -> draw space).
    void DrawSprite(const Sprite& sprite, const Affine2D& model, Color tint = Color::White(), bool flipX = false,
                    bool flipY = false);
    // The sprite as a 9-slice of `size` world units around its pivot: corners keep their size,
    // edges and centre stretch (corners shrink evenly when `size` is smaller than the borders).
    void DrawSlicedSprite(const Sprite& sprite, Vector2 size, const Affine2D& model, Color tint = Color::White(),
                          bool flipX = false, bool flipY = false);
    // The sprite stretched over a draw-space rectangle; `sliced` keeps its borders at `borderScale`
    // draw units per texture pixel (the UI's images).
    void DrawSpriteRect(const Sprite& sprite, Rect rect, Color tint = Color::White(), bool sliced = false,
                        float borderScale = 1);
    // A whole texture over a draw-space rectangle (text textures, captured frames).
    void DrawTexture(Texture& texture, Rect rect, Color tint = Color::White());
    void FillCircle(Vector2 center, float radius, Color color);
    // A disc of `inner` colour to innerRadius that fades smoothly to `outer` at outerRadius.
    void FillRadialGradient(Vector2 center, float innerRadius, float outerRadius, Color inner, Color outer);
    // A polyline of width in draw space (see LineMesh).
    void DrawLine(std::span<const Vector2> points, const LineStyle& style, Texture* texture = nullptr);

    // Lighting: BeginLightmap redirects drawing into a lightmap cleared to `ambient`, with additive
    // blending (draw the lights); EndLightmap multiplies the lightmap over the frame's
    // `outputArea` (default: the whole output) and returns to the frame.
    void BeginLightmap(Color ambient);
    void EndLightmap(std::optional<Rect> outputArea = std::nullopt);
    bool InLightmap() const { return inLightmap; }

    // Sends queued geometry to the device.
    void Flush();

    // Called by the device at the start of a frame.
    void ResetForFrame();
    int DrawCallsThisFrame() const { return drawCalls; }
    int TrianglesThisFrame() const { return triangles; }

private:
    void Batch(SDL_Texture* texture);
    void PushVertex(Vector2 drawPos, Color color, Vector2 uv);
    void PushOutputVertex(Vector2 outputPos, Color color, Vector2 uv);
    // The textured batch as the software rasterizer needs it, into tiledVertices/tiledIndices.
    void PrepareForSoftwareRaster();
    // The untextured batch with corners of its own per triangle, into tiledVertices/tiledIndices.
    void SeparateUntexturedTriangles();
    void NineSlice(const float (&xs)[4], const float (&ys)[4], const float (&us)[4], const float (&vs)[4],
                   const Affine2D& model, Color tint, Texture* texture);
    bool OutsideOutput(const Vector2* outputPoints, size_t count) const;
    bool DrawSpaceYDown() const { return transform.d > 0; }
    // Corners of `rect` in DrawQuad's order, upright on the output.
    void RectCorners(Rect rect, Vector2 (&corners)[4]) const;
    void ApplyClip();

    RenderDevice& device;
    Affine2D transform;
    BlendMode blendMode = BlendMode::Alpha;
    std::optional<Rect> clipRect;
    SDL_Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Vertex> tiledVertices; // the batch as the software rasterizer gets it
    std::vector<int> tiledIndices;
    SDL_Texture* lightmap = nullptr;
    int lightmapWidth = 0;
    int lightmapHeight = 0;
    bool inLightmap = false;
    int drawCalls = 0;
    int triangles = 0;
    Mesh2D scratch;
};

} // namespace Engine
