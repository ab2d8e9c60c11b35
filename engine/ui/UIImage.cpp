/*
 * Turns a sprite, or a plain rectangle when there is none, into a mesh and hands it to the painter
 * in a single call. Draw narrows the layout rectangle through DrawRect, then chooses one quad, a
 * nine-cell grid or a partial fill by the image type; the helpers append to the mesh and leave the
 * painting to Draw. Positions are worked out in the element's local space with y up, while texture
 * v runs down, so the sliced and filled paths pair the lowest y with the largest v.
 */
#include "engine/ui/UIImage.h"

#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void UIImage::SetFillAmount(float value)
{
    // NaN is refused before the clamp because its comparisons are all false, so std::clamp would
    // let it through to be stored. Infinities need no check: they end up as 0 or 1.
    if (std::isnan(value)) {
        throw ArgumentException("Image fillAmount: NaN is not a valid amount");
    }
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void UIImage::SetPixelsPerUnitMultiplier(float value)
{
    // NaN would also pass the test for zero below, so the finite check comes first. DrawSliced
    // divides by this value, which is why zero must not be stored.
    UIFields::RequireFinite(value, "Image pixelsPerUnitMultiplier");
    if (value <= 0) {
        throw ArgumentException("Image pixelsPerUnitMultiplier: must be above zero");
    }
    pixelsPerUnitMultiplier = value;
}

void UIImage::SetNativeSize()
{
    // The size comes from the sprite's texture area at one layout unit per pixel;
    // pixelsPerUnitMultiplier plays no part in it.
    RectTransform* rt = GetRectTransform();
    if (!sprite || rt == nullptr) {
        return;
    }
    Rect tr = sprite->TextureRect();
    rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, tr.width);
    rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, tr.height);
}

Vector2 UIImage::PreferredSize() const
{
    if (!sprite) {
        return {0, 0};
    }
    Rect tr = sprite->TextureRect();
    return {tr.width, tr.height};
}

Rect UIImage::DrawRect(Rect r) const
{
    // A sliced image keeps the full rectangle even with preserveAspect set, since its middle is
    // meant to stretch.
    if (!preserveAspect || !sprite || type == ImageType::Sliced) {
        return r;
    }
    Rect tr = sprite->TextureRect();
    // Keeps zero out of the two divisions below. An empty rectangle goes back unchanged and Draw
    // then drops it.
    if (tr.width <= 0 || tr.height <= 0 || r.width <= 0 || r.height <= 0) {
        return r;
    }
    float spriteAspect = tr.width / tr.height;
    float rectAspect = r.width / r.height;
    const RectTransform* rt = GetRectTransform();
    Vector2 pivot = rt != nullptr ? rt->Pivot() : Vector2{0.5f, 0.5f};
    // The side that would overflow stays full and the other shrinks, with the pivot sharing out
    // the space left over. A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so h is
    // 50; with pivot.y 0.5 the picture moves up by 25, with 0 it stays at the bottom.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void UIImage::Draw(UIDrawContext& ctx)
{
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) {
        return;
    }
    Rect r = DrawRect(rt->GetRect());
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    Mesh2D mesh;
    Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    switch (type) {
    case ImageType::Sliced:
        // DrawSliced dereferences the sprite without a check, so this test is its precondition. A
        // sprite without borders is drawn as one stretched quad.
        if (sprite && sprite->HasBorder()) {
            DrawSliced(mesh, ctx.localToScreen, r, c);
        } else {
            AddQuad(mesh, ctx.localToScreen, r, uv, c);
        }
        break;
    case ImageType::Filled:
        DrawFilled(mesh, ctx.localToScreen, r, uv, c);
        break;
    case ImageType::Simple:
        AddQuad(mesh, ctx.localToScreen, r, uv, c);
        break;
    }
    // A filled image with amount 0 adds nothing, and then no draw call is made.
    if (!mesh.IsEmpty()) {
        ctx.painter.DrawMesh(mesh, sprite ? sprite->GetTexture().get() : nullptr);
    }
}

void UIImage::DrawSliced(Mesh2D& mesh, const Affine2D& m, Rect r, Color c) const
{
    SpriteBorder b = sprite->Border();
    // Turns border pixels into layout units: with a multiplier of 2, a 20-pixel border takes 10
    // units.
    float k = 1.0f / pixelsPerUnitMultiplier;
    float l = b.left * k, rt = b.right * k, bt = b.bottom * k, t = b.top * k;
    // Borders wider than the rectangle shrink evenly.
    float fx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1.0f;
    float fy = bt + t > r.height && bt + t > 0 ? r.height / (bt + t) : 1.0f;
    // Four edges per axis bound three columns and three rows. Left and right borders of 30 in a
    // rectangle 40 wide give fx = 40 / 60, so each takes 20, the inner edges meet and the middle
    // column has no width.
    const float xs[4] = {r.x, r.x + l * fx, r.XMax() - rt * fx, r.XMax()};
    const float ys[4] = {r.y, r.y + bt * fy, r.YMax() - t * fy, r.YMax()};
    Rect uv = sprite->UvRect();
    float tw = static_cast<float>(sprite->GetTexture()->Width());
    float th = static_cast<float>(sprite->GetTexture()->Height());
    // The texture edges use the unscaled border pixels, so a border that was shrunk on screen
    // still shows its whole picture, only smaller.
    const float us[4] = {uv.x, uv.x + b.left / tw, uv.XMax() - b.right / tw, uv.XMax()};
    // Texture v runs down: the bottom row of the layout takes the bottom of the sprite.
    const float vs[4] = {uv.YMax(), uv.YMax() - b.bottom / th, uv.y + b.top / th, uv.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells without area, including a middle that rounding has turned slightly
            // negative.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) {
                continue;
            }
            Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // The v edges fall as the row rises, so the cell's upper edge, row + 1, is where its
            // texture area starts and the height comes out positive.
            Rect cellUv{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            AddQuad(mesh, m, cell, cellUv, c);
        }
    }
}

