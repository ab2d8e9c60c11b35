#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Sprite;

// A particle effect: a ParticleEmitter simulated every frame (scaled or unscaled time) and drawn
// as one sprite per particle (a plain square without a sprite), sized, turned and coloured per
// particle. With playOnAwake it plays each time it is enabled; disabling it stops and clears it.
class ParticleSystem : public Renderer {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    // The emitter's settings (duration, rate, bursts, start values, shape, ...).
    ParticleSettings& Main() { return emitter.settings; }
    const ParticleSettings& Main() const { return emitter.settings; }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    void Play() { emitter.Play(); }
    void Stop(bool clear = false) { emitter.Stop(clear); }
    void Clear() { emitter.Clear(); }
    void Emit(int count) { emitter.Emit(count, LocalToWorld2D()); }
    // Advances by `seconds` now (in addition to the per-frame step).
    void Simulate(float seconds) { emitter.Simulate(seconds, LocalToWorld2D()); }
    bool IsPlaying() const { return emitter.IsPlaying(); }
    bool IsEmitting() const { return emitter.IsEmitting(); }
    bool IsAlive() const { return emitter.IsAlive(); }
    int ParticleCount() const { return emitter.ParticleCount(); }
    // Copies the live particles into `out`; positions are in world space when Main().worldSpace,
    // otherwise in the object's own space.
    int GetParticles(std::vector<Particle>& out) const { return emitter.GetParticles(out); }
    void SetParticles(std::span<const Particle> particles, int count) { emitter.SetParticles(particles, count); }
    void SetParticles(std::span<const Particle> particles) { emitter.SetParticles(particles); }
    const ParticleEmitter& Emitter() const { return emitter; }

    Rect Bounds() const override;
    void Render(RenderContext& context) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void RegisterType();

private:
    ParticleEmitter emitter;
    std::shared_ptr<Sprite> sprite;
};

} // namespace Engine
