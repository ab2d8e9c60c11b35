/*
 * Collects coloured, optionally textured triangles and sends them to SDL in as few draws as it
 * can. Shapes go through DrawQuad or DrawMesh, which bring points into output space, call Batch to
 * settle texture and blend mode, and append to shared vertex and index lists. Flush empties those
 * lists into SDL_RenderGeometry, after reworking them for the software renderer. Because drawing
 * is delayed, SDL state such as the clip or the render target may only change after a Flush.
 * BeginLightmap and EndLightmap redirect drawing to a light texture, then multiply it over the
 * frame.
 */
#include "engine/render/Painter.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleTiler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Batch checks this limit before a shape is added, so the last shape of a batch can take it past
// 65536.
constexpr size_t MaxBatchVertices = 1 << 16;

Uint8 ToByte(float v)
{
    // Adding 0.5 rounds to the nearest byte instead of down: 0.5 gives 127.5 + 0.5 = 128. Clamping
    // first keeps the cast within 0 to 255.
    return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

SDL_BlendMode ToSdl(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Alpha:
        return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

int CircleSegments(float outputRadius)
{
    // One segment per two pixels of radius, within limits: radius 10 gives 12, 100 gives 50 and
    // 400 gives 128.
    return std::clamp(static_cast<int>(outputRadius * 0.5f), 12, 128);
}

} // namespace

Painter::Painter(RenderDevice& device) : device(device)
{
    // Room for 1024 quads at four vertices and six indices each before the lists have to grow.
    vertices.reserve(4096);
    indices.reserve(6144);
}

Painter::~Painter()
{
    // SDL frees a renderer's textures along with the renderer, so the lightmap is destroyed here
    // only while the renderer still exists.
    if (lightmap != nullptr && device.SdlRenderer() != nullptr) {
        SDL_DestroyTexture(lightmap);
    }
}

Affine2D Painter::ScreenTransform() const
{
    Rect vp = device.Viewport();
    float s = device.ScreenScale();
    // Scales first, then moves to the viewport's corner: with scale 2 and vp.x 10, x = 5 lands at
    // 20.
    return {s, 0, 0, s, vp.x, vp.y};
}

void Painter::SetBlendMode(BlendMode mode)
{
    // Nothing is flushed here. Batch compares the mode at the next draw, so switching it back and
    // forth without drawing doesn't split a batch.
    blendMode = mode;
}

void Painter::SetClipRect(std::optional<Rect> outputRect)
{
    if (clipRect == outputRect) {
        return;
    }
    // Queued triangles were issued under the old clip, and SDL applies whichever clip is set when
    // they are drawn, so they must go out before it changes.
    Flush();
    clipRect = outputRect;
    ApplyClip();
}

void Painter::ApplyClip()
{
    if (clipRect) {
        SDL_Rect r{static_cast<int>(std::floor(clipRect->x)), static_cast<int>(std::floor(clipRect->y)),
                   static_cast<int>(std::ceil(clipRect->width)), static_cast<int>(std::ceil(clipRect->height))};
        SDL_RenderSetClipRect(device.SdlRenderer(), &r);
    } else {
        SDL_RenderSetClipRect(device.SdlRenderer(), nullptr);
    }
}

// Makes sure the pending batch can take triangles with this texture and the current blend mode,
// flushing it if not. Call it before reading vertices.size() as an index base: a flush empties the
// list, and a base taken earlier would point past the new vertices.
void Painter::Batch(SDL_Texture* texture)
{
    if (texture != batchTexture || blendMode != batchBlend || vertices.size() >= MaxBatchVertices) {
        Flush();
        batchTexture = texture;
        batchBlend = blendMode;
    }
}

void Painter::PushVertex(Vector2 drawPos, Color color, Vector2 uv)
{
    PushOutputVertex(transform.Apply(drawPos), color, uv);
}

void Painter::PushOutputVertex(Vector2 p, Color color, Vector2 uv)
{
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // Coordinates can't run past the texture's edge, so repeating a texture takes separate
    // geometry for each tile, as LineMesh produces.
    v.tex_coord = {Mathf::Clamp01(uv.x), Mathf::Clamp01(uv.y)};
    vertices.push_back(v);
}

void Painter::Flush()
{
    // Vertices without indices draw nothing, but they are still dropped so that the next batch
    // starts from index 0.
    if (indices.empty()) {
        vertices.clear();
        return;
    }
    SDL_Renderer* r = device.SdlRenderer();
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state otherwise.
    if (batchTexture != nullptr) {
        SDL_SetTextureBlendMode(batchTexture, ToSdl(batchBlend));
    } else {
        SDL_SetRenderDrawBlendMode(r, ToSdl(batchBlend));
    }
    // The hardware path draws the lists as they are. The software paths write a converted copy
    // into the tiled lists and redirect these pointers to it.
    const std::vector<SDL_Vertex>* drawVertices = &vertices;
    const std::vector<int>* drawIndices = &indices;
    if (batchTexture != nullptr && device.IsSoftware()) {
        PrepareForSoftwareRaster();
        drawVertices = &tiledVertices;
        drawIndices = &tiledIndices;
    } else if (device.IsSoftware()) {
        SeparateUntexturedTriangles();
        drawVertices = &tiledVertices;
        drawIndices = &tiledIndices;
    }
    if (!drawIndices->empty() &&
        SDL_RenderGeometry(r, batchTexture, drawVertices->data(), static_cast<int>(drawVertices->size()),
                           drawIndices->data(), static_cast<int>(drawIndices->size())) != 0) {
        Log::Error(std::string("[Render] Geometry draw failed: ") + SDL_GetError());
    }
    ++drawCalls;
    triangles += static_cast<int>(drawIndices->size() / 3);
    // The batch texture and blend mode stay set, so later shapes with the same state go on without
    // another flush.
    vertices.clear();
    indices.clear();
}

// SDL's software rasterizer fails large textured triangles, turns mirrored axis-aligned quads
// upright and samples beside a sprite's edge texels; TriangleTiler hands it the batch in a form it
// draws right.
void Painter::PrepareForSoftwareRaster()
{
    // Starting at 1 keeps the size above zero if the query fails.
    int tw = 1;
    int th = 1;
    SDL_QueryTexture(batchTexture, nullptr, nullptr, &tw, &th);
    // The tiler gets the size of the surface being drawn to, which is why inLightmap must still be
    // true when EndLightmap flushes.
    Vector2 target{static_cast<float>(inLightmap ? lightmapWidth : device.OutputWidth()),
                   static_cast<float>(inLightmap ? lightmapHeight : device.OutputHeight())};
    TriangleTiler::Tile(vertices, indices, tw, th, target, tiledVertices, tiledIndices);
}

// SDL's software rasterizer draws two consecutive triangles that share two corners by index and make an
// axis-aligned rectangle as a filled rectangle, rounding its position and size apart from its neighbours':
// the quads of a straight line then leave one-pixel cracks between them. With corners of its own per
// triangle the batch is drawn as triangles, which meet exactly.
void Painter::SeparateUntexturedTriangles()
{
    tiledVertices.clear();
    tiledIndices.clear();
    tiledVertices.reserve(indices.size());
    tiledIndices.reserve(indices.size());
    // Each index gets its own copy of its vertex: a quad with four vertices and indices 0, 1, 2,
    // 0, 2, 3 becomes six vertices with indices 0 to 5.
    for (int index : indices) {
        tiledIndices.push_back(static_cast<int>(tiledVertices.size()));
        tiledVertices.push_back(vertices[static_cast<size_t>(index)]);
    }
}

// True only when every point lies beyond the same edge. A shape passing diagonally outside a
// corner can therefore still be reported as inside, which costs a needless draw but never hides
// something visible. Points exactly on an edge count as inside.
bool Painter::OutsideOutput(const Vector2* pts, size_t count) const
{
    float w = static_cast<float>(device.OutputWidth());
    float h = static_cast<float>(device.OutputHeight());
    bool left = true, right = true, above = true, below = true;
    for (size_t i = 0; i < count; ++i) {
        left = left && pts[i].x < 0;
        right = right && pts[i].x > w;
        above = above && pts[i].y < 0;
        below = below && pts[i].y > h;
    }
    return left || right || above || below;
}

// Takes each vertex through the model matrix into draw space and then through the painter's
// transform into output space. Unlike DrawQuad it doesn't test whether the mesh is on screen.
void Painter::DrawMesh(const Mesh2D& mesh, Texture* texture, const Affine2D& model, Color tint)
{
    if (mesh.IsEmpty()) {
        return;
    }
    Batch(texture != nullptr ? texture->DeviceHandle(device) : nullptr);
    // The mesh's indices count from its own first vertex, so they are shifted past what the batch
    // already holds: with 100 vertices queued, index 2 becomes 102.
    int base = static_cast<int>(vertices.size());
    for (const Vertex2D& v : mesh.vertices) {
        PushOutputVertex(transform.Apply(model.Apply(v.position)), v.color * tint, v.uv);
    }
    for (int i : mesh.indices) {
        indices.push_back(base + i);
    }
}

// Corners run bottom-left, bottom-right, top-right, top-left as the picture is seen. The bottom
// corners get the larger v because texture coordinates start at the top.
void Painter::DrawQuad(const Vector2 (&corners)[4], Color color, Texture* texture, Rect uv)
{
    Vector2 out[4];
    for (int i = 0; i < 4; ++i) {
        out[i] = transform.Apply(corners[i]);
    }
    // Tested before Batch, so an off-screen quad with another texture doesn't break up the current
    // batch.
    if (OutsideOutput(out, 4)) {
        return;
    }
    Batch(texture != nullptr ? texture->DeviceHandle(device) : nullptr);
    int base = static_cast<int>(vertices.size());
    PushOutputVertex(out[0], color, {uv.x, uv.YMax()});
    PushOutputVertex(out[1], color, {uv.XMax(), uv.YMax()});
    PushOutputVertex(out[2], color, {uv.XMax(), uv.y});
    PushOutputVertex(out[3], color, {uv.x, uv.y});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Gives the corners in the order DrawQuad expects whichever way y points, so pictures stay
// upright. For y = 10 and height 20, the bottom is 30 when y points down and 10 when it points up.
void Painter::RectCorners(Rect rect, Vector2 (&c)[4]) const
{
    float bottom = DrawSpaceYDown() ? rect.YMax() : rect.y;
    float top = DrawSpaceYDown() ? rect.y : rect.YMax();
    c[0] = {rect.x, bottom};
    c[1] = {rect.XMax(), bottom};
    c[2] = {rect.XMax(), top};
    c[3] = {rect.x, top};
}

void Painter::FillRect(Rect rect, Color color)
{
    Vector2 c[4];
    RectCorners(rect, c);
    DrawQuad(c, color);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2D& model, Color tint, bool flipX, bool flipY)
{
    Rect b = sprite.LocalBounds();
    float x0 = b.x, x1 = b.XMax(), y0 = b.y, y1 = b.YMax();
    // Negating the edges mirrors the sprite about its local origin, not its middle: x from -1 to 3
    // becomes 1 to -3. The texture corners keep their order, so the picture is mirrored as well.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const Vector2 c[4] = {model.Apply({x0, y0}), model.Apply({x1, y0}), model.Apply({x1, y1}), model.Apply({x0, y1})};
    DrawQuad(c, tint, sprite.GetTexture().get(), sprite.UvRect());
}

// Draws a three by three grid from four cut positions per axis. Row 0 is the picture's bottom and
// column 0 its left, so callers must list ys and vs from bottom to top.
void Painter::NineSlice(const float (&xs)[4], const float (&ys)[4], const float (&us)[4], const float (&vs)[4],
                        const Affine2D& model, Color tint, Texture* texture)
{
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Empty cells are skipped, such as the side without a border or a middle squeezed to
            // nothing.
            if (xs[col + 1] == xs[col] || ys[row + 1] == ys[row]) {
                continue;
            }
            const Vector2 c[4] = {model.Apply({xs[col], ys[row]}), model.Apply({xs[col + 1], ys[row]}),
                                  model.Apply({xs[col + 1], ys[row + 1]}), model.Apply({xs[col], ys[row + 1]})};
            // vs[] runs bottom to top like ys[]; the quad's uv rect has its top at the smaller v.
            Rect uv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            // For vs of 1, 0.75, 0.25 and 0, row 0 gets v from 0.75 to 1, the lowest quarter of
            // the texture.
            DrawQuad(c, tint, texture, uv);
        }
    }
}

