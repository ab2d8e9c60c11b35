#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };

// The tints of a widget's states, multiplied into its target graphic's colour.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of the widgets that take input (button, toggle, slider). It follows the pointer's enter,
// exit, down and up to show its state on its target graphic (by default the graphic on its own
// object): tinted while hovered, pressed or disabled, and scaled by pressScale while pressed.
// It reacts only while interactable: its own flag and every canvas group above it allow it.
// A widget that does not react still takes the pointer (its graphic is still hit).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ~Selectable() override;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable, active and enabled, and allowed by the canvas groups above it.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value);
    SelectableTransition Transition() const { return transition; }
    void SetTransition(SelectableTransition value);
    float PressScale() const { return pressScale; }
    // Above zero and finite (ArgumentException otherwise); 1 for no scaling.
    void SetPressScale(float value);

    State CurrentState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }
    // Shows the current state again (canvas groups call it when they change).
    void RefreshState();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

    // Registers the fields every selectable has on T's type: interactable, targetGraphic,
    // transition, normalColor, highlightedColor, pressedColor, disabledColor, pressScale.
    template <class T> static void RegisterSelectableFields(ComponentType<T>& type);

private:
    void ApplyState();

    bool interactable = true;
    Handle<Graphic> targetGraphic;
    ColorBlock colors;
    SelectableTransition transition = SelectableTransition::ColorTint;
    float pressScale = 1;
    bool pointerInside = false;
    bool pointerDown = false;
    bool scaled = false;
};

template <class T> void Selectable::RegisterSelectableFields(ComponentType<T>& type)
{
    type.template Property<bool>(
        "interactable", [](const T& s) { return s.Interactable(); }, [](T& s, bool v) { s.SetInteractable(v); });
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("transition", &Selectable::transition);
    type.template Property<Color>(
        "normalColor", [](const T& s) { return s.colors.normalColor; },
        [](T& s, Color v) { s.colors.normalColor = v; });
    type.template Property<Color>(
        "highlightedColor", [](const T& s) { return s.colors.highlightedColor; },
        [](T& s, Color v) { s.colors.highlightedColor = v; });
    type.template Property<Color>(
        "pressedColor", [](const T& s) { return s.colors.pressedColor; },
        [](T& s, Color v) { s.colors.pressedColor = v; });
    type.template Property<Color>(
        "disabledColor", [](const T& s) { return s.colors.disabledColor; },
        [](T& s, Color v) { s.colors.disabledColor = v; });
    type.template Property<float>(
        "pressScale", [](const T& s) { return s.PressScale(); }, [](T& s, float v) { s.SetPressScale(v); });
}

} // namespace Engine
