#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {
class Transform;
class UIParticleSystem;
} // namespace Engine

namespace UI::Popup {

// Pulls the live particles of a UI particle effect toward a target (the coin shower toward the coin counter):
// from `delayMoveTime` seconds of game time after the component is enabled, every frame each particle farther
// than 0.1 units from the target moves the fraction `particleSpeed` x the frame time (clamped to 0..1) of its
// remaining distance toward it; nearer ones stay put. Template fields: "system" and "target" (references),
// "particleSpeed" (5), "delayMoveTime" (1).
class ParticleMove : public Engine::Component {
public:
    static constexpr float ReachedDistance = 0.1f;

    ParticleMove() = default;
    ParticleMove(const ParticleMove& other);

    void OnEnable() override;
    void Update() override;

    static void RegisterType();

    Engine::Handle<Engine::UIParticleSystem> system;
    Engine::Handle<Engine::Transform> target;
    float particleSpeed = 5;
    float delayMoveTime = 1;

private:
    // The particle buffer of the last pass.
    std::vector<Engine::Particle> particles;
    double activeSeconds = 0;
};

} // namespace UI::Popup