void Painter::DrawSlicedSprite(const Sprite& sprite, Vector2 size, const Affine2D& model, Color tint, bool flipX,
                               bool flipY)
{
    if (!sprite.HasBorder()) {
        Vector2 natural = sprite.Size();
        // Without a border the whole sprite is stretched about its origin to the wanted size. A
        // natural size of zero gives a scale of zero instead of a division by zero.
        Affine2D stretch =
            Affine2D::Scaling({natural.x > 0 ? size.x / natural.x : 0, natural.y > 0 ? size.y / natural.y : 0});
        DrawSprite(sprite, model * stretch, tint, flipX, flipY);
        return;
    }
    Vector2 pivot = sprite.Pivot();
    // Places the pivot at the local origin: pivot 0.5 and width 4 start the rectangle at -2. The
    // flip below can then be a plain negative scale about that point.
    Rect rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Affine2D m = model * Affine2D::Scaling({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    {
        float ppu = sprite.PixelsPerUnit();
        SpriteBorder border = sprite.Border();
        // Borders are in texture pixels, and dividing by pixels per unit turns them into local
        // units.
        float l = border.left / ppu, r = border.right / ppu, bt = border.bottom / ppu, t = border.top / ppu;
        // Borders too big for the rectangle shrink together so they don't overlap: left and right
        // of 2 in a width of 3 give a factor of 0.75, so each takes 1.5 and the middle vanishes.
        float fx = l + r > rect.width && l + r > 0 ? rect.width / (l + r) : 1.0f;
        float fy = bt + t > rect.height && bt + t > 0 ? rect.height / (bt + t) : 1.0f;
        const float xs[4] = {rect.x, rect.x + l * fx, rect.XMax() - r * fx, rect.XMax()};
        const float ys[4] = {rect.y, rect.y + bt * fy, rect.YMax() - t * fy, rect.YMax()};
        Rect uv = sprite.UvRect();
        float tw = static_cast<float>(sprite.GetTexture()->Width());
        float th = static_cast<float>(sprite.GetTexture()->Height());
        // The cuts in the texture use the unshrunk borders, so a squeezed border still shows its
        // whole picture. Dividing by the full texture size is right for an atlas sprite too, since
        // its uv rectangle is measured on that same scale.
        const float us[4] = {uv.x, uv.x + border.left / tw, uv.XMax() - border.right / tw, uv.XMax()};
        const float vs[4] = {uv.YMax(), uv.YMax() - border.bottom / th, uv.y + border.top / th, uv.y};
        NineSlice(xs, ys, us, vs, m, tint, sprite.GetTexture().get());
    }
}

void Painter::DrawSpriteRect(const Sprite& sprite, Rect rect, Color tint, bool sliced, float borderScale)
{
    Rect uv = sprite.UvRect();
    // Unsliced sprites, and those with no border to keep, are stretched over the whole rectangle.
    if (!sliced || !sprite.HasBorder()) {
        Vector2 c[4];
        RectCorners(rect, c);
        DrawQuad(c, tint, sprite.GetTexture().get(), uv);
        return;
    }
    SpriteBorder border = sprite.Border();
    // Here borderScale turns border pixels into draw units, in place of the sprite's pixels per
    // unit.
    float l = border.left * borderScale, r = border.right * borderScale;
    float bt = border.bottom * borderScale, t = border.top * borderScale;
    float fx = l + r > rect.width && l + r > 0 ? rect.width / (l + r) : 1.0f;
    float fy = bt + t > rect.height && bt + t > 0 ? rect.height / (bt + t) : 1.0f;
    const float xs[4] = {rect.x, rect.x + l * fx, rect.XMax() - r * fx, rect.XMax()};
    // ys run from the picture's bottom edge to its top edge, whichever way y points.
    float up = DrawSpaceYDown() ? -1.0f : 1.0f;
    float bottom = DrawSpaceYDown() ? rect.YMax() : rect.y;
    float top = DrawSpaceYDown() ? rect.y : rect.YMax();
    // With y down, a rectangle from 0 to 100 and borders of 10 gives 100, 90, 10, 0; with y up it
    // gives 0, 10, 90, 100.
    const float ys[4] = {bottom, bottom + up * bt * fy, top - up * t * fy, top};
    float tw = static_cast<float>(sprite.GetTexture()->Width());
    float th = static_cast<float>(sprite.GetTexture()->Height());
    const float us[4] = {uv.x, uv.x + border.left / tw, uv.XMax() - border.right / tw, uv.XMax()};
    const float vs[4] = {uv.YMax(), uv.YMax() - border.bottom / th, uv.y + border.top / th, uv.y};
    // The rectangle is already in draw space, so no model matrix is needed.
    NineSlice(xs, ys, us, vs, Affine2D::Identity(), tint, sprite.GetTexture().get());
}

void Painter::DrawTexture(Texture& texture, Rect rect, Color tint)
{
    Vector2 c[4];
    RectCorners(rect, c);
    DrawQuad(c, tint, &texture);
}

void Painter::FillCircle(Vector2 center, float radius, Color color)
{
    // With equal radii the gradient's ring steps drop out and only the solid disc is left.
    FillRadialGradient(center, radius, radius, color, color);
}

// Builds the disc in the scratch mesh around one centre vertex and passes it to DrawMesh. A
// negative inner radius counts as 0, and an outer radius below the inner one is raised to it, so
// the rings never turn inside out.
void Painter::FillRadialGradient(Vector2 center, float innerRadius, float outerRadius, Color inner, Color outer)
{
    innerRadius = std::max(0.0f, innerRadius);
    outerRadius = std::max(innerRadius, outerRadius);
    if (outerRadius <= 0) {
        return;
    }
    // Size on screen decides both the visibility test and the segment count. The largest scale of
    // the transform is used so that neither underestimates a stretched circle.
    float outputRadius = outerRadius * transform.MaxScale();
    Vector2 c = transform.Apply(center);
    const Vector2 box[4] = {c + Vector2{-outputRadius, -outputRadius}, c + Vector2{outputRadius, -outputRadius},
                            c + Vector2{outputRadius, outputRadius}, c + Vector2{-outputRadius, outputRadius}};
    if (OutsideOutput(box, 4)) {
        return;
    }
    const int segments = CircleSegments(outputRadius);
    Mesh2D& mesh = scratch;
    mesh.Clear();
    // Unit directions are computed once and reused for each ring, so vertices of neighbouring
    // rings line up.
    std::vector<Vector2> ring(segments);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * Mathf::Pi * static_cast<float>(i) / static_cast<float>(segments);
        ring[i] = {std::cos(a), std::sin(a)};
    }
    // Inner disc at full colour, then rings easing to the outer colour (smoothstep falloff).
    int centre = mesh.Add({center, inner, {}});
    // A negative value means no ring exists yet, so the first gradient ring is joined to the
    // centre vertex as a fan.
    int prevStart = -1;
    if (innerRadius > 0) {
        prevStart = static_cast<int>(mesh.vertices.size());
        for (int i = 0; i < segments; ++i) {
            mesh.Add({center + ring[i] * innerRadius, inner, {}});
        }
        for (int i = 0; i < segments; ++i) {
            // The remainder joins the last segment back to vertex 0 and closes the circle.
            mesh.Triangle(centre, prevStart + i, prevStart + (i + 1) % segments);
        }
    }
    // Four rings approximate the curve, since colour between vertices is only blended linearly.
    const int steps = outerRadius > innerRadius ? 4 : 0;
    for (int s = 1; s <= steps; ++s) {
        float t = static_cast<float>(s) / steps;
        // Smoothstep starts and ends gently: t of 0.25, 0.5 and 0.75 gives about 0.16, 0.5 and
        // 0.84 of the way to the outer colour.
        float eased = t * t * (3 - 2 * t);
        float radius = innerRadius + (outerRadius - innerRadius) * t;
        Color col = Color::Lerp(inner, outer, eased);
        int start = static_cast<int>(mesh.vertices.size());
        for (int i = 0; i < segments; ++i) {
            mesh.Add({center + ring[i] * radius, col, {}});
        }
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % segments;
            if (prevStart < 0) {
                mesh.Triangle(centre, start + i, start + j);
            } else {
                mesh.Quad(prevStart + i, start + i, start + j, prevStart + j);
            }
        }
        // The ring just added becomes the inner edge of the next one.
        prevStart = start;
    }
    DrawMesh(mesh);
}

