#pragma once

#include "engine/di/SignalBus.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/elements/Element.h"
#include "game/model/blueprint/MiscParamBlueprint.h"

#include <memory>

namespace GamePlay::Elements {

// A lever. Its handle (template field "handle") leans to one side when off and to the other when on,
// tweened over ButtonDurationChange seconds; switching it would tell the gates (SetGateRotateSignal),
// which do not turn. Nothing in the game switches it, and touching it does nothing (its type stays
// Player). Each enable turns it off.
class SwitchElement : public Common::Element {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus, BlueprintLocal::MiscParamBlueprint>;

    SwitchElement() = default;
    SwitchElement(const SwitchElement& other) : Common::Element(other), handle(other.handle) {}

    void Init(std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc);

    bool IsOn() const { return isOn; }

    void InitElement() override;
    void InitSwitch();
    // Flips the lever and tells the gates.
    void ChangeGateRotate();
    // Tweens the handle to its on or off angle (once the parameters are injected).
    void ChangeSwitchState();

    void Start() override;
    void OnDisable() override;

    static void RegisterType();

private:
    Engine::Handle<Engine::Transform> handle;
    bool isOn = false;
    float zActiveAngle = 0;
    Engine::Tween handleTween;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
};

} // namespace GamePlay::Elements
