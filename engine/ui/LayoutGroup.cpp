/*
 * Gathers the children a layout group places and pins each one to the group's upper-left corner,
 * turning a y-down position into the y-up anchored position of the child's pivot.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

LayoutGroup::~LayoutGroup() = default;

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self)
{
    std::vector<RectTransform*> result;
    for (Transform* child : self.Children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (rt != nullptr && LayoutElement::TakesPartInLayout(*rt)) {
            result.push_back(rt);
        }
    }
    return result;
}

void LayoutGroup::Place(const RectTransform& self, RectTransform& child, Vector2 position, Vector2 size, bool setSize)
{
    (void)self;
    Vector2 s = setSize ? size : child.Size();
    Vector2 pivot = child.Pivot();
    // Position (10, 20), size (100, 40) and a centred pivot give (60, -40).
    Vector2 anchored{position.x + s.x * pivot.x, -(position.y + s.y * (1 - pivot.y))};
    child.SetPlacement({0, 1}, {0, 1}, anchored, s);
}

} // namespace Engine
