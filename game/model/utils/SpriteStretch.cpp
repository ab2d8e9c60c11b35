/*
 * Stretches a sprite over the camera's view by comparing the view's size in world units with the
 * sprite's own. Enabling runs it once; nothing follows later changes of the screen or camera, so
 * those need another call.
 */
#include "game/model/utils/SpriteStretch.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Utils {

void SpriteStretch::OnEnable()
{
    Stretch();
}

void SpriteStretch::Stretch()
{
    Engine::Camera* camera = Engine::Camera::Main();
    auto* spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    const Engine::Sprite* sprite = spriteRenderer != nullptr ? spriteRenderer->GetSprite().get() : nullptr;
    if (camera == nullptr || sprite == nullptr) {
        Engine::Log::Warning("SpriteStretch: '" + Name() + "' is not stretched: it has no " +
                             (camera == nullptr ? "main camera" : "sprite") + " to cover");
        return;
    }
    // The screen's top-right corner: screen points run from the top-left, y down.
    const Engine::Vector2 screen = Engine::Camera::ScreenSize();
    const Engine::Vector3 corner = camera->ScreenToWorldPoint({screen.x, 0, 0});
    const Engine::Vector2 size = sprite->Size();
    // A sprite without extent would make the scale below divide by zero; the old scale stays.
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    // The corner is half the view away from the origin, hence the doubling: corner (5, 9) and a 4
    // x 6 sprite give (2.5, 3). Each axis is scaled by itself, so the picture's proportions may
    // change.
    transform().SetLocalScale({2 * corner.x / size.x, 2 * corner.y / size.y, 1});
}

void SpriteStretch::RegisterType()
{
    Engine::ComponentType<SpriteStretch>("SpriteStretch");
}

} // namespace Utils