void Painter::DrawLine(std::span<const Vector2> points, const LineStyle& style, Texture* texture)
{
    // The scratch mesh is shared with FillRadialGradient, so it must be emptied first. It can be
    // reused straight afterwards because DrawMesh copies its vertices into the batch.
    scratch.Clear();
    LineStyle s = style;
    // A style asking for texture without one being passed falls back to plain colour.
    s.textured = style.textured && texture != nullptr;
    LineMesh::Build(points, s, scratch);
    DrawMesh(scratch, s.textured ? texture : nullptr);
}

// Starts drawing into an offscreen texture filled with the ambient light. Each shape drawn until
// EndLightmap adds its light to that: ambient 0.2 plus a light of 0.5 gives 0.7.
void Painter::BeginLightmap(Color ambient)
{
    if (inLightmap) {
        throw InvalidOperationException("BeginLightmap called twice without EndLightmap");
    }
    // Shapes already queued belong to the frame, so they must be drawn before the target changes.
    Flush();
    SDL_Renderer* r = device.SdlRenderer();
    // The texture is kept between frames and made anew only when the output size changes, so its
    // pixels match the output one to one.
    if (lightmap == nullptr || lightmapWidth != device.OutputWidth() || lightmapHeight != device.OutputHeight()) {
        if (lightmap != nullptr) {
            SDL_DestroyTexture(lightmap);
        }
        lightmap = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, device.OutputWidth(),
                                     device.OutputHeight());
        // A failed creation leaves lightmap null and inLightmap false, so a later call can try
        // again.
        if (lightmap == nullptr) {
            throw InvalidOperationException(std::string("Cannot create the lightmap: ") + SDL_GetError());
        }
        lightmapWidth = device.OutputWidth();
        lightmapHeight = device.OutputHeight();
    }
    SDL_SetRenderTarget(r, lightmap);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(ambient.r), ToByte(ambient.g), ToByte(ambient.b), 255);
    SDL_RenderClear(r);
    inLightmap = true;
    blendMode = BlendMode::Additive;
}

