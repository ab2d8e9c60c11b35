/*
 * Draws a sprite either plainly or as nine slices, and reports the world bounds that SceneRenderer
 * culls by. Bounds and Render take the sliced size from the same Size(), so the culled area
 * matches the drawn one.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Painter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace Engine {

Vector2 SpriteRenderer::Size() const
{
    // Only a size with both sides zero falls back to the sprite's own; (2, 0) is returned as it
    // is.
    if ((size.x == 0 && size.y == 0) && sprite) {
        return sprite->Size();
    }
    return size;
}

Rect SpriteRenderer::Bounds() const
{
    Affine2D m = LocalToWorld2D();
    if (!sprite) {
        Vector2 p = m.Apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    Rect local = sprite->LocalBounds();
    if (drawMode == SpriteDrawMode::Sliced) {
        Vector2 s = Size();
        Vector2 pivot = sprite->Pivot();
        // The sprite's pivot fraction is applied to the sliced size: 4 x 2 with a centred pivot
        // gives (-2, -1, 4, 2).
        local = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    return TransformBounds(m, local);
}

void SpriteRenderer::Render(RenderContext& context)
{
    // A fully transparent sprite is skipped as well.
    if (!sprite || !sprite->GetTexture() || color.a <= 0) {
        return;
    }
    Affine2D m = LocalToWorld2D();
    if (drawMode == SpriteDrawMode::Sliced) {
        context.painter.DrawSlicedSprite(*sprite, Size(), m, color, flipX, flipY);
    } else {
        context.painter.DrawSprite(*sprite, m, color, flipX, flipY);
    }
}

void SpriteRenderer::RegisterType()
{
    auto type = ComponentType<SpriteRenderer>("SpriteRenderer");
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
    RegisterSortingFields(type);
}

} // namespace Engine
