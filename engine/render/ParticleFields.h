/*
 * Exposes the members of ParticleSettings as named template fields, for a component type that
 * gives access to its settings through Main(). The names of the shape values are registered
 * separately, by RegisterParticleShapeNames. Setters store values as given, without range checks;
 * limits such as the minimum duration or a rate below zero are dealt with by the emitter when it
 * uses them.
 */
#pragma once

#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/scene/ComponentRegistry.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

// The template names of the particle shapes (repeating it is harmless).
inline void RegisterParticleShapeNames()
{
    EnumType<ParticleShape>{
        {"Cone", ParticleShape::Cone}, {"Circle", ParticleShape::Circle}, {"Box", ParticleShape::Box}};
}

// Registers the emitter settings of a particle component as its template fields ("duration", "rateOverTime",
// "startColor", ...), for every component T whose Main() gives its ParticleSettings.
template <class T, class TType> void RegisterParticleSettingsFields(TType& type)
{
// The member name doubles as the template key through #name, so renaming a member of
// ParticleSettings also renames its key. T needs both a const and a non-const Main(), for the
// getter and the setter. A Type with a comma outside parentheses would be split into two macro
// arguments.
#define LANTERNFALL_PARTICLE_FIELD(name, Type)                                                                         \
    type.template Property<Type>(                                                                                      \
        #name, [](const T& s) { return s.Main().name; }, [](T& s, Type v) { s.Main().name = std::move(v); })
    LANTERNFALL_PARTICLE_FIELD(duration, float);
    LANTERNFALL_PARTICLE_FIELD(looping, bool);
    LANTERNFALL_PARTICLE_FIELD(playOnAwake, bool);
    LANTERNFALL_PARTICLE_FIELD(startDelay, float);
    LANTERNFALL_PARTICLE_FIELD(startLifetime, RandomRange);
    LANTERNFALL_PARTICLE_FIELD(startSpeed, RandomRange);
    LANTERNFALL_PARTICLE_FIELD(startSize, RandomRange);
    LANTERNFALL_PARTICLE_FIELD(startRotation, RandomRange);
    LANTERNFALL_PARTICLE_FIELD(angularVelocity, RandomRange);
    LANTERNFALL_PARTICLE_FIELD(startColor, Color);
    LANTERNFALL_PARTICLE_FIELD(startColorMax, Color);
    LANTERNFALL_PARTICLE_FIELD(randomBetweenColors, bool);
    LANTERNFALL_PARTICLE_FIELD(gravityModifier, float);
    LANTERNFALL_PARTICLE_FIELD(maxParticles, int);
    LANTERNFALL_PARTICLE_FIELD(rateOverTime, float);
    // The bursts may come in any order, since Play sorts them by time.
    LANTERNFALL_PARTICLE_FIELD(bursts, std::vector<ParticleBurst>);
    LANTERNFALL_PARTICLE_FIELD(shape, ParticleShape);
    LANTERNFALL_PARTICLE_FIELD(direction, Vector2);
    LANTERNFALL_PARTICLE_FIELD(spreadAngle, float);
    LANTERNFALL_PARTICLE_FIELD(radius, float);
    LANTERNFALL_PARTICLE_FIELD(boxSize, Vector2);
    LANTERNFALL_PARTICLE_FIELD(colorOverLifetime, ColorGradient);
    LANTERNFALL_PARTICLE_FIELD(sizeOverLifetimeStart, float);
    LANTERNFALL_PARTICLE_FIELD(sizeOverLifetimeEnd, float);
    LANTERNFALL_PARTICLE_FIELD(worldSpace, bool);
    LANTERNFALL_PARTICLE_FIELD(useUnscaledTime, bool);
    LANTERNFALL_PARTICLE_FIELD(randomSeed, uint32_t);
#undef LANTERNFALL_PARTICLE_FIELD
}

} // namespace Engine
