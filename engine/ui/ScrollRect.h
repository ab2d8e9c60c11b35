#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class RectTransform;

enum class ScrollMovementType {
    Unrestricted, // the content may leave the viewport
    Elastic,      // it may be pulled past the edges and springs back
    Clamped,      // it stays inside
};

// A scroll view: dragging moves its content (a RectTransform, normally a child of the viewport)
// along the enabled axes; released, the content keeps its velocity and slows down by
// decelerationRate per second (inertia), and an elastic content springs back inside the
// viewport in about `elasticity` seconds. A press stops the movement. Drags that start on
// buttons inside the content come here (the buttons then see no click). The position is also
// read and set as a fraction (normalizedPosition: 0 at the left and the bottom), and every
// change of the content's position runs the value-changed listeners with it.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* rect);
    // The viewport (the scroll view's own rectangle when none is set).
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rect);
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    ScrollMovementType MovementType() const { return movementType; }
    void SetMovementType(ScrollMovementType value) { movementType = value; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float value);
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value);

    // Content units per second.
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value);
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    Vector2 NormalizedPosition() const;
    // ArgumentException for NaN or infinite values.
    void SetNormalizedPosition(Vector2 value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    UIEvent<Vector2>& OnValueChanged() { return onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void RegisterType();

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    // The viewport's and the content's rectangles in the viewport's space.
    void UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    Vector2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(int axis, float value);
    float Normalized(int axis) const;
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity;
    bool dragging = false;
    Vector2 pointerStartLocal;
    Vector2 contentStartPosition;
    Vector2 previousPosition;
    bool hasPrevious = false;
};

} // namespace Engine
