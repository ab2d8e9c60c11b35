#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, shown by a fill rectangle that stretches from the start
// to the value and a handle placed at it (both optional), and set by pressing or dragging along
// the slider while it is interactable. A slider inside a scroll view takes its own drags.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Slider() = default;
    Slider(const Slider&) = default;

    float Value() const { return value; }
    // Clamped to [min, max] (rounded with wholeNumbers); the listeners run when it changes.
    // ArgumentException for NaN.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return minValue; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool v);
    // The value as a fraction of the range (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection v);
    RectTransform* FillRect() const { return fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    UIEvent<float>& OnValueChanged() { return onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    static void RegisterType();

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool Reversed() const
    {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    int Axis() const
    {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UIEvent<float> onValueChanged;
};

} // namespace Engine
