#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Sprite;

// A particle effect drawn by the UI, inside a view: a ParticleEmitter simulated every frame in the element's own
// layout space (canvas units, y up, around its pivot), each particle one sprite (a plain square without one)
// sized, turned and tinted by the emitter, drawn in hierarchy order like any graphic and faded with its canvas
// groups. The emitter's worldSpace setting does not apply: the particles move with the element. With playOnAwake
// it plays each time it is enabled; disabling it stops and clears it. It never takes the pointer.
class UIParticleSystem : public Graphic {
public:
    UIParticleSystem();
    UIParticleSystem(const UIParticleSystem& other);

    ParticleSettings& Main() { return emitter.settings; }
    const ParticleSettings& Main() const { return emitter.settings; }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    void Play() { emitter.Play(); }
    void Stop(bool clear = false) { emitter.Stop(clear); }
    void Clear() { emitter.Clear(); }
    void Simulate(float seconds) { emitter.Simulate(seconds); }
    bool IsPlaying() const { return emitter.IsPlaying(); }
    int ParticleCount() const { return emitter.ParticleCount(); }
    const ParticleEmitter& Emitter() const { return emitter; }
    // The live particles, in the element's own layout space (ParticleEmitter::GetParticles/SetParticles): an
    // effect that steers its particles reads them, moves them and writes them back.
    int GetParticles(std::vector<Particle>& out) const { return emitter.GetParticles(out); }
    void SetParticles(std::span<const Particle> in) { emitter.SetParticles(in); }

    bool Raycast(Vector2 localPoint) const override { return false; }
    void Draw(UIDrawContext& context) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void RegisterType();

private:
    ParticleEmitter emitter;
    std::shared_ptr<Sprite> sprite;
};

} // namespace Engine
