/*
 * Keeps a lever's on/off flag and turns its handle to match. Initialising and flipping both end in
 * ChangeSwitchState, which replaces the running tween with one towards the angle for the new
 * state. The two angles mirror each other about zero and come from the z angle read in Start.
 */
#include "game/gameplay/elements/SwitchElement.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/model/signals/SetGateRotateSignal.h"

namespace GamePlay::Elements {

void SwitchElement::Init(std::shared_ptr<Engine::SignalBus> bus,
                         std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
{
    signalBus = std::move(bus);
    miscParam = std::move(misc);
}

void SwitchElement::Start()
{
    if (Engine::Transform* h = handle.Get()) {
        zActiveAngle = h->EulerAngles().z;
    }
}

void SwitchElement::InitElement()
{
    InitSwitch();
}

void SwitchElement::InitSwitch()
{
    isOn = false;
    ChangeSwitchState();
}

void SwitchElement::ChangeGateRotate()
{
    // Checked before isOn changes, so a throw leaves the lever's state as it was.
    if (!signalBus) {
        throw Engine::NullReferenceException("SwitchElement '" + Name() + "' was switched before its injection");
    }
    isOn = !isOn;
    signalBus->Fire(Signals::SetGateRotateSignal{isOn});
    ChangeSwitchState();
}

void SwitchElement::ChangeSwitchState()
{
    Engine::Transform* h = handle.Get();
    // The first enable of a new copy comes before its injection: the lever then stays as the template has it.
    if (h == nullptr || !miscParam) {
        return;
    }
    // The earlier tween stops first, so that two do not pull the handle different ways. With
    // zActiveAngle 30, on leads to 30 and off to -30.
    handleTween.Kill();
    handleTween =
        Engine::Tweens::LocalRotate(*h, {0, 0, isOn ? zActiveAngle : -zActiveAngle}, miscParam->ButtonDurationChange);
}

void SwitchElement::OnDisable()
{
    handleTween.Kill();
}

void SwitchElement::RegisterType()
{
    Engine::ComponentType<SwitchElement>("SwitchElement").Field("handle", &SwitchElement::handle);
}

} // namespace GamePlay::Elements
