/*
 * Turns pointer events and the interactable flag into one state, and shows it as a tint and a
 * scale. The setters and pointer handlers store their change and call RefreshState, which leads to
 * ApplyState, where the state is worked out afresh from the flags instead of being stored. Derived
 * widgets build on IsInteractable and these handlers.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFields.h"

namespace Engine {

Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool value)
{
    if (interactable == value) {
        return;
    }
    interactable = value;
    RefreshState();
}

bool Selectable::IsInteractable() const
{
    // The live check comes first, as the calls after it use the game object.
    return interactable && Detail::IsLive(Id()) && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    if (Graphic* old = targetGraphic.Get()) {
        // The old graphic would otherwise keep the tint of the last state.
        old->SetTintColor(Color::White());
    }
    targetGraphic = Handle<Graphic>(graphic);
    RefreshState();
}

void Selectable::SetColors(const ColorBlock& value)
{
    colors = value;
    RefreshState();
}

void Selectable::SetTransition(SelectableTransition value)
{
    transition = value;
    RefreshState();
}

void Selectable::SetPressScale(float value)
{
    UIFields::RequireFinite(value, "Selectable pressScale");
    // ApplyState divides by pressScale when the press ends, so zero cannot be let in.
    if (value <= 0) {
        throw ArgumentException("Selectable pressScale: must be above zero");
    }
    bool wasScaled = scaled;
    if (wasScaled) {
        scaled = false;
        ApplyState();
    }
    pressScale = value;
    RefreshState();
}

Selectable::State Selectable::CurrentState() const
{
    if (!IsInteractable()) {
        return State::Disabled;
    }
    // Needs both flags: a press dragged off the widget shows Normal, and shows Pressed again when
    // the pointer returns still held.
    if (pointerDown && pointerInside) {
        return State::Pressed;
    }
    if (pointerInside) {
        return State::Highlighted;
    }
    return State::Normal;
}

void Selectable::RefreshState()
{
    if (!Detail::IsLive(Id())) {
        return;
    }
    ApplyState();
}

void Selectable::ApplyState()
{
    // CurrentState would say Disabled for an inactive widget, so Normal is put in its place.
    State state = IsActiveAndEnabled() ? CurrentState() : State::Normal;
    if (Graphic* g = targetGraphic.Get()) {
        // White stays when the transition is None, which clears a tint left by ColorTint.
        Color tint = Color::White();
        if (transition == SelectableTransition::ColorTint) {
            switch (state) {
            case State::Normal:
                tint = colors.normalColor;
                break;
            case State::Highlighted:
                tint = colors.highlightedColor;
                break;
            case State::Pressed:
                tint = colors.pressedColor;
                break;
            case State::Disabled:
                tint = colors.disabledColor;
                break;
            }
        }
        g->SetTintColor(tint);
    }
    bool wantScaled = state == State::Pressed && pressScale != 1 && IsActiveAndEnabled();
    // Acts only when the pressed look changes, so repeated refreshes do not multiply again. With
    // pressScale 0.8 a press multiplies by 0.8 and the release by 1.25.
    if (wantScaled != scaled) {
        // Scale relative to whatever the transform holds, so tweens of the scale are kept.
        float f = wantScaled ? pressScale : 1.0f / pressScale;
        transform().SetLocalScale(transform().LocalScale() * f);
        scaled = wantScaled;
    }
}

void Selectable::OnPointerDown(PointerEventData&)
{
    pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    pointerInside = false;
    RefreshState();
}

void Selectable::Awake()
{
    // A target that is already set is kept.
    if (!targetGraphic.IsAlive()) {
        targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
    }
}

void Selectable::OnEnable()
{
    RefreshState();
}

void Selectable::OnDisable()
{
    // Without this, a widget disabled during a press would come back pressed.
    pointerDown = false;
    pointerInside = false;
    ApplyState();
}

} // namespace Engine
