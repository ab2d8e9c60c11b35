/*
 * Fires projectiles in a self-renewing chain of tasks. Enable starts StartFiring, which waits for
 * the injection and then calls Shoot; each Shoot launches one projectile task and one delay task,
 * and the delay ends by calling Shoot again. Disable breaks the chain through isReady and the
 * firing lifetime. The projectile comes from the object pool and gets its position, velocity and
 * ready mark before it is sent off.
 */
#include "game/gameplay/elements/GunElement.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/elements/IProjectile.h"

namespace GamePlay::Elements {

void GunElement::Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
                      std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool)
{
    miscParam = std::move(misc);
    objectPool = std::move(pool);
    // Set last, because StartFiring waits on this flag and the shots then use miscParam and
    // objectPool without a null check.
    isInject.Set(true);
}

void GunElement::Enable()
{
    // Set before the injection completes the flag: only a gun enabled again finds it set here.
    const bool reused = isInject.IsSet();
    StartFiring(Token(), firing.Token(), reused).Forget();
}

void GunElement::Disable()
{
    isReady = false;
    // Ends a wait still pending from this enable; otherwise a quick disable and enable would leave
    // two chains firing side by side.
    firing.End();
}

Engine::Task<void> GunElement::StartFiring(Engine::LifetimeToken owner, Engine::LifetimeToken firingToken, bool reused)
{
    co_await isInject;
    if (reused) {
        co_await Engine::NextFrame();
    }
    isReady = true;
    Shoot();
}

void GunElement::Shoot()
{
    if (!isReady) {
        return;
    }
    // The key is worked out before the task starts, so an unknown kind throws here and no further
    // shot is scheduled. Neither task is awaited, so a slow spawn does not hold up the next shot.
    SetProjectileData(ProjectileKey(projectileElement, *miscParam), Token()).Forget();
    ShootLater(Token(), firing.Token()).Forget();
}

Engine::Task<void> GunElement::ShootLater(Engine::LifetimeToken owner, Engine::LifetimeToken firingToken)
{
    co_await Engine::Delay(miscParam->GunShootDelay);
    Shoot();
}

Engine::Task<void> GunElement::SetProjectileData(std::string key, Engine::LifetimeToken owner)
{
    Engine::Handle<Engine::GameObject> copy = co_await objectPool->Spawn(key);
    Engine::GameObject* shot = copy.Get();
    if (shot == nullptr) {
        co_return;
    }
    const Engine::Transform* muzzle = spawnPoint.Get();
    shot->transform().SetPosition(muzzle != nullptr ? muzzle->Position() : transform().Position());
    auto* projectile = shot->GetComponent<Common::IProjectile>();
    if (projectile == nullptr) {
        throw Engine::NullReferenceException("The template \"" + key + "\" that gun '" + Name() +
                                             "' fires has no projectile component");
    }
    // Velocity and the ready mark have to follow the spawn, since enabling a projectile clears its
    // ready mark, and precede ActiveProjectile, which hands the velocity to the body. Direction
    // Left, speed 500 and a frame of 0.02 s give (-10, 0, 0).
    projectile->SetVelocity(Direction(shootDirection) * miscParam->ProjectileSpeed *
                            static_cast<float>(Engine::Time::DeltaTime()));
    projectile->SetIsReady(true);
    projectile->ActiveProjectile();
}

std::string GunElement::ProjectileKey(Common::ProjectileElement kind, const BlueprintLocal::MiscParamBlueprint& misc)
{
    switch (kind) {
    case Common::ProjectileElement::Fire:
        return misc.ProjectileFireID;
    case Common::ProjectileElement::Ice:
        return misc.ProjectileIceID;
    }
    throw Engine::ArgumentOutOfRangeException("projectileElement",
                                              "Unknown projectile kind " + std::to_string(static_cast<int>(kind)));
}

Engine::Vector3 GunElement::Direction(Common::ShootDirection direction)
{
    switch (direction) {
    case Common::ShootDirection::Top:
        return {0, 1, 0};
    case Common::ShootDirection::Down:
        return {0, -1, 0};
    case Common::ShootDirection::Left:
        return {-1, 0, 0};
    case Common::ShootDirection::Right:
        return {1, 0, 0};
    }
    throw Engine::ArgumentOutOfRangeException("shootDirection",
                                              "Unknown direction " + std::to_string(static_cast<int>(direction)));
}

void GunElement::RegisterType()
{
    Engine::ComponentType<GunElement>("GunElement")
        .Field("projectileElement", &GunElement::projectileElement)
        .Field("shootDirection", &GunElement::shootDirection)
        .Field("spawnPoint", &GunElement::spawnPoint);
}

} // namespace GamePlay::Elements