void UIImage::DrawFilled(Mesh2D& mesh, const Affine2D& m, Rect r, Rect uv, Color c) const
{
    if (fillAmount <= 0) {
        return;
    }
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        Rect partUv = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // Geometry and texture are cut by the same fraction, so the picture is revealed rather
            // than squeezed. At amount 0.25, a rectangle from 0 to 100 with origin 1 draws 75 to
            // 100 with the last quarter of the texture. An origin other than 1 counts as 0.
            part.width = r.width * fillAmount;
            partUv.width = uv.width * fillAmount;
            if (fillOrigin == 1) {
                part.x = r.XMax() - part.width;
                partUv.x = uv.XMax() - partUv.width;
            }
        } else {
            part.height = r.height * fillAmount;
            partUv.height = uv.height * fillAmount;
            // Filling from the top keeps partUv.y, because the top of the picture already has the
            // smallest v. From the bottom, a v range of 0 to 1 at amount 0.25 becomes 0.75 to 1.
            if (fillOrigin == 1) {
                part.y = r.YMax() - part.height;
            } else {
                // The bottom of the picture is the bottom of its texture area.
                partUv.y = uv.YMax() - partUv.height;
            }
        }
        AddQuad(mesh, m, part, partUv, c);
        return;
    }

    // Radial: a fan from the centre over the part of the rectangle the swept angle covers.
    Vector2 centre = r.Center();
    float hw = r.width / 2, hh = r.height / 2;
    // Start angles in degrees, counterclockwise from the right, indexed by fillOrigin. An origin
    // outside 0 to 3 takes the nearest entry instead of reading past the array.
    static constexpr float originAngles[4] = {-90, 0, 90, 180};
    float start = originAngles[std::clamp(fillOrigin, 0, 3)];
    float sweep = 360.0f * fillAmount;
    float dir = fillClockwise ? -1.0f : 1.0f;
    // Finds where a ray from the centre leaves the rectangle: the nearer of the vertical and the
    // horizontal side wins. With half sizes 50 and 25 at 45 degrees the distances are about 70.7
    // and 35.4, so the point lies 25 right and 25 up. A ray parallel to a side gets a huge
    // distance for it, avoiding a division by zero.
    auto boundary = [&](float degrees) {
        float a = degrees * Mathf::Deg2Rad;
        float cx = std::cos(a), sy = std::sin(a);
        float tx = std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f;
        float ty = std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f;
        float t = std::min(tx, ty);
        return centre + Vector2{cx * t, sy * t};
    };
    std::vector<Vector2> points{boundary(start)};
    std::vector<std::pair<float, Vector2>> corners;
    for (Vector2 corner :
         {Vector2{r.x, r.y}, Vector2{r.XMax(), r.y}, Vector2{r.XMax(), r.YMax()}, Vector2{r.x, r.YMax()}}) {
        // Measures each corner along the sweep, from 0 up to 360. In a square with start -90 and
        // clockwise fill, the bottom-left corner at -135 gives 45 and the top-left at 135 gives
        // 135, so a quarter fill of 90 degrees takes in just the first.
        float angle = std::atan2(corner.y - centre.y, corner.x - centre.x) * Mathf::Rad2Deg;
        float rel = Mathf::Repeat((angle - start) * dir, 360.0f);
        if (rel > 0 && rel < sweep) {
            corners.emplace_back(rel, corner);
        }
    }
    // The corners were visited in a fixed order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rel, p] : corners) {
        points.push_back(p);
    }
    // At amount 1 this point falls on the start again and closes the shape: six points, five
    // triangles.
    points.push_back(boundary(start + dir * sweep));
    auto vertex = [&](Vector2 p) {
        Vector2 uvp{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (1 - (p.y - r.y) / r.height) * uv.height};
        return mesh.Add({m.Apply(p), c, uvp});
    };
    int ic = vertex(centre);
    int prev = vertex(points[0]);
    // Each triangle reuses the centre and the previous rim vertex, so the winding of the triangles
    // follows fillClockwise.
    for (size_t i = 1; i < points.size(); ++i) {
        int next = vertex(points[i]);
        mesh.Triangle(ic, prev, next);
        prev = next;
    }
}

void UIImage::RegisterType()
{
    EnumType<ImageType>({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    EnumType<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                          {"Vertical", FillMethod::Vertical},
                          {"Radial360", FillMethod::Radial360}});
    ComponentType<UIImage> type("Image");
    RegisterGraphicFields(type);
    type.Field("sprite", &UIImage::sprite);
    type.Field("type", &UIImage::type);
    type.Field("fillMethod", &UIImage::fillMethod);
    type.Field("fillOrigin", &UIImage::fillOrigin);
    // Goes through the setter, so 1.5 in a template is stored as 1. Fields bound straight to
    // members, such as fillOrigin, get no range check here, so DrawFilled has to cope with
    // whatever was read.
    UIFields::CheckedProperty<UIImage, float>(
        type, "fillAmount", [](const UIImage& i) { return i.FillAmount(); },
        [](UIImage& i, float v) { i.SetFillAmount(v); });
    type.Field("fillClockwise", &UIImage::fillClockwise);
    type.Field("preserveAspect", &UIImage::preserveAspect);
    UIFields::CheckedProperty<UIImage, float>(
        type, "pixelsPerUnitMultiplier", [](const UIImage& i) { return i.PixelsPerUnitMultiplier(); },
        [](UIImage& i, float v) { i.SetPixelsPerUnitMultiplier(v); });
}

} // namespace Engine
