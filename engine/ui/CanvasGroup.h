#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

// Fades and locks a whole subtree of the UI: its alpha multiplies into every graphic below it,
// `interactable` false makes every widget below it ignore input, and `blocksRaycasts` false lets
// the pointer pass through everything below it to what lies behind. Groups nest: the effect of
// every enabled group on the way up to the canvas applies.
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float Alpha() const { return alpha; }
    // Clamped to [0, 1]; ArgumentException for NaN.
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

    // The product of the alphas of the enabled groups on `object` and above it.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group on `object` or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    // False when an enabled group on `object` or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    void NotifySelectables();

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace Engine
