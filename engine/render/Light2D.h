#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class Light2DType {
    Point,  // full light within the inner radius, fading out to the outer radius
    Global, // sets the darkness: the light level everywhere outside point lights
};

// A 2D light. While any light is enabled on an active object that a camera sees, that camera's
// picture is multiplied by a light level: the darkness (the colour x intensity of the enabled
// global lights added up, or DefaultDarkness() without one) plus every point light's colour x
// intensity, full within its inner radius and fading smoothly to nothing at its outer radius.
// Without any light, cameras draw unlit. The game's night levels are the levels whose light
// objects are active.
class Light2D : public Component {
public:
    Light2DType LightType() const { return lightType; }
    void SetLightType(Light2DType value) { lightType = value; }
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }
    float PointLightInnerRadius() const { return pointLightInnerRadius; }
    void SetPointLightInnerRadius(float value) { pointLightInnerRadius = value; }
    float PointLightOuterRadius() const { return pointLightOuterRadius; }
    void SetPointLightOuterRadius(float value) { pointLightOuterRadius = value; }

    // The darkness when no global light is enabled.
    static Color DefaultDarkness();
    static void SetDefaultDarkness(Color value);

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    Light2DType lightType = Light2DType::Point;
    Color color = Color::White();
    float intensity = 1;
    float pointLightInnerRadius = 0;
    float pointLightOuterRadius = 1;
};

} // namespace Engine
