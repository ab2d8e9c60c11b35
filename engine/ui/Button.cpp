/*
 * Routes a pointer click through the same guarded Press that code can call, so both obey one
 * check.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&)
{
    Press();
}

void Button::RegisterType()
{
    ComponentType<Button> type("Button");
    RegisterSelectableFields(type);
}

} // namespace Engine
