#pragma once

#include "engine/di/Inject.h"
#include "engine/di/SignalSubscription.h"
#include "engine/render/Camera.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/GameState.h"

#include <memory>

namespace GamePlay::Level {

// Fits the game scene's camera to each level as it is announced (GenerateLevelSignal): the orthographic size
// that shows the level's width with a margin for the screen's aspect (LevelCamera). The screen ratio is read
// when the component is enabled. Template field: "mainCam" (the camera to fit).
class AdjustCameraSize : public GameUpdate {
public:
    AdjustCameraSize() = default;
    AdjustCameraSize(const AdjustCameraSize& other) : GameUpdate(other), mainCam(other.mainCam) {}

    void Init(std::shared_ptr<GameData::GameState> gameState, std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc);
    using InjectInit = Engine::InjectMethods<&AdjustCameraSize::Init, &GameUpdate::Init>;

    // Fits the camera to the current level; nothing without a camera or a level.
    void SetCamSize();

    float ScreenRatio() const { return screenRatio; }
    float Offset() const { return offset; }
    void SetMainCam(Engine::Camera* camera) { mainCam = camera; }

    void Enable() override;
    void Disable() override;

    static void RegisterType();

private:
    Engine::Handle<Engine::Camera> mainCam;
    float screenRatio = 0;
    float offset = 0;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParamBlueprint;
    Engine::SignalSubscription generateLevelSubscription;
};

} // namespace GamePlay::Level
