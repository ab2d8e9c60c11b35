/*
 * Runs a floor button from enable to press: enabling records the cap's height and raises the cap,
 * a press announces the gate id on the signal bus and tweens the cap down, and disabling restores
 * the height. isActive picks the tween's target, so it changes before ChangeButtonState is called.
 * Init must have supplied both dependencies before a press.
 */
#include "game/gameplay/elements/ButtonElement.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/model/signals/SetGateMoveSignal.h"

namespace GamePlay::Elements {

void ButtonElement::Init(std::shared_ptr<Engine::SignalBus> bus,
                         std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
{
    signalBus = std::move(bus);
    miscParam = std::move(misc);
}

void ButtonElement::InitElement()
{
    // Read again on each enable, so the cap must be back at its raised height by then; a sunk cap
    // would make 0 the new raised height.
    if (Engine::Transform* cap = button.Get()) {
        activePos = cap->LocalPosition().y;
    }
    SetElement(Common::ElementType::Button);
    isActive = true;
    ResetButton();
}

void ButtonElement::ResetButton()
{
    if (Engine::Transform* cap = button.Get()) {
        cap->SetLocalPosition({0, activePos, 0});
    }
}

void ButtonElement::InitButton()
{
    isActive = true;
    ResetButton();
}

void ButtonElement::ChangeGateMove()
{
    if (!signalBus || !miscParam) {
        throw Engine::NullReferenceException("ButtonElement '" + Name() + "' was pressed before its injection");
    }
    isActive = false;
    signalBus->Fire(Signals::SetGateMoveSignal{gateID});
    ChangeButtonState();
}

void ButtonElement::ChangeButtonState()
{
    Engine::Transform* cap = button.Get();
    if (cap == nullptr || !miscParam) {
        return;
    }
    // The old tween is ended first, otherwise two would drive the same height. With activePos 0.2,
    // a press moves the cap from 0.2 to 0.
    capTween.Kill();
    capTween = Engine::Tweens::LocalMoveY(*cap, isActive ? activePos : 0.0f, miscParam->ButtonDurationChange);
}

void ButtonElement::OnDisable()
{
    // A tween left running would move the cap of the pooled copy and spoil the raised height that the next
    // enable reads back.
    capTween.Kill();
    ResetButton();
}

void ButtonElement::RegisterType()
{
    Engine::ComponentType<ButtonElement>("ButtonElement")
        .Field("button", &ButtonElement::button)
        .Field("gateID", &ButtonElement::gateID);
}

} // namespace GamePlay::Elements
