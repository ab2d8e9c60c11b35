#pragma once

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/model/theme/ISetTheme.h"

namespace GamePlay::Theme {

// Puts the theme's sprite on one renderer of an element. Template field: "spriteRenderer" (a reference).
class ElementTheme : public Engine::Component, public ISetTheme {
public:
    ElementTheme() = default;
    ElementTheme(const ElementTheme& other) : Engine::Component(other), spriteRenderer(other.spriteRenderer) {}

    // The renderer's sprite becomes `sprite` (null draws nothing). Nothing happens without a renderer.
    void SetTheme(std::shared_ptr<Engine::Sprite> sprite) override;

    Engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer.Get(); }
    void SetSpriteRenderer(Engine::SpriteRenderer* renderer) { spriteRenderer = renderer; }

    static void RegisterType();

private:
    Engine::Handle<Engine::SpriteRenderer> spriteRenderer;
};

} // namespace GamePlay::Theme
