/*
 * Holds an on/off value and fades a check graphic to match. Clicks and both setters go through
 * Set, which updates the graphic before it runs the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::SetIsOn(bool value)
{
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    Set(value, false);
}

void Toggle::Set(bool value, bool notify)
{
    // Stops here when nothing changes, so a listener that sets the same value again causes no
    // endless loop.
    if (isOn == value) {
        return;
    }
    isOn = value;
    ShowGraphic();
    if (notify) {
        onValueChanged.Invoke(isOn);
    }
}

void Toggle::SetCheckGraphic(Graphic* value)
{
    graphic = Handle<Graphic>(value);
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.Get()) {
        g->SetFadeAlpha(isOn ? 1.0f : 0.0f);
    }
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Loading writes isOn directly, without Set, so the graphic is matched here.
    ShowGraphic();
}

void Toggle::RegisterType()
{
    ComponentType<Toggle> type("Toggle");
    RegisterSelectableFields(type);
    type.Field("isOn", &Toggle::isOn);
    type.Field("graphic", &Toggle::graphic);
}

} // namespace Engine
