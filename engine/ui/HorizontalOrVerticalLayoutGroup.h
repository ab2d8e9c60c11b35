#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Places children in a row (horizontal) or a column (vertical), `spacing` apart. With
// childControlWidth/Height the group sets the children's sizes on that axis (their preferred
// sizes; with childForceExpand the free room is shared out along the row, and across it they
// fill the group); without, they keep their sizes. The row as a whole sits where childAlignment
// says when it is shorter than the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing; }
    void SetSpacing(float value);
    bool ChildControlWidth() const { return childControlWidth; }
    void SetChildControlWidth(bool value) { childControlWidth = value; }
    bool ChildControlHeight() const { return childControlHeight; }
    void SetChildControlHeight(bool value) { childControlHeight = value; }
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { childForceExpandWidth = value; }
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { childForceExpandHeight = value; }

    void SetLayout(RectTransform& self) override;
    Vector2 PreferredSize(const RectTransform& self) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis(axis) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    template <class T> static void RegisterLineFields(ComponentType<T>& type)
    {
        RegisterGroupFields(type);
        type.template Property<float>(
            "spacing", [](const T& g) { return g.Spacing(); }, [](T& g, float v) { g.SetSpacing(v); });
        type.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        type.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
        type.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
        type.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    }

private:
    int axis; // 0: a row, 1: a column
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
};

} // namespace Engine
