#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace Engine {

class GameObject;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// The transform of a UI element: a rectangle placed inside its parent's rectangle.
//
// Layout space is the element's own local space with x right and y UP (the canvas maps it to the
// screen). The anchors are fractions of the parent's rectangle: anchorMin and anchorMax equal pin
// the element to one point of the parent, apart they stretch it. The rectangle's size is the
// anchors' span of the parent plus sizeDelta; the pivot (a fraction of the element's own
// rectangle) sits at the anchors' reference point plus anchoredPosition, and the element scales
// and rotates about it. A parent without a RectTransform counts as a zero-size rectangle at its
// origin.
//
// The values are kept as set: a change of the parent's rectangle moves and resizes the element
// again (the canvas's layout pass, and every setter here, recompute the rectangles top-down).
// Moving the element through the Transform interface (a tween, a re-parent that keeps the world
// position) is taken over into anchoredPosition. Setters reject NaN and infinite values with an
// ArgumentException.
class RectTransform : public Transform {
public:
    RectTransform();
    RectTransform(const RectTransform& other) noexcept;
    ~RectTransform() override;

    // The RectTransform of an object, or null when it has a plain Transform.
    static RectTransform* Of(const GameObject& object);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    // The lower-left and upper-right corners relative to their anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Makes the rectangle this size along the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Fills the parent's rectangle (anchors 0 to 1, no size delta, no offset).
    void Stretch();
    // Sets anchors, anchored position and size delta at once (layout groups).
    void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

    // The rectangle in local space, around the pivot (x, y are its lower-left corner).
    Rect GetRect() const { return rect; }
    Vector2 Size() const { return {rect.width, rect.height}; }
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    void GetLocalCorners(Vector3 (&corners)[4]) const;

    // Recomputes the rectangle and the local position from the parent's rectangle, and the
    // children's when this rectangle changed.
    void Recalculate();

    static void RegisterType();

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(Rect parentRect) const;
    // Takes a move made through the Transform interface into anchoredPosition.
    void SyncFromTransform() const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    mutable Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Rect rect{-50, -50, 100, 100};
    // The local position this rectangle last wrote; another one means the Transform was moved.
    mutable Vector2 writtenLocal;
};

} // namespace Engine
