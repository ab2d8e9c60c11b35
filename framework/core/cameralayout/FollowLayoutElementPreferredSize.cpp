/*
 * Turns the gap between a layout group's preferred size and a followed rectangle's current size
 * into a new size for this rectangle, one axis per layout step. Both steps go through Measure,
 * which brings the followed rectangle up to date before reading it, then limit the result and hand
 * it to DriveSize. The horizontal step also clears the tracker that both steps add to, so it has
 * to run before the vertical one.
 */
#include "framework/core/cameralayout/FollowLayoutElementPreferredSize.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace Kelvane::Scripts::Utilities {

namespace {

// The layout pass reaches this rectangle before the ones inside it: bring the followed rectangle
// (and those between) up to date with this one first, top-down, so the step sees its current size.
void RecalculateDownTo(const Engine::Transform& self, Engine::RectTransform& followed)
{
    std::vector<Engine::RectTransform*> chain;
    // Collected from the followed rectangle upwards and recalculated in reverse, so a parent is
    // current before its child is computed from it. The walk stops short of this rectangle, which
    // is not recalculated.
    for (Engine::Transform* t = &followed; t != nullptr && t != &self; t = t->Parent()) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(t)) {
            chain.push_back(rect);
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Recalculate();
    }
}

} // namespace

bool FollowLayoutElementPreferredSize::Measure(Engine::Vector2& preferred, Engine::Vector2& followed)
{
    Engine::LayoutGroup* group = target.Get();
    Engine::RectTransform* followedRect = targetRectTransform.Get();
    Engine::RectTransform* groupRect = group != nullptr ? Engine::RectTransform::Of(group->gameObject()) : nullptr;
    if (groupRect == nullptr || followedRect == nullptr) {
        return false;
    }
    RecalculateDownTo(transform(), *followedRect);
    preferred = group->PreferredSize(*groupRect);
    followed = followedRect->Size();
    return true;
}

void FollowLayoutElementPreferredSize::SetLayoutHorizontal()
{
    tracker.Clear();
    Engine::RectTransform* rect = OwnRect();
    Engine::Vector2 preferred, followed;
    if (!isValid || !fitWidth || rect == nullptr || !Measure(preferred, followed)) {
        return;
    }
    float current = rect->SizeDelta().x;
    // With a current width of 100, a preferred 150 and a followed 120, the new width is 130.
    float width = current + preferred.x - followed.x;
    if (Approximately(width, current)) {
        return;
    }
    DriveSize(*rect, Engine::RectAxis::Horizontal, Clamp(width, 0));
}

void FollowLayoutElementPreferredSize::SetLayoutVertical()
{
    Engine::RectTransform* rect = OwnRect();
    Engine::Vector2 preferred, followed;
    if (!isValid || !fitHeight || rect == nullptr || !Measure(preferred, followed)) {
        return;
    }
    float current = rect->SizeDelta().y;
    // Limited before the comparison, unlike the width: at a current 100, no difference and a
    // minimum of 200, the height becomes 200 while a width would stay 100.
    float height = Clamp(current + preferred.y - followed.y, 1);
    if (Approximately(height, current)) {
        return;
    }
    DriveSize(*rect, Engine::RectAxis::Vertical, height);
}

void FollowLayoutElementPreferredSize::RegisterType()
{
    Engine::ComponentType<FollowLayoutElementPreferredSize> type("FollowLayoutElementPreferredSize");
    type.Field("target", &FollowLayoutElementPreferredSize::target)
        .Field("targetRectTransform", &FollowLayoutElementPreferredSize::targetRectTransform);
    RegisterSizeFields(type);
}

} // namespace Kelvane::Scripts::Utilities
