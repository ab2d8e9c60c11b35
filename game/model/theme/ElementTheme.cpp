/*
 * Hands a sprite to the referenced renderer, looking the handle up on each call, and binds that
 * reference to its template field.
 */
#include "game/model/theme/ElementTheme.h"

#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Theme {

void ElementTheme::SetTheme(std::shared_ptr<Engine::Sprite> sprite)
{
    if (Engine::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->SetSprite(std::move(sprite));
    }
}

void ElementTheme::RegisterType()
{
    Engine::ComponentType<ElementTheme>("ElementTheme").Field("spriteRenderer", &ElementTheme::spriteRenderer);
}

} // namespace GamePlay::Theme
