/*
 * Simulates particles without drawing them: Play arms a cycle, and each Simulate call first ages
 * and moves the live particles, then emits new ones by rate and by bursts. EmitOne draws its
 * random values through Pick from one generator, so the order of the Pick calls decides what a
 * fixed seed reproduces. `playing` and `emitting` are separate because a non-looping effect stops
 * emitting at its duration but counts as playing until its last particle dies. Colour and size are
 * worked out from a particle's age on request.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float Gravity = 9.81f;
// Simulate subtracts the duration once per lap, so without this floor a duration of 0 would keep
// its loop from ending.
constexpr float MinimumDuration = 0.01f;

// Steps a linear congruential generator that relies on unsigned wraparound; seeds differ between
// emitters, but the sequence is the same in each run.
uint32_t NextSeed()
{
    static uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}

Vector2 Rotate(Vector2 v, float degrees)
{
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

ParticleEmitter::ParticleEmitter() : ParticleEmitter(ParticleSettings{}) {}

ParticleEmitter::ParticleEmitter(ParticleSettings s) : settings(std::move(s))
{
    random.seed(settings.randomSeed != 0 ? settings.randomSeed : NextSeed());
}

void ParticleEmitter::Play()
{
    // A fixed seed is applied again only from a stopped state, so Stop followed by Play repeats
    // the same draws.
    if (settings.randomSeed != 0 && !playing) {
        random.seed(settings.randomSeed);
    }
    // Simulate walks the bursts with one index and stops at the first not yet due, so they must be
    // in time order.
    std::stable_sort(settings.bursts.begin(), settings.bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    if (playing && emitting) {
        return; // already playing: Play again does not restart the cycle
    }
    playing = true;
    emitting = true;
    time = 0;
    delayLeft = std::max(0.0f, settings.startDelay);
    rateCarry = 0;
    nextBurst = 0;
}

void ParticleEmitter::Stop(bool clear)
{
    emitting = false;
    playing = false;
    if (clear) {
        particles.clear();
    }
}

float ParticleEmitter::Pick(RandomRange range)
{
    // An empty or reversed range gives `min` without using up a random number.
    if (range.max <= range.min) {
        return range.min;
    }
    std::uniform_real_distribution<float> dist(range.min, range.max);
    return dist(random);
}

void ParticleEmitter::EmitOne(const Affine2D& emitterToWorld)
{
    if (static_cast<int>(particles.size()) >= settings.maxParticles) {
        return;
    }
    Vector2 dir = settings.direction.Normalized();
    if (dir == Vector2::Zero()) {
        dir = {0, 1};
    }
    Vector2 pos;
    Vector2 heading;
    switch (settings.shape) {
    case ParticleShape::Cone: {
        Vector2 across{-dir.y, dir.x};
        pos = across * Pick({-settings.radius, settings.radius});
        heading = Rotate(dir, Pick({-settings.spreadAngle, settings.spreadAngle}));
        break;
    }
    case ParticleShape::Circle: {
        float a = Pick({0, 2 * Mathf::Pi});
        // The square root spreads points evenly over the disc's area: a draw of 0.25 gives half
        // the radius, and the disc within half the radius holds a quarter of the area.
        float r = settings.radius * std::sqrt(Pick({0, 1}));
        heading = {std::cos(a), std::sin(a)};
        pos = heading * r;
        break;
    }
    case ParticleShape::Box:
        pos = {Pick({-settings.boxSize.x / 2, settings.boxSize.x / 2}),
               Pick({-settings.boxSize.y / 2, settings.boxSize.y / 2})};
        heading = Rotate(dir, Pick({-settings.spreadAngle, settings.spreadAngle}));
        break;
    }
    if (settings.worldSpace) {
        pos = emitterToWorld.Apply(pos);
        // Normalized again so that the emitter's scale does not change the speed picked below.
        heading = emitterToWorld.ApplyVector(heading).Normalized();
    }
    Particle p;
    p.position = {pos.x, pos.y, 0};
    Vector2 v = heading * Pick(settings.startSpeed);
    p.velocity = {v.x, v.y, 0};
    p.rotation = Pick(settings.startRotation);
    p.angularVelocity = Pick(settings.angularVelocity);
    p.startSize = Pick(settings.startSize);
    p.startColor = settings.randomBetweenColors ? Color::Lerp(settings.startColor, settings.startColorMax, Pick({0, 1}))
                                                : settings.startColor;
    p.startLifetime = std::max(1e-4f, Pick(settings.startLifetime));
    p.remainingLifetime = p.startLifetime;
    particles.push_back(p);
}

void ParticleEmitter::Emit(int count, const Affine2D& emitterToWorld)
{
    for (int i = 0; i < count; ++i) {
        EmitOne(emitterToWorld);
    }
}

void ParticleEmitter::Simulate(float seconds, const Affine2D& emitterToWorld)
{
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) {
        return;
    }
    // Age and move the living first; particles born in this step start with their full life.
    float pull = Gravity * settings.gravityModifier * seconds;
    std::erase_if(particles, [&](Particle& p) {
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= 0) {
            return true;
        }
        p.velocity.y -= pull;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        return false;
    });

    if (playing && emitting) {
        float step = seconds;
        if (delayLeft > 0) {
            float used = std::min(delayLeft, step);
            delayLeft -= used;
            step -= used;
        }
        const float duration = std::max(settings.duration, MinimumDuration);
        float t0 = time;
        float t1 = time + step;
        while (step > 0) {
            float segmentEnd = std::min(t1, duration);
            // The fraction left over carries to the next step: at 10 per second and steps of 0.016
            // s, 0.16 is added each time, so the seventh step reaches 1.12, emits one and keeps
            // 0.12.
            rateCarry += std::max(0.0f, settings.rateOverTime) * (segmentEnd - t0);
            int n = static_cast<int>(std::floor(rateCarry));
            rateCarry -= static_cast<float>(n);
            Emit(n, emitterToWorld);
            // The strict comparison lets a burst at time 0 fire in the first step; one at or past
            // the duration does not fire, since segmentEnd never exceeds the duration.
            while (nextBurst < static_cast<int>(settings.bursts.size()) &&
                   settings.bursts[nextBurst].time < segmentEnd) {
                Emit(settings.bursts[nextBurst].count, emitterToWorld);
                ++nextBurst;
            }
            if (t1 < duration) {
                time = t1;
                break;
            }
            if (!settings.looping) {
                emitting = false;
                time = duration;
                break;
            }
            // Carries the overshoot into the next lap: with duration 5, time 4.9 and step 0.2, the
            // first pass covers 4.9 to 5 and the second 0 to 0.1.
            t0 = 0;
            t1 -= duration;
            nextBurst = 0;
            time = 0;
            if (t1 <= 0) {
                break;
            }
        }
    }
    if (playing && !emitting && particles.empty()) {
        playing = false;
    }
}

int ParticleEmitter::GetParticles(std::vector<Particle>& out) const
{
    out.assign(particles.begin(), particles.end());
    return static_cast<int>(out.size());
}

void ParticleEmitter::SetParticles(std::span<const Particle> in, int count)
{
    count = std::clamp(count, 0, static_cast<int>(in.size()));
    particles.clear();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < settings.maxParticles; ++i) {
        if (in[i].remainingLifetime > 0) {
            particles.push_back(in[i]);
        }
    }
}

Color ParticleEmitter::CurrentColor(const Particle& p) const
{
    float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
    return p.startColor * settings.colorOverLifetime.Evaluate(Mathf::Clamp01(age));
}

float ParticleEmitter::CurrentSize(const Particle& p) const
{
    float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
    return p.startSize *
           Mathf::LerpUnclamped(settings.sizeOverLifetimeStart, settings.sizeOverLifetimeEnd, Mathf::Clamp01(age));
}

} // namespace Engine
