#pragma once

#include "engine/core/Math.h"
#include "game/gameplay/elements/ProjectileElement.h"

namespace GamePlay::Elements::Common {

// A flying projectile: anything that carries one and touches the boy makes him lose. The gun that fires
// it sets Velocity and IsReady, then ActiveProjectile sends it off.
class IProjectile {
public:
    virtual ~IProjectile() = default;
    virtual ProjectileElement GetProjectileElement() const = 0;
    virtual bool IsReady() const = 0;
    virtual void SetIsReady(bool value) = 0;
    // Units per second (x and y reach the body).
    virtual Engine::Vector3 Velocity() const = 0;
    virtual void SetVelocity(Engine::Vector3 value) = 0;
    // Turns it to face its velocity and gives its body that velocity.
    virtual void ActiveProjectile() = 0;
};

} // namespace GamePlay::Elements::Common
