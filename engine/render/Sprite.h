#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace Engine {

class Texture;

// Border widths of a 9-slice sprite, in texture pixels.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// A rectangle of a texture drawn as one picture.
//
// `rect` is in texture pixels from the image's top-left corner (x right, y down, as the image's
// rows are stored). `pivot` is the point the sprite is placed and rotated by, as a fraction of the
// rectangle from its bottom-left corner ((0.5, 0.5) is the centre). One world unit spans
// `pixelsPerUnit` texture pixels.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100, SpriteBorder border = {});
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                               Vector2 pivot = {0.5f, 0.5f});

    const std::string& Name() const { return name; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    Rect TextureRect() const { return rect; }
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    SpriteBorder Border() const { return border; }
    bool HasBorder() const { return !border.IsZero(); }

    // Size in world units.
    Vector2 Size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The sprite's area in its own space (world units, pivot at the origin).
    Rect LocalBounds() const;
    // The rectangle as texture coordinates in [0, 1] (u0, v0 at the top-left).
    Rect UvRect() const;

private:
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot;
    float pixelsPerUnit;
    SpriteBorder border;
};

} // namespace Engine
