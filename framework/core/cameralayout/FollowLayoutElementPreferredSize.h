#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/cameralayout/LayoutSizeController.h"

namespace Kelvane::Scripts::Utilities {

// Sizes its own rectangle to follow the preferred size of a layout group (`target`): on each fitted
// axis its size grows or shrinks by the difference between the group's preferred size and the
// current size of `targetRectTransform` (usually the group's own rectangle, placed inside this one),
// within the limits. The width is left alone when the unlimited new width is about the current
// one; the height when the limited new height is. Without a target (or without
// `targetRectTransform`) it drives nothing. Template fields: "target", "targetRectTransform",
// "fitWidth", "fitHeight", "minValue", "maxValue".
class FollowLayoutElementPreferredSize : public LayoutSizeController {
public:
    FollowLayoutElementPreferredSize() = default;
    FollowLayoutElementPreferredSize(const FollowLayoutElementPreferredSize&) = default;

    Engine::Handle<Engine::LayoutGroup> target;
    Engine::Handle<Engine::RectTransform> targetRectTransform;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void RegisterType();

protected:
    bool HasSource() const override { return static_cast<bool>(target); }

private:
    // The target's preferred size and the followed rectangle's size; false when either is missing.
    bool Measure(Engine::Vector2& preferred, Engine::Vector2& followed);
};

} // namespace Kelvane::Scripts::Utilities
