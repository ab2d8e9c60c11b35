#pragma once

#include "engine/async/CompletionFlag.h"
#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/gameplay/elements/IElement.h"
#include "game/gameplay/elements/ProjectileElement.h"
#include "game/gameplay/elements/ShootDirection.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/blueprint/MiscParamBlueprint.h"

#include <memory>
#include <string>

namespace GamePlay::Elements {

// A gun: from its enable on it fires a projectile of its kind (ProjectileFireID or ProjectileIceID from
// the object pool) every GunShootDelay seconds of game time, from its muzzle towards its direction, at
// ProjectileSpeed x the duration of the frame the shot is made in. Disabling it stops the firing. Touching
// it does nothing (its type stays Player); its solid collider blocks the pencil and shots.
//
// Template fields: "projectileElement" (Fire or Ice), "shootDirection" (Top, Down, Left or Right) and
// "spawnPoint" (the muzzle's transform, outside the gun's own collider).
//
// A gun that comes back from the pool is enabled by the pool before the level builder puts it in its new
// place, so its first shot then waits for the next frame instead of leaving from where the gun stood in
// the previous level. A new gun waits for its injection, which follows its placing.
class GunElement : public GameUpdate, public Common::IElement {
public:
    GunElement() = default;
    GunElement(const GunElement& other)
        : GameUpdate(other), projectileElement(other.projectileElement), shootDirection(other.shootDirection),
          spawnPoint(other.spawnPoint)
    {
    }

    void Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
              std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool);
    // Declared after Init, so that the name finds this class's Init and not the base's.
    using InjectInit = Engine::InjectMethods<&GameUpdate::Init, &GunElement::Init>;

    Common::ElementType GetElement() const override { return element; }
    void SetElement(Common::ElementType value) override { element = value; }

    Common::ProjectileElement GetProjectileElement() const { return projectileElement; }
    Common::ShootDirection GetShootDirection() const { return shootDirection; }
    bool IsReady() const { return isReady; }

    void Enable() override;
    void Disable() override;

    // One shot, then the next one GunShootDelay seconds later; nothing while not ready.
    void Shoot();

    // The pool key of the kind's projectile. ArgumentOutOfRangeException for another kind.
    static std::string ProjectileKey(Common::ProjectileElement kind, const BlueprintLocal::MiscParamBlueprint& misc);
    // A unit vector. ArgumentOutOfRangeException for another direction.
    static Engine::Vector3 Direction(Common::ShootDirection direction);

    static void RegisterType();

private:
    Engine::Task<void> StartFiring(Engine::LifetimeToken owner, Engine::LifetimeToken firing, bool reused);
    Engine::Task<void> ShootLater(Engine::LifetimeToken owner, Engine::LifetimeToken firing);
    Engine::Task<void> SetProjectileData(std::string key, Engine::LifetimeToken owner);

    Common::ElementType element = Common::ElementType::Player;
    Common::ProjectileElement projectileElement = Common::ProjectileElement::Fire;
    Common::ShootDirection shootDirection = Common::ShootDirection::Top;
    Engine::Handle<Engine::Transform> spawnPoint;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPool;
    Engine::CompletionFlag isInject;
    bool isReady = false;
    // Ends the pending shots of the current enable.
    Engine::Lifetime firing;
};

} // namespace GamePlay::Elements
