#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class RectTransform;
}

namespace Utils {

// Sizes its square UI rectangle to the screen's aspect: when enabled, both sides of its size become
// scaleValue x (screen height / screen width) x defaultSize. Template fields: "scaleValue", "defaultSize".
class ScaleRectWithScreenRatio : public Engine::Component {
public:
    ScaleRectWithScreenRatio() = default;
    ScaleRectWithScreenRatio(const ScaleRectWithScreenRatio& other)
        : Engine::Component(other), scaleValue(other.scaleValue), defaultSize(other.defaultSize)
    {
    }

    float scaleValue = 1;
    float defaultSize = 100;

    void Awake() override;
    void OnEnable() override;

    static void RegisterType();

private:
    Engine::Handle<Engine::RectTransform> rect;
};

} // namespace Utils
