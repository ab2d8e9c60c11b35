#pragma once

#include "engine/ui/EventHandlers.h"
#include "framework/core/sound/BaseVantorSFX.h"

namespace Kelvane::Scripts::Sound {

// Plays its sound when the pointer enters its object.
class VantorPointerEvent : public BaseVantorSFX, public Engine::IPointerEnterHandler {
public:
    VantorPointerEvent() = default;
    VantorPointerEvent(const VantorPointerEvent& other) : BaseVantorSFX(other) {}

    void OnPointerEnter(Engine::PointerEventData& eventData) override;

    // Registers VantorPointerEvent for templates: "sfxName".
    static void RegisterType();
};

} // namespace Kelvane::Scripts::Sound
