#pragma once

#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/elements/IProjectile.h"

namespace GamePlay::Elements {

// A fire or ice shot of a gun. It flies straight at the velocity its gun gave it, facing its way (a shot
// upwards has angle 0, one to the right -90), and goes back to the object pool at its first trigger
// contact: a wall, a gate, a box, a gun or the boy (the collision matrix decides what it meets). Template
// fields: "projectileElement" (Fire or Ice) and "projectileRb" (its Rigidbody2D).
class Projectile : public Engine::Component, public Common::IProjectile, public Engine::ITriggerHandler2D {
public:
    Projectile() = default;
    Projectile(const Projectile& other)
        : Engine::Component(other), projectileElement(other.projectileElement), projectileRb(other.projectileRb)
    {
    }

    Common::ProjectileElement GetProjectileElement() const override { return projectileElement; }
    bool IsReady() const override { return isReady; }
    void SetIsReady(bool value) override { isReady = value; }
    Engine::Vector3 Velocity() const override { return velocity; }
    void SetVelocity(Engine::Vector3 value) override { velocity = value; }
    void ActiveProjectile() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    static void RegisterType();

private:
    Common::ProjectileElement projectileElement = Common::ProjectileElement::Fire;
    Engine::Handle<Engine::Rigidbody2D> projectileRb;
    bool isReady = false;
    Engine::Vector3 velocity;
};

} // namespace GamePlay::Elements
