/*
 * Marks the object as the level's target and sets its light from the night flag of the current
 * level, read at each injection.
 */
#include "game/gameplay/elements/TargetElement.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace GamePlay::Elements {

void TargetElement::Init(std::shared_ptr<GameData::GameState> state)
{
    gameState = std::move(state);
    InitLight();
}

void TargetElement::InitElement()
{
    SetElement(Common::ElementType::Target);
}

void TargetElement::InitLight()
{
    PointLightControl* light = pointLight.Get();
    if (light == nullptr) {
        return;
    }
    // A missing state or level counts as day, so the light's object is then switched off.
    const bool night =
        gameState != nullptr && gameState->CurrentLevelData != nullptr && gameState->CurrentLevelData->IsNight;
    light->gameObject().SetActive(night);
}

void TargetElement::RegisterType()
{
    Engine::ComponentType<TargetElement>("TargetElement").Field("pointLight", &TargetElement::pointLight);
}

} // namespace GamePlay::Elements
