#pragma once

#include "engine/scene/Component.h"

namespace Kelvane::Scripts::Widgets {

// A canvas-scaler companion that keeps a wide-screen ratio for templates; it changes nothing.
class ScaleScreenRatio : public Engine::Component {
public:
    ScaleScreenRatio() = default;
    ScaleScreenRatio(const ScaleScreenRatio& other) : Component(other), WideScreenRatio(other.WideScreenRatio) {}

    // Template field; nothing reads it.
    float WideScreenRatio = 0;

    void Awake() override {}
    void SetCanvasScaler() {}

    // Registers ScaleScreenRatio for templates: "WideScreenRatio".
    static void RegisterType();
};

} // namespace Kelvane::Scripts::Widgets
