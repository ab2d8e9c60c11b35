/*
 * Checks a sprite's scale when it is built and derives its world-space area and texture
 * coordinates from its pixel rectangle.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Texture.h"

namespace Engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               SpriteBorder border)
    : name(std::move(name)), texture(std::move(texture)), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit),
      border(border)
{
    // Written as a negation so that NaN is refused too. The message uses the member, because the
    // parameter was already moved from.
    if (!(pixelsPerUnit > 0)) {
        throw ArgumentOutOfRangeException("pixelsPerUnit", "Sprite '" + this->name + "' needs pixelsPerUnit > 0");
    }
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vector2 pivot)
{
    if (!texture) {
        throw ArgumentNullException("texture");
    }
    Rect r{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    std::string name = texture->Name();
    return std::make_shared<Sprite>(name, std::move(texture), r, pivot, pixelsPerUnit);
}

// A 200 x 100 pixel sprite at 100 pixels per unit with a centred pivot gives (-1, -0.5, 2, 1).
Rect Sprite::LocalBounds() const
{
    Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect Sprite::UvRect() const
{
    // Without a texture size to divide by, the full range is returned.
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        return {0, 0, 1, 1};
    }
    float w = static_cast<float>(texture->Width());
    float h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

} // namespace Engine
