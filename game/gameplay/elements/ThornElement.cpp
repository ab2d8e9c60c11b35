/*
 * Runs a thorn's cycle: Enable starts it lowered and launches a task that raises it after
 * injection, while OnUpdate applies the state, adds the frame time and flips when the delay is
 * reached.
 */
#include "game/gameplay/elements/ThornElement.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace GamePlay::Elements {

void ThornElement::Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
{
    miscParam = std::move(misc);
    isInject.Set(true);
}

void ThornElement::Enable()
{
    element = Common::ElementType::Thorn;
    isActive = false;
    enabling.End();
    RaiseOnceInjected(Token(), enabling.Token()).Forget();
}

Engine::Task<void> ThornElement::RaiseOnceInjected(Engine::LifetimeToken owner, Engine::LifetimeToken enable)
{
    co_await isInject;
    // Frames spent waiting have already added to the timer; clearing it gives the first raised
    // phase its full delay.
    timer = 0;
    isActive = true;
}

void ThornElement::ChangeStateThorn()
{
    timer = 0;
    isActive = !isActive;
}

void ThornElement::OnUpdate()
{
    if (Engine::Collider2D* collider = col.Get(); collider != nullptr && collider->Enabled() != isActive) {
        collider->SetEnabled(isActive);
    }
    if (Utils::AnimHelper* anim = animHelper.Get()) {
        anim->ShowAnim(isActive ? "Up" : "Down", false);
    }
    timer += Engine::Time::DeltaTime();
    // With a delay of 2, a timer at 2.01 flips the state and restarts from 0, dropping the extra
    // 0.01.
    if (miscParam && timer >= miscParam->ThornActiveDelay) {
        ChangeStateThorn();
    }
}

void ThornElement::RegisterType()
{
    Engine::ComponentType<ThornElement>("ThornElement")
        .Field("animHelper", &ThornElement::animHelper)
        .Field("col", &ThornElement::col);
}

} // namespace GamePlay::Elements
