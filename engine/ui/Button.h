#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// A widget that runs its click listeners when it is tapped (pressed and released on it without
// a drag) while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    UIEvent<>& OnClick() { return onClick; }
    // Runs the click as a tap would: only while active, enabled and interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

    static void RegisterType();

private:
    UIEvent<> onClick;
};

} // namespace Engine
