#pragma once

#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/elements/Element.h"
#include "game/gameplay/elements/PointLightControl.h"
#include "game/model/gamedata/GameState.h"

#include <memory>

namespace GamePlay::Elements {

// The level's goal: touching it wins. Its light shows on night levels only. Template field: "pointLight"
// (a reference to its PointLightControl).
class TargetElement : public Common::Element {
public:
    using InjectInit = Engine::Inject<GameData::GameState>;

    TargetElement() = default;
    TargetElement(const TargetElement& other) : Common::Element(other), pointLight(other.pointLight) {}

    // Keeps the game state, then InitLight (each spawn is injected again).
    void Init(std::shared_ptr<GameData::GameState> state);
    void InitElement() override;
    // The light's object is active exactly while the current level is a night level.
    void InitLight();

    PointLightControl* PointLight() const { return pointLight.Get(); }

    static void RegisterType();

private:
    Engine::Handle<PointLightControl> pointLight;
    std::shared_ptr<GameData::GameState> gameState;
};

} // namespace GamePlay::Elements
