/*
 * Drives the pencil's physics body and dresses it in the equipped decoration's sprite. The skin is
 * chosen again whenever the object is enabled, so showing the pencil for a new stroke also picks
 * up a changed decoration.
 */
#include "game/gameplay/drawer/PencilDrawer.h"

#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

namespace GamePlay::Drawer {

void PencilDrawer::Init(std::shared_ptr<Theme::AtlasManager> atlases,
                        std::shared_ptr<GameData::UserLocalData> userLocalData)
{
    atlasManager = std::move(atlases);
    localData = std::move(userLocalData);
}

void PencilDrawer::SetVelocity(Engine::Vector3 v)
{
    if (Engine::Rigidbody2D* body = pencilRb.Get()) {
        body->SetVelocity({v.x, v.y});
    }
}

void PencilDrawer::SetPecilImg()
{
    // OnEnable can run before Init has supplied these; the sprite then stays as it is until a
    // later call.
    if (!atlasManager || !localData) {
        return;
    }
    if (Engine::SpriteRenderer* image = pencilImg.Get()) {
        image->SetSprite(
            atlasManager->GetSprite(atlasManager->DecorAtlas, std::to_string(localData->CurrentDecorationID)));
    }
}

void PencilDrawer::OnEnable()
{
    // Without gravity, the velocity set by the drawing alone carries the pencil between contacts.
    if (Engine::Rigidbody2D* body = pencilRb.Get()) {
        body->SetGravityScale(0);
    }
    SetPecilImg();
}

void PencilDrawer::RegisterType()
{
    Engine::ComponentType<PencilDrawer>("PencilDrawer")
        .Field("pencilRb", &PencilDrawer::pencilRb)
        .Field("pencilImg", &PencilDrawer::pencilImg);
}

} // namespace GamePlay::Drawer
