/*
 * Moves a content rectangle behind a viewport in answer to drags, and lets it coast or spring back
 * afterwards. The drag handlers place the content straight from the pointer, while LateUpdate does
 * what needs time: it moves the released content, measures the velocity during a drag and tells
 * the listeners when the position has changed. Both measure through UpdateBounds and ask
 * CalculateOffset how far a planned move would pull an edge inside the view. The shared velocity
 * carries a drag over into coasting, and hasPrevious tells whether previousPosition can be
 * compared with yet.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Axis 0 is x and any other value is y, so the loops over both axes can share one body.
float Component2(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
void SetComponent(Vector2& v, int axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
}

// How far the content moves when pulled `overStretching` past an edge of a view `viewSize` long:
// less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0) {
        return 0;
    }
    // The result nears viewSize but never reaches it. In a view 100 long, a pull of 20 moves the
    // content 9.9 and a pull of 100 moves it 35.5.
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring from `current` towards `target`, reaching it in about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // An elasticity of 0 is allowed, and the floor keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step has passed the target, seen from the side it started on. It then stops
    // exactly there instead of swinging back.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}
} // namespace

void ScrollRect::SetContent(RectTransform* rect)
{
    content = Handle<RectTransform>(rect);
    // Without this the next LateUpdate would take the distance between the old and the new content
    // for a movement, and report it or turn it into velocity.
    hasPrevious = false;
}

RectTransform* ScrollRect::Viewport() const
{
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    // gameObject() is asked for only once this component is known to be live.
    return Detail::IsLive(Id()) ? RectTransform::Of(gameObject()) : nullptr;
}

void ScrollRect::SetViewport(RectTransform* rect)
{
    viewport = Handle<RectTransform>(rect);
}

void ScrollRect::SetElasticity(float value)
{
    UIFields::RequireFinite(value, "ScrollRect elasticity");
    elasticity = std::max(0.0f, value);
}

void ScrollRect::SetDecelerationRate(float value)
{
    UIFields::RequireFinite(value, "ScrollRect decelerationRate");
    // LateUpdate raises the rate to the power of dt: 1 keeps the speed for good, 0 stops the
    // content in the first frame after release.
    decelerationRate = std::clamp(value, 0.0f, 1.0f);
}

void ScrollRect::SetVelocity(Vector2 value)
{
    UIFields::RequireFinite(value, "ScrollRect velocity");
    velocity = value;
}

// Without a viewport both boxes stay empty; without a content its box equals the view, so no
// offset arises.
void ScrollRect::UpdateBounds(Bounds& view, Bounds& cb) const
{
    RectTransform* vp = Viewport();
    RectTransform* c = content.Get();
    view = {};
    cb = {};
    if (vp == nullptr) {
        return;
    }
    Rect vr = vp->GetRect();
    view = {{vr.x, vr.y}, {vr.XMax(), vr.YMax()}};
    if (c == nullptr) {
        cb = view;
        return;
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    bool first = true;
    for (const Vector3& w : corners) {
        // The corners go through world space into the viewport's, so a scaled or rotated content
        // is measured by the upright box around it.
        Vector3 p = vp->InverseTransformPoint(w);
        if (first) {
            cb.min = cb.max = {p.x, p.y};
            first = false;
        } else {
            cb.min = {std::min(cb.min.x, p.x), std::min(cb.min.y, p.y)};
            cb.max = {std::max(cb.max.x, p.x), std::max(cb.max.y, p.y)};
        }
    }
    // A content smaller than the view counts as the view's size, grown about its pivot.
    Vector2 excess = view.Size() - cb.Size();
    Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float e = Component2(excess, axis);
        if (e > 0) {
            float p = Component2(pivot, axis);
            // The missing length is split by the pivot. In a view from 0 to 100, a content from 40
            // to 100 with pivot 1 has e = 40 and becomes 0 to 100, so it rests at the top with no
            // offset.
            SetComponent(cb.min, axis, Component2(cb.min, axis) - e * p);
            SetComponent(cb.max, axis, Component2(cb.max, axis) + e * (1 - p));
        }
    }
}

// The correction that brings the content back to the edge after a move by `delta`; zero on a
// disabled axis. With a view from 0 to 100 and a content from -50 to 150, a delta of 70 puts the
// left edge at 20 and gives -20. As UpdateBounds makes the content at least as long as the view,
// only one edge per axis needs correcting.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, Vector2 delta) const
{
    Vector2 offset;
    if (movementType == ScrollMovementType::Unrestricted) {
        return offset;
    }
    Vector2 min = cb.min, max = cb.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > view.min.x) {
            offset.x = view.min.x - min.x;
        } else if (max.x < view.max.x) {
            offset.x = view.max.x - max.x;
        }
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < view.max.y) {
            offset.y = view.max.y - max.y;
        } else if (min.y > view.min.y) {
            offset.y = view.min.y - min.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    Vector2 current = c->AnchoredPosition();
    // A disabled axis keeps its present coordinate, so callers may pass a full position without
    // checking the axes.
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (!position.IsFinite() || position == current) {
        return;
    }
    c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&)
{
    // Only the velocity is dropped: an elastic content that is outside its edges still springs
    // back in LateUpdate until the drag begins.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData)
{
    RectTransform* vp = Viewport();
    if (!IsActiveAndEnabled() || vp == nullptr || content.Get() == nullptr) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vp, eventData.position, local)) {
        return;
    }
    // Both starting points are kept because OnDrag works from the whole distance since the start.
    // If the point cannot be converted, no drag begins and OnDrag ignores the events that follow.
    pointerStartLocal = local;
    contentStartPosition = content->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData)
{
    RectTransform* vp = Viewport();
    RectTransform* c = content.Get();
    if (!dragging || !IsActiveAndEnabled() || vp == nullptr || c == nullptr) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vp, eventData.position, local)) {
        return;
    }
    Bounds view, cb;
    UpdateBounds(view, cb);
    // Counted from the start and not from the last event, so a pointer that went far past an edge
    // must come back the same way before the content follows again.
    Vector2 position = contentStartPosition + (local - pointerStartLocal);
    // The bounds were measured where the content is now, so the planned position is passed as a
    // difference from there.
    Vector2 offset = CalculateOffset(view, cb, position - c->AnchoredPosition());
    position += offset;
    if (movementType == ScrollMovementType::Elastic) {
        if (offset.x != 0) {
            // The offset has already put the content on the edge; this lets part of the pull
            // through again. An offset of -20 in a view 100 wide leaves the content 9.9 past the
            // edge.
            position.x -= RubberDelta(offset.x, view.Size().x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.Size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&)
{
    // The velocity gathered during the drag stays, and LateUpdate coasts on it.
    dragging = false;
}

void ScrollRect::OnEnable()
{
    // Movements made while the component was disabled are then neither reported nor taken for
    // velocity.
    hasPrevious = false;
}

void ScrollRect::OnDisable()
{
    dragging = false;
    velocity = {};
}

void ScrollRect::LateUpdate()
{
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    float dt = static_cast<float>(Time::UnscaledDeltaTime());
    Bounds view, cb;
    UpdateBounds(view, cb);
    Vector2 offset = CalculateOffset(view, cb, {});
    // During a drag OnDrag alone places the content. At rest, with no offset and no velocity, the
    // whole step is skipped.
    if (!dragging && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (!AxisOn(axis)) {
                // Otherwise a leftover speed on a disabled axis would keep this block running
                // every frame.
                SetComponent(velocity, axis, 0);
                continue;
            }
            float off = Component2(offset, axis);
            float v = Component2(velocity, axis);
            float p = Component2(position, axis);
            if (movementType == ScrollMovementType::Elastic && off != 0) {
                // The spring takes over the current speed through v and updates it, so a content
                // coasting past an edge slows and turns without a jump. It has priority over
                // inertia, and works with inertia off.
                p = SmoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1) {
                    v = 0;
                }
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at 0.135, one step of
                // a second and two of half a second (0.367 each) both leave 13.5% of the speed.
                v *= std::pow(decelerationRate, dt);
                // The decay alone would never reach zero, so speeds below one unit per second are
                // cut off.
                if (std::fabs(v) < 1) {
                    v = 0;
                }
                p += v * dt;
            } else {
                v = 0;
            }
            SetComponent(velocity, axis, v);
            SetComponent(position, axis, p);
        }
        if (movementType == ScrollMovementType::Clamped) {
            UpdateBounds(view, cb);
            // The step is corrected before it is written, so a clamped content is not placed past
            // the edge even for one frame.
            position += CalculateOffset(view, cb, position - c->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0 && hasPrevious) {
        Vector2 fresh = (c->AnchoredPosition() - previousPosition) / dt;
        // Smooths out uneven pointer events: a frame of 0.016 s takes over 16% of the fresh speed,
        // one of 0.1 s or longer takes all of it.
        velocity = Vector2::Lerp(velocity, fresh, std::min(1.0f, dt * 10));
    }
    Vector2 now = c->AnchoredPosition();
    // Comparing positions catches every cause of a change, including SetNormalized and outside
    // code. The first pass after a reset only records the position.
    if (!hasPrevious || !(now == previousPosition)) {
        bool notify = hasPrevious;
        // Stored before the listeners run, so if one of them moves the content, the next frame
        // notices that as a new change.
        previousPosition = now;
        hasPrevious = true;
        if (notify) {
            onValueChanged.Invoke(NormalizedPosition());
        }
    }
}

float ScrollRect::Normalized(int axis) const
{
    Bounds view, cb;
    UpdateBounds(view, cb);
    float contentSize = Component2(cb.Size(), axis);
    float viewSize = Component2(view.Size(), axis);
    float viewMin = Component2(view.min, axis);
    float contentMin = Component2(cb.min, axis);
    if (contentSize <= viewSize + 1e-4f) {
        // With nothing to scroll the fraction would divide by about zero, so it becomes 1 or 0 by
        // the side the content is shifted to.
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    // A view from 0 to 100 and a content from -50 to 250 give 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalized(int axis, float value)
{
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    Bounds view, cb;
    UpdateBounds(view, cb);
    float hidden = Component2(cb.Size(), axis) - Component2(view.Size(), axis);
    float wantedMin = Component2(view.min, axis) - value * hidden;
    float delta = wantedMin - Component2(cb.min, axis);
    if (std::fabs(delta) > 0.001f) {
        Vector2 p = c->AnchoredPosition();
        SetComponent(p, axis, Component2(p, axis) + delta);
        c->SetAnchoredPosition(p);
        // Otherwise the content would coast on from the place it was just put.
        SetComponent(velocity, axis, 0);
    }
}

Vector2 ScrollRect::NormalizedPosition() const
{
    return {Normalized(0), Normalized(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    UIFields::RequireFinite(value, "ScrollRect normalizedPosition");
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

float ScrollRect::HorizontalNormalizedPosition() const
{
    return Normalized(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    UIFields::RequireFinite(value, "ScrollRect horizontalNormalizedPosition");
    SetNormalized(0, value);
}

float ScrollRect::VerticalNormalizedPosition() const
{
    return Normalized(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    UIFields::RequireFinite(value, "ScrollRect verticalNormalizedPosition");
    SetNormalized(1, value);
}

void ScrollRect::RegisterType()
{
    EnumType<ScrollMovementType>({{"Unrestricted", ScrollMovementType::Unrestricted},
                                  {"Elastic", ScrollMovementType::Elastic},
                                  {"Clamped", ScrollMovementType::Clamped}});
    ComponentType<ScrollRect> type("ScrollRect");
    type.Field("content", &ScrollRect::content);
    type.Field("viewport", &ScrollRect::viewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    // Goes through the setter, so a registered value gets the same check and clamping as one set
    // from code; decelerationRate likewise.
    UIFields::CheckedProperty<ScrollRect, float>(
        type, "elasticity", [](const ScrollRect& s) { return s.Elasticity(); },
        [](ScrollRect& s, float v) { s.SetElasticity(v); });
    type.Field("inertia", &ScrollRect::inertia);
    UIFields::CheckedProperty<ScrollRect, float>(
        type, "decelerationRate", [](const ScrollRect& s) { return s.DecelerationRate(); },
        [](ScrollRect& s, float v) { s.SetDecelerationRate(v); });
}

} // namespace Engine
