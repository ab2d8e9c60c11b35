#pragma once

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/ColorGradient.h"

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace Engine {

// One live particle, as read and written through ParticleEmitter::GetParticles/SetParticles.
// Positions are in simulation space (the world, or the emitter's own space).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float rotation = 0;        // degrees
    float angularVelocity = 0; // degrees per second
    float startSize = 1;
    Color startColor;
    float startLifetime = 1;
    float remainingLifetime = 1; // the particle dies at 0
};

// A value picked uniformly in [min, max] for each particle.
struct RandomRange {
    float min = 0;
    float max = 0;
    constexpr RandomRange() = default;
    constexpr RandomRange(float value) : min(value), max(value) {}
    constexpr RandomRange(float min, float max) : min(min), max(max) {}
};

struct ParticleBurst {
    float time = 0; // seconds into each cycle
    int count = 0;
};

enum class ParticleShape {
    Cone,   // from a point (or a line `radius` wide across the direction), within `spreadAngle` of it
    Circle, // from a random point of a disc of `radius`, outward
    Box,    // from a random point of a `boxSize` box, within `spreadAngle` of the direction
};

struct ParticleSettings {
    float duration = 5; // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    RandomRange startLifetime{5};
    RandomRange startSpeed{5};
    RandomRange startSize{1};
    RandomRange startRotation{0};
    RandomRange angularVelocity{0};
    // Each particle's colour is picked between these two.
    Color startColor = Color::White();
    Color startColorMax = Color::White();
    bool randomBetweenColors = false;
    // Multiplies 9.81 world units per second squared of downward pull.
    float gravityModifier = 0;
    int maxParticles = 1000;
    float rateOverTime = 10; // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    Vector2 direction{0, 1};
    float spreadAngle = 25; // degrees either side of the direction
    float radius = 0;
    Vector2 boxSize{1, 1};
    // Multiplies the start colour over each particle's life (0 at birth, 1 at death).
    ColorGradient colorOverLifetime{Color::White()};
    // Size multiplier at birth and at death, linear between.
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;
    // World space: particles stay where they were emitted when the emitter moves.
    bool worldSpace = true;
    bool useUnscaledTime = false;
    // 0 picks a different seed for every emitter.
    uint32_t randomSeed = 0;
};

// The simulation of a particle system, without drawing: emission by rate and bursts, motion
// under gravity, ageing and death.
class ParticleEmitter {
public:
    ParticleSettings settings;

    ParticleEmitter();
    explicit ParticleEmitter(ParticleSettings settings);

    // Starts (or restarts after Stop) emitting from the start of a cycle.
    void Play();
    // Stops emitting; the live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    // Emits `count` particles at once, whether or not the emitter is playing.
    void Emit(int count, const Affine2D& emitterToWorld = Affine2D::Identity());

    // Advances by `seconds`; `emitterToWorld` places new particles in world-space simulation.
    void Simulate(float seconds, const Affine2D& emitterToWorld = Affine2D::Identity());

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return playing && emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    float Time() const { return time; }

    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Copies the live particles into `out` (resized to fit); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `count` of `in`; particles with no life left die.
    void SetParticles(std::span<const Particle> in, int count);
    void SetParticles(std::span<const Particle> in) { SetParticles(in, static_cast<int>(in.size())); }

    // A live particle's colour and size now.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

private:
    float Pick(RandomRange range);
    void EmitOne(const Affine2D& emitterToWorld);

    std::vector<Particle> particles;
    std::mt19937 random;
    bool playing = false;
    bool emitting = false;
    float time = 0; // seconds since Play, after the start delay
    float delayLeft = 0;
    float rateCarry = 0; // fraction of a particle owed by the rate
    int nextBurst = 0;   // first burst of this cycle not yet fired
};

} // namespace Engine
