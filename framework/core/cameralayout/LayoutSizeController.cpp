/*
 * Supplies what components that size their own rectangle share: finding it, limiting and driving a
 * size, and asking for a layout rebuild on enabling and disabling. Subclasses measure in their
 * layout steps and tell through HasSource whether they have something to measure.
 */
#include "framework/core/cameralayout/LayoutSizeController.h"

#include "engine/async/Awaitables.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kelvane::Scripts::Utilities {

// The rectangle handle and the tracker are not copied, so a copy looks up its own rectangle
// instead of driving the source's. It starts out invalid until OnEnable checks it.
LayoutSizeController::LayoutSizeController(const LayoutSizeController& other)
    : Component(other), isValid(false), fitWidth(other.fitWidth), fitHeight(other.fitHeight), maxValue(other.maxValue),
      minValue(other.minValue)
{
}

Engine::RectTransform* LayoutSizeController::OwnRect()
{
    if (!rectTransform && !IsDestroyed()) {
        rectTransform = Engine::Handle<Engine::RectTransform>(Engine::RectTransform::Of(gameObject()));
    }
    return rectTransform.Get();
}

float LayoutSizeController::Clamp(float value, int axis) const
{
    float min = axis == 0 ? minValue.x : minValue.y;
    float max = axis == 0 ? maxValue.x : maxValue.y;
    // A maximum of zero or less means no upper limit: with minimum 50 and maximum 0, 400 stays 400
    // and 30 becomes 50.
    if (max <= 0) {
        max = value;
    }
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

bool LayoutSizeController::Approximately(float a, float b)
{
    // The tolerance is relative, about 0.001 at 1000; the tiny floor keeps it above zero, so 0 and
    // 0 still pass the strict comparison.
    float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

void LayoutSizeController::DriveSize(Engine::RectTransform& rect, Engine::RectAxis axis, float size)
{
    tracker.Add(*this, rect,
                axis == Engine::RectAxis::Horizontal ? Engine::DrivenTransformProperties::SizeDeltaX
                                                     : Engine::DrivenTransformProperties::SizeDeltaY);
    rect.SetSizeWithCurrentAnchors(axis, size);
}

void LayoutSizeController::SetDirty()
{
    if (!IsActiveAndEnabled()) {
        return;
    }
    Engine::RectTransform* rect = OwnRect();
    if (rect == nullptr) {
        return;
    }
    if (Engine::LayoutRebuilder::IsRebuildingLayout()) {
        MarkAtEndOfFrame(Token()).Forget();
    } else {
        Engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

Engine::Task<void> LayoutSizeController::MarkAtEndOfFrame(Engine::LifetimeToken owner)
{
    co_await Engine::EndOfFrame();
    // Looked up again, since the rectangle may be gone after the wait.
    if (Engine::RectTransform* rect = OwnRect()) {
        Engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void LayoutSizeController::OnEnable()
{
    isValid = HasSource() && OwnRect() != nullptr;
    SetDirty();
}

void LayoutSizeController::OnDisable()
{
    tracker.Clear();
    // Marked directly, because SetDirty does nothing for a component that is not active and
    // enabled.
    if (Engine::RectTransform* rect = OwnRect()) {
        Engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

} // namespace Kelvane::Scripts::Utilities
