/*
 * Answers pointer events with a sound and with groups of objects switched on or off, using
 * isActiveHover as the gate for the hover group. Awake closes the gate; SetDefaultParticleActive
 * and SetActiveHover can open it later. A click shows the press group, which then stays active
 * until SetDisableAllFx or other code hides it.
 */
#include "framework/screenflow/widgets/VantorButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

namespace Kelvane::Scripts::Widgets {

void VantorButton::Awake()
{
    sfxName = MenuSelectSound;
    // Replaces a button set by the template, even with null when the object has none; the hover
    // group is then never shown by OnPointerEnter.
    btn = Engine::Handle<Engine::Button>(GetComponent<Engine::Button>());
    isActiveHover = false;
}

void VantorButton::OnPointerClick(Engine::PointerEventData&)
{
    OnPlaySfx();
    if (!pressParticles.empty()) {
        SetGroupActive(pressParticles, true);
    }
}

void VantorButton::OnPointerEnter(Engine::PointerEventData&)
{
    Engine::Button* button = btn.Get();
    if (isActiveHover && button != nullptr && button->Interactable() && !hoverParticles.empty()) {
        SetGroupActive(hoverParticles, true);
    }
}

void VantorButton::OnPointerExit(Engine::PointerEventData&)
{
    // The gate is not tested here, so a hover group shown before hovering was disallowed still
    // goes off when the pointer leaves.
    if (!hoverParticles.empty()) {
        SetGroupActive(hoverParticles, false);
    }
}

void VantorButton::SetDefaultParticleActive(bool isActive)
{
    isActiveHover = isActive;
    SetGroupActive(defaultParticles, isActive);
}

void VantorButton::EnableAppearParticle()
{
    SetGroupActive(appearParticles, true);
}

void VantorButton::SetDisableAllFx()
{
    SetGroupActive(appearParticles, false);
    SetDefaultParticleActive(false);
    SetGroupActive(pressParticles, false);
}

void VantorButton::SetActiveHover(bool pIsActiveHover)
{
    // Changes only what the next OnPointerEnter does; groups already showing stay as they are.
    isActiveHover = pIsActiveHover;
}

void VantorButton::SetGroupActive(const std::vector<Engine::Handle<Engine::GameObject>>& group, bool active)
{
    for (const auto& effect : group) {
        // A handle without an object is skipped, and the rest of the group is still switched.
        if (Engine::GameObject* object = effect.Get()) {
            object->SetActive(active);
        }
    }
}

void VantorButton::RegisterType()
{
    Engine::ComponentType<VantorButton> type("VantorButton");
    RegisterSfxFields(type);
    type.Field("defaultParticles", &VantorButton::defaultParticles)
        .Field("appearParticles", &VantorButton::appearParticles)
        .Field("hoverParticles", &VantorButton::hoverParticles)
        .Field("pressParticles", &VantorButton::pressParticles)
        .Field("isActiveHover", &VantorButton::isActiveHover)
        .Field("btn", &VantorButton::btn);
}

} // namespace Kelvane::Scripts::Widgets
