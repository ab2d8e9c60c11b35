/*
 * Adds lights to RenderRegistry while they are enabled and holds the fallback darkness.
 */
#include "engine/render/Light2D.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

namespace {
// One value for the whole program, not one per light: a change lasts until the next
// SetDefaultDarkness call, whichever lights come and go.
Color defaultDarkness{0.12f, 0.12f, 0.2f, 1};
}

Color Light2D::DefaultDarkness()
{
    return defaultDarkness;
}

void Light2D::SetDefaultDarkness(Color value)
{
    defaultDarkness = value;
}

void Light2D::OnEnable()
{
    RenderRegistry::Add(*this);
}

void Light2D::OnDisable()
{
    RenderRegistry::Remove(*this);
}

void Light2D::RegisterType()
{
    ComponentType<Light2D>("Light2D")
        .Field("lightType", &Light2D::lightType)
        .Field("color", &Light2D::color)
        .Field("intensity", &Light2D::intensity)
        .Field("pointLightInnerRadius", &Light2D::pointLightInnerRadius)
        .Field("pointLightOuterRadius", &Light2D::pointLightOuterRadius);
}

} // namespace Engine