void Painter::EndLightmap(std::optional<Rect> outputArea)
{
    if (!inLightmap) {
        throw InvalidOperationException("EndLightmap called without BeginLightmap");
    }
    // The last lights have to be drawn while the lightmap is still the target and inLightmap is
    // still set.
    Flush();
    SDL_Renderer* r = device.SdlRenderer();
    SDL_SetRenderTarget(r, device.FrameTarget());
    // The clip is set again on the frame's target before the copy, so the darkening stays inside
    // it.
    ApplyClip();
    inLightmap = false;
    blendMode = BlendMode::Alpha;
    // Multiplies the frame by the light: a lightmap value of 255 leaves a pixel as it is, 0 makes
    // it black, and 128 turns 200 into about 100.
    SDL_SetTextureBlendMode(lightmap, SDL_BLENDMODE_MOD);
    if (outputArea) {
        SDL_Rect area{static_cast<int>(std::floor(outputArea->x)), static_cast<int>(std::floor(outputArea->y)),
                      static_cast<int>(std::ceil(outputArea->width)), static_cast<int>(std::ceil(outputArea->height))};
        // Source and destination are the same rectangle because the lightmap has the size of the
        // output.
        SDL_RenderCopy(r, lightmap, &area, &area);
    } else {
        SDL_RenderCopy(r, lightmap, nullptr, nullptr);
    }
    ++drawCalls;
}

// Puts drawing state and counters back to their starting values. Anything still queued is thrown
// away, not drawn, so call Flush first to keep it. The lightmap texture itself survives for reuse.
void Painter::ResetForFrame()
{
    vertices.clear();
    indices.clear();
    batchTexture = nullptr;
    blendMode = BlendMode::Alpha;
    batchBlend = BlendMode::Alpha;
    clipRect.reset();
    SDL_RenderSetClipRect(device.SdlRenderer(), nullptr);
    // Read afresh from the device, so a changed viewport or screen scale takes effect here.
    transform = ScreenTransform();
    inLightmap = false;
    drawCalls = 0;
    triangles = 0;
}

} // namespace Engine
