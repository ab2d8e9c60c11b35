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

// A floor button. The boy presses it while it is active (ChangeGateMove): it opens every gate of its
// `gateID` (SetGateMoveSignal) and its cap sinks from its raised height `activePos` to 0 over
// ButtonDurationChange seconds; a pressed button stays pressed for the rest of the level. Enabling it
// (a spawn) makes it active and raised again; disabling it (a return to the pool) stops a running cap
// tween and puts the cap back up, so a pooled button keeps its raised height. Template fields: "button"
// (the cap's transform) and "gateID".
class ButtonElement : public Common::Element {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus, BlueprintLocal::MiscParamBlueprint>;

    ButtonElement() = default;
    ButtonElement(const ButtonElement& other) : Common::Element(other), button(other.button), gateID(other.gateID) {}

    void Init(std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc);

    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    int GateID() const { return gateID; }
    float ActivePos() const { return activePos; }

    // Takes the cap's current height as its raised height; active; cap raised.
    void InitElement() override;
    // Pressed: opens the gates of its id and sinks the cap. Needs the injection.
    void ChangeGateMove();
    // Tweens the cap to its raised height while active, to 0 otherwise.
    void ChangeButtonState();
    void ResetButton();
    void InitButton();

    void OnDisable() override;

    static void RegisterType();

private:
    Engine::Handle<Engine::Transform> button;
    int gateID = 0;
    float activePos = 0;
    bool isActive = true;
    Engine::Tween capTween;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
};

} // namespace GamePlay::Elements
