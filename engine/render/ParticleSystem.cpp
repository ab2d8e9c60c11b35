/*
 * Ties a particle emitter to a scene component: Update advances the simulation, Bounds reports the
 * area of the live particles and Render draws the visible ones through the painter. Particle
 * positions are already in world space when worldSpace is set; otherwise Bounds and Render map
 * them with the object's transform.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleFields.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace Engine {

// Building the emitter from the settings alone also gives the copy its own seed when randomSeed is
// 0. The sprite is shared, not duplicated.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other), emitter(other.emitter.settings), sprite(other.sprite)
{
    // A copy is a fresh effect with the same settings: no live particles, not playing.
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    if (emitter.settings.playOnAwake) {
        // Play returns early on an emitter that is already emitting, so it is stopped first; this
        // also makes a fixed seed apply again.
        emitter.Stop(true);
        emitter.Play();
    }
}

void ParticleSystem::OnDisable()
{
    Renderer::OnDisable();
    emitter.Stop(true);
}

void ParticleSystem::Update()
{
    double dt = emitter.settings.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    emitter.Simulate(static_cast<float>(dt), LocalToWorld2D());
}

Rect ParticleSystem::Bounds() const
{
    const auto& particles = emitter.Particles();
    Affine2D m = emitter.settings.worldSpace ? Affine2D::Identity() : LocalToWorld2D();
    if (particles.empty()) {
        Vector2 p = LocalToWorld2D().Apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Particle& p : particles) {
        // The full size on either side leaves room for rotation: the corners of a turned square
        // reach about 0.71 of its size from the centre.
        float r = emitter.CurrentSize(p);
        x0 = std::min(x0, p.position.x - r);
        y0 = std::min(y0, p.position.y - r);
        x1 = std::max(x1, p.position.x + r);
        y1 = std::max(y1, p.position.y + r);
    }
    return TransformBounds(m, {x0, y0, x1 - x0, y1 - y0});
}

void ParticleSystem::Render(RenderContext& context)
{
    const auto& particles = emitter.Particles();
    if (particles.empty()) {
        return;
    }
    Affine2D space = emitter.settings.worldSpace ? Affine2D::Identity() : LocalToWorld2D();
    // One factor sizes both axes, so particles keep their proportions even when the object is
    // scaled unevenly.
    float spaceScale = emitter.settings.worldSpace ? 1.0f : space.MaxScale();
    for (const Particle& p : particles) {
        float size = emitter.CurrentSize(p) * spaceScale;
        Color color = emitter.CurrentColor(p);
        if (size <= 0 || color.a <= 0) {
            continue;
        }
        Vector2 centre = space.Apply({p.position.x, p.position.y});
        if (sprite) {
            // The sprite's larger side spans `size` world units.
            Vector2 natural = sprite->Size();
            // For size 2 and a 4 x 1 sprite, k is 0.5 and the sprite is drawn 2 x 0.5; the small
            // floor avoids a division by zero.
            float k = size / std::max({natural.x, natural.y, 1e-6f});
            context.painter.DrawSprite(*sprite, Affine2D::TRS(centre, p.rotation, {k, k}), color);
        } else {
            Affine2D m = Affine2D::TRS(centre, p.rotation, {size, size});
            const Vector2 c[4] = {m.Apply({-0.5f, -0.5f}), m.Apply({0.5f, -0.5f}), m.Apply({0.5f, 0.5f}),
                                  m.Apply({-0.5f, 0.5f})};
            context.painter.DrawQuad(c, color);
        }
    }
}

void ParticleSystem::RegisterType()
{
    using PS = ParticleSystem;
    auto type = ComponentType<PS>("ParticleSystem");
    RegisterParticleSettingsFields<PS>(type);
    type.Field("sprite", &PS::sprite);
    RegisterSortingFields(type);
}

} // namespace Engine
