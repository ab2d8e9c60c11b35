/*
 * Draws the live particles of an effect toward a target by reading them into a buffer, easing
 * their positions and writing the buffer back. OnEnable restarts the clock that Update compares
 * with the delay, so the wait begins again with an activation. The clock runs on even while a
 * reference is empty, but no particle is moved then.
 */
#include "game/ui/winpopup/ParticleMove.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIParticleSystem.h"

#include <algorithm>

namespace UI::Popup {

ParticleMove::ParticleMove(const ParticleMove& other)
    : Engine::Component(other), system(other.system), target(other.target), particleSpeed(other.particleSpeed),
      delayMoveTime(other.delayMoveTime)
{
}

void ParticleMove::OnEnable()
{
    activeSeconds = 0;
}

void ParticleMove::Update()
{
    const double dt = Engine::Time::DeltaTime();
    activeSeconds += dt;
    Engine::UIParticleSystem* effect = system.Get();
    Engine::Transform* goal = target.Get();
    if (activeSeconds < delayMoveTime || effect == nullptr || goal == nullptr) {
        return;
    }
    particles.clear();
    if (effect->GetParticles(particles) == 0) {
        return;
    }
    // Particles live in the effect's own layout space.
    const Engine::Vector3 world = goal->Position();
    const Engine::Vector3 local = effect->transform().InverseTransformPoint(world);
    // At speed 5 and a 0.02 s frame the fraction is 0.1, so a particle 10 units away moves 1. The
    // upper clamp stops a long frame from overshooting the target.
    const float fraction = std::clamp(particleSpeed * static_cast<float>(dt), 0.0f, 1.0f);
    for (Engine::Particle& p : particles) {
        // Keeping the particle's own z leaves its depth alone and out of the distance test.
        const Engine::Vector3 to{local.x, local.y, p.position.z};
        if (Engine::Vector3::Distance(p.position, to) > ReachedDistance) {
            p.position = Engine::Vector3::Lerp(p.position, to, fraction);
        }
    }
    effect->SetParticles(particles);
}

void ParticleMove::RegisterType()
{
    Engine::ComponentType<ParticleMove>("ParticleMove")
        .Field("system", &ParticleMove::system)
        .Field("target", &ParticleMove::target)
        .Field("particleSpeed", &ParticleMove::particleSpeed)
        .Field("delayMoveTime", &ParticleMove::delayMoveTime);
}

} // namespace UI::Popup
