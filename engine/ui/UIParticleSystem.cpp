/*
 * Advances a particle emitter each frame and draws its live particles as one mesh of turned quads
 * sharing a single texture. Enabling can restart the emitter, Update feeds it time and Draw takes
 * the particles as they stand, so drawing again without an update does not move them on. Disabling
 * empties it.
 */
#include "engine/ui/UIParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleFields.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIDrawContext.h"

#include <algorithm>

namespace Engine {

UIParticleSystem::UIParticleSystem()
{
    // Raycast answers false in any case; with the flag off as well, a ray walk can pass over the
    // effect without asking it.
    raycastTarget = false;
}

UIParticleSystem::UIParticleSystem(const UIParticleSystem& other)
    : Graphic(other), emitter(other.emitter.settings), sprite(other.sprite)
{
    // A copy is a fresh effect with the same settings: no live particles, not playing.
}

void UIParticleSystem::OnEnable()
{
    // Clearing before Play makes the effect begin empty instead of going on from particles left
    // behind. Without playOnAwake the emitter is not touched here and waits for a call to Play.
    if (emitter.settings.playOnAwake) {
        emitter.Stop(true);
        emitter.Play();
    }
}

void UIParticleSystem::OnDisable()
{
    emitter.Stop(true);
}

void UIParticleSystem::Update()
{
    // The clock is chosen anew each frame, so a changed setting takes effect at the next update.
    const double dt = emitter.settings.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    emitter.Simulate(static_cast<float>(dt));
}

void UIParticleSystem::Draw(UIDrawContext& context)
{
    const auto& particles = emitter.Particles();
    if (particles.empty()) {
        return;
    }
    // The tint carries the alpha of the canvas groups and multiplies every particle's colour, so
    // at zero the whole loop can be skipped.
    const Color tint = DrawColor(context.alpha);
    if (tint.a <= 0) {
        return;
    }
    const Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    // The sprite's longer side spans the particle's size; a plain particle is a square.
    Vector2 aspect{1, 1};
    if (sprite) {
        const Vector2 natural = sprite->Size();
        // A 64x32 sprite gives an aspect of (1, 0.5), so a particle of size 10 is drawn 10 by 5.
        // The tiny lower bound avoids dividing by zero for an empty sprite.
        const float longer = std::max({natural.x, natural.y, 1e-6f});
        aspect = {natural.x / longer, natural.y / longer};
    }
    Mesh2D mesh;
    for (const Particle& p : particles) {
        const float size = emitter.CurrentSize(p);
        const Color color = emitter.CurrentColor(p) * tint;
        if (size <= 0 || color.a <= 0) {
            continue;
        }
        // Read from right to left: a unit square around the origin is scaled, turned about its own
        // centre and moved to the particle's position, then mapped to the screen.
        const Affine2D m = context.localToScreen *
                           Affine2D::TRS({p.position.x, p.position.y}, p.rotation, {size * aspect.x, size * aspect.y});
        // Corners run from bottom left through bottom right and top right to top left; the lower
        // two take the largest v because v runs down.
        const int i0 = mesh.Add({m.Apply({-0.5f, -0.5f}), color, {uv.x, uv.YMax()}});
        const int i1 = mesh.Add({m.Apply({0.5f, -0.5f}), color, {uv.XMax(), uv.YMax()}});
        const int i2 = mesh.Add({m.Apply({0.5f, 0.5f}), color, {uv.XMax(), uv.y}});
        const int i3 = mesh.Add({m.Apply({-0.5f, 0.5f}), color, {uv.x, uv.y}});
        mesh.Quad(i0, i1, i2, i3);
    }
    if (!mesh.IsEmpty()) {
        context.painter.DrawMesh(mesh, sprite ? sprite->GetTexture().get() : nullptr);
    }
}

void UIParticleSystem::RegisterType()
{
    RegisterParticleShapeNames();
    auto type = ComponentType<UIParticleSystem>("UIParticleSystem");
    RegisterGraphicFields(type);
    // The settings' fields come from a shared helper; the sprite is held beside the emitter, not
    // in its settings, so it is registered separately.
    RegisterParticleSettingsFields<UIParticleSystem>(type);
    type.Field("sprite", &UIParticleSystem::sprite);
}

} // namespace Engine
