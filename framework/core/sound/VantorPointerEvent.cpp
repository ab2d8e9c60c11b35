/*
 * Forwards the pointer's entry to the inherited sound playback, and registers the component with
 * the fields its base supplies.
 */
#include "framework/core/sound/VantorPointerEvent.h"

#include "engine/scene/ComponentRegistry.h"

namespace Kelvane::Scripts::Sound {

void VantorPointerEvent::OnPointerEnter(Engine::PointerEventData&)
{
    OnPlaySfx();
}

void VantorPointerEvent::RegisterType()
{
    Engine::ComponentType<VantorPointerEvent> type("VantorPointerEvent");
    RegisterSfxFields(type);
}

} // namespace Kelvane::Scripts::Sound
