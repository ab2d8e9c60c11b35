/*
 * Answers two questions for layout code: how large an element wants to be, and whether it is laid
 * out at all. Both are static and work on elements without a LayoutElement, which then count as
 * taking part and having no wish of their own. Size queries on nested groups recurse, since a
 * group's PreferredSize can ask PreferredSizeOf about its children in turn.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"
#include "engine/ui/UIRoles.h"

namespace Engine {

// Passing -1 restores the default, no wish on this axis.
void LayoutElement::SetPreferredWidth(float value)
{
    UIFields::RequireFinite(value, "LayoutElement preferredWidth");
    preferredWidth = value;
}

void LayoutElement::SetPreferredHeight(float value)
{
    UIFields::RequireFinite(value, "LayoutElement preferredHeight");
    preferredHeight = value;
}

float LayoutElement::PreferredSizeOf(const RectTransform& element, int axis)
{
    const GameObject& go = element.gameObject();
    if (auto* e = UIRoles::First<LayoutElement>(go, UIRoles::IsLayoutElement)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // Zero is a real wish. Each axis is decided alone: width 200 with height -1 gives 200
        // across, while the height comes from the steps below.
        if (v >= 0) {
            return v;
        }
    }
    if (auto* g = UIRoles::First<LayoutGroup>(go, UIRoles::IsLayoutGroup)) {
        Vector2 p = g->PreferredSize(element);
        return axis == 0 ? p.x : p.y;
    }
    Vector2 size = element.Size();
    return axis == 0 ? size.x : size.y;
}

bool LayoutElement::TakesPartInLayout(const RectTransform& element)
{
    const GameObject& go = element.gameObject();
    // Looks at the object's own active flag, not its parents'.
    if (go.IsDestroyed() || !go.ActiveSelf()) {
        return false;
    }
    auto* e = UIRoles::First<LayoutElement>(go, UIRoles::IsLayoutElement);
    return e == nullptr || !e->ignoreLayout;
}

void LayoutElement::RegisterType()
{
    ComponentType<LayoutElement> type("LayoutElement");
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    // Both sizes are registered through their setters, so the finite check covers them too.
    UIFields::CheckedProperty<LayoutElement, float>(
        type, "preferredWidth", [](const LayoutElement& e) { return e.PreferredWidth(); },
        [](LayoutElement& e, float v) { e.SetPreferredWidth(v); });
    UIFields::CheckedProperty<LayoutElement, float>(
        type, "preferredHeight", [](const LayoutElement& e) { return e.PreferredHeight(); },
        [](LayoutElement& e, float v) { e.SetPreferredHeight(v); });
}

} // namespace Engine
