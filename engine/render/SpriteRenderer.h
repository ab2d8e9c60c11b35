#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace Engine {

class Sprite;

enum class SpriteDrawMode {
    Simple, // the sprite at its own size (times the object's scale)
    Sliced, // a 9-slice of Size() world units (a sprite without borders stretches)
};

// Draws one sprite at its object's transform, tinted by its colour, optionally mirrored.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool FlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool FlipY() const { return flipY; }
    void SetFlipY(bool value) { flipY = value; }
    SpriteDrawMode DrawMode() const { return drawMode; }
    void SetDrawMode(SpriteDrawMode value) { drawMode = value; }
    // The sliced size in world units; (0, 0) means the sprite's own size.
    Vector2 Size() const;
    void SetSize(Vector2 value) { size = value; }

    // World-space bounds of the drawn sprite; an empty rectangle at the object without a sprite.
    Rect Bounds() const override;
    void Render(RenderContext& context) override;

    static void RegisterType();

private:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{0, 0};
};

} // namespace Engine
