#pragma once

#include "engine/render/Light2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace GamePlay::Elements {

// Holds a 2D point light of a level object (the boy's, the target's) for night levels. Template field:
// "pointLight" (a reference to its Light2D). Without a light every operation does nothing.
class PointLightControl : public Engine::Component {
public:
    PointLightControl() = default;
    PointLightControl(const PointLightControl& other) : Engine::Component(other), pointLight(other.pointLight) {}

    Engine::Light2D* PointLight() const { return pointLight.Get(); }
    void SetPointLight(Engine::Light2D* light) { pointLight = light; }

    void InitLight(float inner, float outer);
    // Multiplies both radii by `factor`.
    void UpSize(float factor);
    // Divides both radii by `divisor`.
    void DownSize(float divisor);

    static void RegisterType();

private:
    Engine::Handle<Engine::Light2D> pointLight;
};

} // namespace GamePlay::Elements
