#pragma once

#include "engine/async/Task.h"
#include "engine/platform/Device.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"

namespace Kelvane::Scripts {

// Watches the device orientation: polls it every 0.1 s of game time while the component lives and
// publishes every change in State() (the rotate-with-orientation widget follows it).
class DetectRotateOrientation : public Engine::Component {
public:
    DetectRotateOrientation() = default;
    DetectRotateOrientation(const DetectRotateOrientation& other) : Component(other), state(other.state.Value()) {}

    void Awake() override;
    void OnDestroy() override;

    const Engine::ReactiveProperty<Engine::DeviceOrientation>& State() const { return state; }
    // Publishes `orientation` as if the device had turned (until the next poll reads the device again).
    void SetState(Engine::DeviceOrientation orientation) { state.SetValue(orientation); }
    bool IsAlive() const { return isAlive; }

private:
    Engine::Task<void> DetectOrientation(Engine::LifetimeToken owner);

    Engine::ReactiveProperty<Engine::DeviceOrientation> state{Engine::DeviceOrientation::Unknown};
    bool isAlive = false;
};

} // namespace Kelvane::Scripts
