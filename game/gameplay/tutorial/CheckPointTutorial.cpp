/*
 * A trigger contact by the tagged collider switches the object off, then signals the next hint and
 * the boy's stop, in that order.
 */
#include "game/gameplay/tutorial/CheckPointTutorial.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/model/signals/PlayerStopSignal.h"
#include "game/model/signals/ShowNextTutorialSignal.h"

namespace Tutorial {

void CheckPointTutorial::Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
                              std::shared_ptr<Engine::SignalBus> bus)
{
    miscParam = std::move(misc);
    signalBus = std::move(bus);
}

void CheckPointTutorial::OnTriggerEnter2D(Engine::Collider2D& other)
{
    // Both pointers are tested before PlayerTag is read through miscParam, so a contact ahead of
    // Init returns here.
    if (!miscParam || !signalBus || !other.CompareTag(miscParam->PlayerTag)) {
        return;
    }
    // Hidden before the signals go out, so their handlers already find the arrow inactive.
    gameObject().SetActive(false);
    signalBus->Fire<Signals::ShowNextTutorialSignal>();
    signalBus->Fire<Signals::PlayerStopSignal>();
}

void CheckPointTutorial::RegisterType()
{
    Engine::ComponentType<CheckPointTutorial>("CheckPointTutorial");
}

} // namespace Tutorial
