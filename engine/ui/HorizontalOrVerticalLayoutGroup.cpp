/*
 * Lays children out in one line, with the same code for rows and columns. Sizes and positions are
 * handled as main axis (along the line) and cross axis, held in two-element arrays indexed 0 for x
 * and 1 for y. SetLayout first settles each child's size, then the slot it occupies, then places
 * it inside that slot. PreferredSize adds up the children's preferred sizes along the line and
 * takes the largest across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

#include <algorithm>

namespace Engine {

namespace {
float Along(Vector2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}
// How far along an axis alignment puts content: 0 at the leading edge (left, top), 1 at the far one.
float AlignFraction(TextAnchor a, int axis)
{
    return axis == 0 ? HorizontalFraction(a) : VerticalFractionFromTop(a);
}
} // namespace

void HorizontalOrVerticalLayoutGroup::SetSpacing(float value)
{
    UIFields::RequireFinite(value, "Layout group spacing");
    spacing = value;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& self)
{
    std::vector<RectTransform*> children = LayoutChildren(self);
    if (children.empty()) {
        return;
    }
    const int main = axis;
    const int cross = 1 - axis;
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    Rect r = self.GetRect();
    const float inner[2] = {r.width - padding.Horizontal(), r.height - padding.Vertical()};
    const float leading[2] = {padding.left, padding.top};

    size_t n = children.size();
    std::vector<float> sizes(n), slots(n);
    float sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sizes[i] =
            control[main] ? LayoutElement::PreferredSizeOf(*children[i], main) : Along(children[i]->Size(), main);
        sum += sizes[i];
    }
    // The early return guarantees n >= 1, so the unsigned n - 1 cannot wrap.
    float gaps = spacing * static_cast<float>(n - 1);
    float extra = inner[main] - sum - gaps;
    // Only spare room is shared; an overfull line keeps its sizes and overflows.
    bool spread = expand[main] && extra > 0;
    for (size_t i = 0; i < n; ++i) {
        // Inner 300 with children of 50 and 100 and spacing 10 leaves 140 spare, so the slots
        // become 120 and 170. A controlled child grows to its slot; otherwise it keeps its size
        // within it.
        slots[i] = sizes[i] + (spread ? extra / static_cast<float>(n) : 0);
        if (spread && control[main]) {
            sizes[i] = slots[i];
        }
    }
    float used = gaps;
    for (float s : slots) {
        used += s;
    }
    // Spread slots and gaps already fill the inner length, so the line starts at 0. Otherwise the
    // line moves as a whole: 160 used of 300 at fraction 0.5 starts at 70.
    float pos = spread ? 0 : (inner[main] - used) * AlignFraction(childAlignment, main);
    for (size_t i = 0; i < n; ++i) {
        RectTransform& child = *children[i];
        float crossSize;
        if (control[cross]) {
            // Expanding across the line works only when the group controls that axis.
            crossSize = expand[cross] ? inner[cross] : LayoutElement::PreferredSizeOf(child, cross);
        } else {
            crossSize = Along(child.Size(), cross);
        }
        // Nonzero only for a spread, uncontrolled child: size 50 in a slot of 120 at fraction 0.5
        // sits 35 in.
        float inSlot = (slots[i] - sizes[i]) * AlignFraction(childAlignment, main);
        float crossOffset = (inner[cross] - crossSize) * AlignFraction(childAlignment, cross);
        float at[2];
        at[main] = leading[main] + pos + inSlot;
        at[cross] = leading[cross] + crossOffset;
        float size[2];
        size[main] = sizes[i];
        size[cross] = crossSize;
        Place(self, child, {at[0], at[1]}, {size[0], size[1]}, true);
        // Advances by the slot, not the child's size, so a smaller child does not pull the next
        // one back.
        pos += slots[i] + spacing;
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self) const
{
    std::vector<RectTransform*> children = LayoutChildren(self);
    float mainSum = 0, crossMax = 0;
    for (RectTransform* child : children) {
        mainSum += LayoutElement::PreferredSizeOf(*child, axis);
        crossMax = std::max(crossMax, LayoutElement::PreferredSizeOf(*child, 1 - axis));
    }
    // Guards the unsigned size() - 1, which would wrap to a huge number for an empty group.
    if (!children.empty()) {
        mainSum += spacing * static_cast<float>(children.size() - 1);
    }
    if (axis == 0) {
        return {mainSum + padding.Horizontal(), crossMax + padding.Vertical()};
    }
    return {crossMax + padding.Horizontal(), mainSum + padding.Vertical()};
}

} // namespace Engine
