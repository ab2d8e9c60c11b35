#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "framework/core/sound/BaseVantorSFX.h"

#include <vector>

namespace Engine {
class Button;
}

namespace Kelvane::Scripts::Widgets {

// A button decoration: it plays the menu sound through the framework's sound service when its object is
// clicked, and switches groups of effect objects (particles) on and off: the default group, the group shown
// when the button appears, the hover group (only while hovering is allowed and the button takes taps) and the
// press group. It sits beside the UI button it decorates; nothing in the code refers to it, templates place it.
// An empty group makes its handler do nothing.
class VantorButton : public Sound::BaseVantorSFX,
                     public Engine::IPointerClickHandler,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler {
public:
    // The sound every VantorButton plays, whatever its template says.
    static constexpr const char* MenuSelectSound = "btn_team_menu_select";

    VantorButton() = default;
    VantorButton(const VantorButton& other) = default;

    // Template fields, in this order.
    std::vector<Engine::Handle<Engine::GameObject>> defaultParticles;
    std::vector<Engine::Handle<Engine::GameObject>> appearParticles;
    std::vector<Engine::Handle<Engine::GameObject>> hoverParticles;
    std::vector<Engine::Handle<Engine::GameObject>> pressParticles;

    // The UI button on the same object (null when there is none).
    Engine::Button* Btn() const { return btn.Get(); }
    bool IsActiveHover() const { return isActiveHover; }

    // Sets the sound, finds the button and disallows hovering.
    void Awake() override;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;

    // Allows hovering or not, and shows or hides the default group to match.
    void SetDefaultParticleActive(bool isActive);
    void EnableAppearParticle();
    // Hides the appear, default and press groups and disallows hovering; the hover group stays as it is.
    void SetDisableAllFx();
    void SetActiveHover(bool pIsActiveHover);

    // Registers VantorButton for templates: "sfxName", the four groups, "isActiveHover", "btn".
    static void RegisterType();

private:
    static void SetGroupActive(const std::vector<Engine::Handle<Engine::GameObject>>& group, bool active);

    bool isActiveHover = false;
    Engine::Handle<Engine::Button> btn;
};

} // namespace Kelvane::Scripts::Widgets
