/*
 * Keeps a number within a range and maps it to anchors of a fill and a handle, and pointer
 * positions back to the number. Presses and drags go through UpdateDrag to a fraction, then
 * through SetNormalizedValue and SetValue to Set, which clamps, stores, redraws and notifies.
 * Registered fields are written raw instead, and OnEnable brings the value into range.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::ClampValue(float v) const
{
    // minValue may be above maxValue, while std::clamp needs its limits in order. With 10 and 0 as
    // limits, 12 becomes 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float v, bool notify)
{
    // NaN would pass through the clamp and differ from every stored value. Infinities are accepted
    // and end at a limit.
    if (std::isnan(v)) {
        throw ArgumentException("Slider value: NaN is not a valid value");
    }
    float next = ClampValue(v);
    if (next == value) {
        // The fraction can change while the value does not: after maxValue goes from 10 to 20, a
        // value of 5 moves from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    value = next;
    UpdateVisuals();
    // Listeners run last, so they see the new value and the updated rectangles.
    if (notify) {
        onValueChanged.Invoke(value);
    }
}

void Slider::SetValue(float v)
{
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

void Slider::SetMinValue(float v)
{
    UIFields::RequireFinite(v, "Slider minValue");
    minValue = v;
    // Applies the new limit to the old value: with a maximum of 10, raising the minimum to 5 turns
    // a value of 2 into 5 and notifies.
    Set(value, true);
}

void Slider::SetMaxValue(float v)
{
    UIFields::RequireFinite(v, "Slider maxValue");
    maxValue = v;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool v)
{
    wholeNumbers = v;
    Set(value, true);
}

float Slider::NormalizedValue() const
{
    if (maxValue == minValue) {
        return 0;
    }
    // Works for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v)
{
    if (std::isnan(v)) {
        throw ArgumentException("Slider normalizedValue: NaN is not a valid value");
    }
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection v)
{
    direction = v;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect)
{
    fillRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect)
{
    handleRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    float n = NormalizedValue();
    int axis = Axis();
    // Replaces the coordinate along the slider and leaves the other, so one piece of code serves
    // both axes.
    auto on = [axis](Vector2 v, float x) {
        if (axis == 0) {
            v.x = x;
        } else {
            v.y = x;
        }
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        if (Reversed()) {
            // Reversed sliders fill from the far end: at n = 0.3 the anchors run from 0.7 to 1.
            min = on(min, 1 - n);
        } else {
            max = on(max, n);
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* h = handleRect.Get()) {
        float p = Reversed() ? 1 - n : n;
        // Both anchors meet at one point along the slider and span the full parent across it.
        h->SetAnchors(on({0, 0}, p), on({1, 1}, p));
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData)
{
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) {
        // Anchors are fractions of the parent, so measuring the pointer in the handle's parent
        // puts the handle under it. The fill's parent and then the slider's own rectangle stand in
        // when there is none.
        area = dynamic_cast<RectTransform*>(h->Parent());
    }
    if (area == nullptr) {
        if (RectTransform* f = fillRect.Get()) {
            area = dynamic_cast<RectTransform*>(f->Parent());
        }
    }
    if (area == nullptr) {
        area = RectTransform::Of(gameObject());
    }
    Vector2 local;
    if (area == nullptr ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) {
        return;
    }
    Rect r = area->GetRect();
    float size = Axis() == 0 ? r.width : r.height;
    if (size <= 0) {
        return;
    }
    // Subtracting the rectangle's origin allows for its pivot: with r.x = -100 and a width of 200,
    // a local x of 50 gives 0.75, or 0.25 when reversed.
    float along = Axis() == 0 ? (local.x - r.x) / size : (local.y - r.y) / size;
    along = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    // The base records the press and shows it before the value jumps to the pressed point.
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    eventData.useDragThreshold = false;
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Clamped without notifying, since this settles a loaded value and is no change by the user.
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::RegisterType()
{
    EnumType<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                               {"RightToLeft", SliderDirection::RightToLeft},
                               {"BottomToTop", SliderDirection::BottomToTop},
                               {"TopToBottom", SliderDirection::TopToBottom}});
    ComponentType<Slider> type("Slider");
    RegisterSelectableFields(type);
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Field("direction", &Slider::direction);
    UIFields::CheckedProperty<Slider, float>(
        type, "minValue", [](const Slider& s) { return s.MinValue(); },
        [](Slider& s, float v) {
            UIFields::RequireFinite(v, "Slider minValue");
            // Stored without clamping the value, so the order in which fields arrive does not
            // matter: a value of 50 set before a maxValue of 100 would otherwise be cut to the
            // default 1.
            s.minValue = v;
        });
    UIFields::CheckedProperty<Slider, float>(
        type, "maxValue", [](const Slider& s) { return s.MaxValue(); },
        [](Slider& s, float v) {
            UIFields::RequireFinite(v, "Slider maxValue");
            s.maxValue = v;
        });
    type.Field("wholeNumbers", &Slider::wholeNumbers);
    UIFields::CheckedProperty<Slider, float>(
        type, "value", [](const Slider& s) { return s.Value(); },
        [](Slider& s, float v) {
            if (std::isnan(v)) {
                throw ArgumentException("Slider value: NaN is not a valid value");
            }
            s.value = v;
        });
}

} // namespace Engine
