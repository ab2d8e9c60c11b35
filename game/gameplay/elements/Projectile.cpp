/*
 * Launches a pooled shot and returns it to the pool at its first trigger contact; the ready mark
 * is cleared on enable and disable, so a reused copy is not ready until its gun marks it.
 */
#include "game/gameplay/elements/Projectile.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Quaternion.h"
#include "framework/core/pool/ObjectPoolExtensions.h"

#include <cmath>

namespace GamePlay::Elements {

void Projectile::OnEnable()
{
    isReady = false;
    if (Engine::Rigidbody2D* body = projectileRb.Get()) {
        body->SetConstraints(Engine::RigidbodyConstraints2D::FreezeRotation);
    }
}

void Projectile::OnDisable()
{
    isReady = false;
}

void Projectile::ActiveProjectile()
{
    // With x before y, atan2 measures from the up direction, and the negative factor turns radians
    // into counter-clockwise degrees: a shot to the left, (-10, 0), gives 90.
    const float angle = std::atan2(velocity.x, velocity.y) * -57.29578f;
    transform().SetRotation(Engine::Quaternion::Euler(0, 0, angle));
    if (Engine::Rigidbody2D* body = projectileRb.Get()) {
        body->SetRotation(angle);
        body->SetVelocity({velocity.x, velocity.y});
    }
}

void Projectile::OnTriggerEnter2D(Engine::Collider2D&)
{
    Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolExtensions::Recycle(*this);
}

void Projectile::RegisterType()
{
    Engine::ComponentType<Projectile>("Projectile")
        .Field("projectileElement", &Projectile::projectileElement)
        .Field("projectileRb", &Projectile::projectileRb);
}

} // namespace GamePlay::Elements
