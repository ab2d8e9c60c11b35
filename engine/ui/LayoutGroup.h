#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace Engine {

class RectTransform;

// Base of the layout groups: they place the active children of their object (those that do not
// ignore layout) inside its rectangle minus the padding, in the canvas's layout pass (each frame
// before the pointer is handled and before drawing). Placed children are pinned to the group's
// upper-left corner.
class LayoutGroup : public Component {
public:
    ~LayoutGroup() override;

    const RectOffset& Padding() const { return padding; }
    void SetPadding(const RectOffset& value) { padding = value; }
    TextAnchor ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(TextAnchor value) { childAlignment = value; }

    // Places the children of `self` (the group's own RectTransform).
    virtual void SetLayout(RectTransform& self) = 0;
    // The size the group needs for its children.
    virtual Vector2 PreferredSize(const RectTransform& self) const = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
    // Puts a child's rectangle at (x, y) from the group's upper-left corner (y downwards) with
    // `size`, changing its size only when `setSize`.
    static void Place(const RectTransform& self, RectTransform& child, Vector2 position, Vector2 size, bool setSize);
    template <class T> static void RegisterGroupFields(ComponentType<T>& type)
    {
        type.Field("padding", &LayoutGroup::padding);
        type.Field("childAlignment", &LayoutGroup::childAlignment);
    }

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
};

} // namespace Engine
