/*
 * Works out the combined effect of nested groups by walking from an object up its Transform
 * parents and folding in each enabled group's value. Nothing is cached, so alpha and raycast
 * changes show at the next query. Interactability is also pushed: changing it, or enabling or
 * disabling the group, refreshes the selectables below.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFields.h"

#include <algorithm>

namespace Engine {

void CanvasGroup::SetAlpha(float value)
{
    // NaN has to be caught here because std::clamp would hand it back unchanged.
    if (std::isnan(value)) {
        throw ArgumentException("CanvasGroup alpha: NaN is not a valid alpha");
    }
    alpha = std::clamp(value, 0.0f, 1.0f);
}

void CanvasGroup::SetInteractable(bool value)
{
    if (interactable == value) {
        return;
    }
    // Stored before the notification, so a selectable that asks AllowsInteraction while refreshing
    // gets the new value.
    interactable = value;
    NotifySelectables();
}

void CanvasGroup::OnEnable()
{
    NotifySelectables();
}

void CanvasGroup::OnDisable()
{
    NotifySelectables();
}

void CanvasGroup::NotifySelectables()
{
    // Detached template prototypes have no object yet.
    if (!Detail::IsLive(Id())) {
        return;
    }
    for (Selectable* s : gameObject().GetComponentsInChildren<Selectable>(true)) {
        s->RefreshState();
    }
}

namespace {
template <class F> void ForEachGroupUp(const GameObject& object, F&& visit)
{
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->Enabled()) {
                visit(*g);
            }
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float a = 1;
    // Two nested groups at 0.5 give 0.25; with no enabled group the result stays 1.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    // One group that says no decides the result; a group further up cannot allow interaction
    // again.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object)
{
    bool allowed = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

void CanvasGroup::RegisterType()
{
    ComponentType<CanvasGroup> type("CanvasGroup");
    UIFields::CheckedProperty<CanvasGroup, float>(
        type, "alpha", [](const CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float v) { g.SetAlpha(v); });
    // Uses the setter rather than the bare field so that a change also refreshes the selectables.
    type.Property<bool>(
        "interactable", [](const CanvasGroup& g) { return g.Interactable(); },
        [](CanvasGroup& g, bool v) { g.SetInteractable(v); });
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace Engine
