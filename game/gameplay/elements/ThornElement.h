#pragma once

#include "engine/async/CompletionFlag.h"
#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/elements/IElement.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/utils/AnimHelper.h"

#include <memory>

namespace GamePlay::Elements {

// Floor spikes that rise and sink: raised from its enable (once injected), lowered after ThornActiveDelay
// seconds of game time, raised again after as many more, and so on. Every rendered frame applies the state
// first: the collider is on exactly while raised (so a boy standing on it is touched again each time it
// rises), and the skeleton plays "Up" or "Down" once. Only a raised thorn hurts the boy (IsActive). Like
// every GameUpdate it keeps counting while it rests in the object pool. Template fields: "animHelper" (the
// AnimHelper of its skeleton) and "col" (its trigger collider).
class ThornElement : public GameUpdate, public Common::IElement {
public:
    ThornElement() = default;
    ThornElement(const ThornElement& other) : GameUpdate(other), animHelper(other.animHelper), col(other.col) {}

    void Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc);
    // Declared after Init, so that the name finds this class's Init and not the base's.
    using InjectInit = Engine::InjectMethods<&GameUpdate::Init, &ThornElement::Init>;

    Common::ElementType GetElement() const override { return element; }
    void SetElement(Common::ElementType value) override { element = value; }

    // Raised.
    bool IsActive() const { return isActive; }
    // Seconds since the last change.
    double Timer() const { return timer; }
    // Restarts the count and flips the state.
    void ChangeStateThorn();

    void Enable() override;
    void OnUpdate() override;

    static void RegisterType();

private:
    Engine::Task<void> RaiseOnceInjected(Engine::LifetimeToken owner, Engine::LifetimeToken enable);

    Engine::Handle<Utils::AnimHelper> animHelper;
    Engine::Handle<Engine::Collider2D> col;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    Engine::CompletionFlag isInject;
    Common::ElementType element = Common::ElementType::Player;
    double timer = 0;
    bool isActive = false;
    // Ends a raise still waiting for the injection when the thorn is enabled again.
    Engine::Lifetime enabling;
};

} // namespace GamePlay::Elements
