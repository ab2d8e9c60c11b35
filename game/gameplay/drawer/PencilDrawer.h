#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/theme/AtlasManager.h"

#include <memory>

namespace GamePlay::Drawer {

// The pencil: the body the drawing steers after the finger (the cell walls stop it) and the sprite of the
// equipped decoration. Each time its object becomes active it is made weightless and takes the decoration's
// skin (the "decor" atlas sprite named by CurrentDecorationID), once injected. Template fields: "pencilRb"
// (its Rigidbody2D) and "pencilImg" (the sprite renderer of its skin).
class PencilDrawer : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Theme::AtlasManager, GameData::UserLocalData>;

    PencilDrawer() = default;
    PencilDrawer(const PencilDrawer& other)
        : Engine::Component(other), pencilRb(other.pencilRb), pencilImg(other.pencilImg)
    {
    }

    void Init(std::shared_ptr<Theme::AtlasManager> atlases, std::shared_ptr<GameData::UserLocalData> userLocalData);

    // The body's velocity becomes (v.x, v.y), units per second.
    void SetVelocity(Engine::Vector3 v);
    // The equipped decoration's skin, when both injected references are set.
    void SetPecilImg();

    Engine::Rigidbody2D* PencilRb() const { return pencilRb.Get(); }
    Engine::SpriteRenderer* PencilImg() const { return pencilImg.Get(); }

    void OnEnable() override;

    static void RegisterType();

private:
    Engine::Handle<Engine::Rigidbody2D> pencilRb;
    Engine::Handle<Engine::SpriteRenderer> pencilImg;
    std::shared_ptr<Theme::AtlasManager> atlasManager;
    std::shared_ptr<GameData::UserLocalData> localData;
};

} // namespace GamePlay::Drawer
