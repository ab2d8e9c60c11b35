/*
 * Computes a UI element's rectangle and local position from its parent's rectangle, the anchors,
 * the pivot and the size delta. The setters that take a value check it, take in any outside move
 * with SyncFromTransform, change their fields and end in Recalculate, which passes a changed
 * rectangle down to child RectTransforms. The sync and the recalculation share writtenLocal, the
 * last position recorded here, to tell an outside move from their own.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIFields.h"

namespace Engine {

RectTransform::RectTransform() = default;

// writtenLocal is copied along with the rest: left at zero, it would make a copy placed away from
// the origin look moved at its next sync.
RectTransform::RectTransform(const RectTransform& other) noexcept
    : Transform(other), anchorMin(other.anchorMin), anchorMax(other.anchorMax), pivot(other.pivot),
      anchoredPosition(other.anchoredPosition), sizeDelta(other.sizeDelta), rect(other.rect),
      writtenLocal(other.writtenLocal)
{
}

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Of(const GameObject& object)
{
    return dynamic_cast<RectTransform*>(&object.transform());
}

Rect RectTransform::ParentRect() const
{
    // The parent's stored rectangle is used as it is, so a parent must be recalculated before its
    // children.
    if (const auto* p = dynamic_cast<const RectTransform*>(Parent())) {
        return p->rect;
    }
    return {};
}

Vector2 RectTransform::AnchorReference(Rect pr) const
{
    // The pivot picks the point between the anchors: with x anchors 0 and 0.5, pivot 0.5 and a
    // parent from x -100 to 100, a.x is 0.25 and the reference is x -50.
    Vector2 a = anchorMin + Vector2{(anchorMax.x - anchorMin.x) * pivot.x, (anchorMax.y - anchorMin.y) * pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::SyncFromTransform() const
{
    Vector3 lp = LocalPosition();
    if (lp.x != writtenLocal.x || lp.y != writtenLocal.y) {
        // Inverse of the sum in Recalculate, where the local position is the anchor reference plus
        // anchoredPosition. It uses the current anchors and pivot, so callers sync before they
        // change either.
        anchoredPosition = Vector2{lp.x, lp.y} - AnchorReference(ParentRect());
        writtenLocal = {lp.x, lp.y};
    }
}

void RectTransform::Recalculate()
{
    // An outside move must be taken in first, or the position written below would overwrite it.
    SyncFromTransform();
    Rect pr = ParentRect();
    Vector2 size{pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                 pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // The origin is the pivot: a parent 200 wide, anchors 0 to 1 and sizeDelta -20 give width 180,
    // and pivot 0.5 puts x at -90.
    Rect next{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Vector2 local = AnchorReference(pr) + anchoredPosition;
    Vector3 lp = LocalPosition();
    if (lp.x != local.x || lp.y != local.y) {
        SetLocalPosition({local.x, local.y, lp.z});
    }
    writtenLocal = local;
    // Children are laid out from this rectangle, not from the local position, so a pure move ends
    // here.
    if (next == rect) {
        return;
    }
    rect = next;
    for (Transform* child : Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            rt->Recalculate();
        }
    }
}

Vector2 RectTransform::AnchoredPosition() const
{
    SyncFromTransform();
    return anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform anchorMin");
    SyncFromTransform();
    anchorMin = value;
    Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform anchorMax");
    SyncFromTransform();
    anchorMax = value;
    Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    UIFields::RequireFinite(min, "RectTransform anchorMin");
    UIFields::RequireFinite(max, "RectTransform anchorMax");
    SyncFromTransform();
    anchorMin = min;
    anchorMax = max;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform pivot");
    SyncFromTransform();
    pivot = value;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform anchoredPosition");
    SyncFromTransform();
    anchoredPosition = value;
    Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform sizeDelta");
    SyncFromTransform();
    sizeDelta = value;
    Recalculate();
}

Vector2 RectTransform::OffsetMin() const
{
    Vector2 ap = AnchoredPosition();
    return {ap.x - sizeDelta.x * pivot.x, ap.y - sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMin(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform offsetMin");
    Vector2 offset = value - OffsetMin();
    // Moves the lower-left corner and leaves the upper-right one in place: with pivot 0.5, an
    // offset of 10 takes 10 off the size and shifts the pivot by 5.
    sizeDelta -= offset;
    anchoredPosition += Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
    Recalculate();
}

Vector2 RectTransform::OffsetMax() const
{
    Vector2 ap = AnchoredPosition();
    return {ap.x + sizeDelta.x * (1 - pivot.x), ap.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 value)
{
    UIFields::RequireFinite(value, "RectTransform offsetMax");
    Vector2 offset = value - OffsetMax();
    sizeDelta += offset;
    // Shifting the pivot by its own fraction of the growth keeps the lower-left corner still.
    anchoredPosition += Vector2{offset.x * pivot.x, offset.y * pivot.y};
    Recalculate();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size)
{
    UIFields::RequireFinite(size, "RectTransform size");
    SyncFromTransform();
    Rect pr = ParentRect();
    if (axis == RectAxis::Horizontal) {
        // Inverts the size formula of Recalculate: for size 150 in a parent 200 wide with anchors
        // 0 to 1, sizeDelta is -50.
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
    }
    Recalculate();
}

void RectTransform::Stretch()
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    Vector3 lp = LocalPosition();
    // Records the current position as already written, so that the sync in Recalculate does not
    // take it for a move and replace the zero anchoredPosition.
    writtenLocal = {lp.x, lp.y};
    Recalculate();
}

void RectTransform::SetPlacement(Vector2 min, Vector2 max, Vector2 position, Vector2 size)
{
    UIFields::RequireFinite(min, "RectTransform anchorMin");
    UIFields::RequireFinite(max, "RectTransform anchorMax");
    UIFields::RequireFinite(position, "RectTransform anchoredPosition");
    UIFields::RequireFinite(size, "RectTransform sizeDelta");
    SyncFromTransform();
    if (anchorMin == min && anchorMax == max && anchoredPosition == position && sizeDelta == size) {
        // The parent's rectangle may have changed although these values did not.
        Recalculate();
        return;
    }
    anchorMin = min;
    anchorMax = max;
    anchoredPosition = position;
    sizeDelta = size;
    Recalculate();
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const
{
    c[0] = {rect.x, rect.y, 0};
    c[1] = {rect.x, rect.YMax(), 0};
    c[2] = {rect.XMax(), rect.YMax(), 0};
    c[3] = {rect.XMax(), rect.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 (&c)[4]) const
{
    GetLocalCorners(c);
    for (auto& p : c) {
        p = TransformPoint(p);
    }
}

void RectTransform::RegisterType()
{
    ComponentType<RectTransform> type("RectTransform");
    using RT = RectTransform;
    // Rectangle values are written through the setters, so each write is checked and followed by a
    // recalculation.
    UIFields::CheckedProperty<RT, Vector2>(
        type, "anchorMin", [](const RT& t) { return t.AnchorMin(); }, [](RT& t, Vector2 v) { t.SetAnchorMin(v); });
    UIFields::CheckedProperty<RT, Vector2>(
        type, "anchorMax", [](const RT& t) { return t.AnchorMax(); }, [](RT& t, Vector2 v) { t.SetAnchorMax(v); });
    UIFields::CheckedProperty<RT, Vector2>(
        type, "pivot", [](const RT& t) { return t.Pivot(); }, [](RT& t, Vector2 v) { t.SetPivot(v); });
    UIFields::CheckedProperty<RT, Vector2>(
        type, "anchoredPosition", [](const RT& t) { return t.AnchoredPosition(); },
        [](RT& t, Vector2 v) { t.SetAnchoredPosition(v); });
    UIFields::CheckedProperty<RT, Vector2>(
        type, "sizeDelta", [](const RT& t) { return t.SizeDelta(); }, [](RT& t, Vector2 v) { t.SetSizeDelta(v); });
    UIFields::CheckedProperty<RT, Quaternion>(
        type, "rotation", [](const RT& t) { return t.LocalRotation(); },
        [](RT& t, Quaternion v) { t.SetLocalRotation(v); });
    UIFields::CheckedProperty<RT, Vector3>(
        type, "scale", [](const RT& t) { return t.LocalScale(); },
        [](RT& t, Vector3 v) {
            if (!v.IsFinite()) {
                throw ArgumentException("RectTransform scale is not a finite value");
            }
            t.SetLocalScale(v);
        });
}

} // namespace Engine
