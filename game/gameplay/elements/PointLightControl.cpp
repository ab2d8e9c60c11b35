/*
 * Sets and scales the two radii of a referenced point light; scaling starts from the current radii
 * and writes back through InitLight, so repeated calls accumulate.
 */
#include "game/gameplay/elements/PointLightControl.h"

#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Elements {

void PointLightControl::InitLight(float inner, float outer)
{
    if (Engine::Light2D* light = pointLight.Get()) {
        light->SetPointLightInnerRadius(inner);
        light->SetPointLightOuterRadius(outer);
    }
}

void PointLightControl::UpSize(float factor)
{
    if (Engine::Light2D* light = pointLight.Get()) {
        // Both radii keep their ratio: 1 and 4 with factor 1.5 become 1.5 and 6.
        InitLight(light->PointLightInnerRadius() * factor, light->PointLightOuterRadius() * factor);
    }
}

void PointLightControl::DownSize(float divisor)
{
    if (Engine::Light2D* light = pointLight.Get()) {
        // The divisor must not be 0. Dividing by the factor of an earlier UpSize undoes it, apart
        // from rounding.
        InitLight(light->PointLightInnerRadius() / divisor, light->PointLightOuterRadius() / divisor);
    }
}

void PointLightControl::RegisterType()
{
    Engine::ComponentType<PointLightControl>("PointLightControl").Field("pointLight", &PointLightControl::pointLight);
}

} // namespace GamePlay::Elements
