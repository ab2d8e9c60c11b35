/*
 * Listens for the level announcement while enabled and sets the camera's orthographic size from
 * the level's width and the screen's dimensions.
 */
#include "game/gameplay/level/AdjustCameraSize.h"

#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/camera/LevelCamera.h"
#include "game/model/signals/GenerateLevelSignal.h"

namespace GamePlay::Level {

void AdjustCameraSize::Init(std::shared_ptr<GameData::GameState> state,
                            std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
{
    gameState = std::move(state);
    miscParamBlueprint = std::move(misc);
}

void AdjustCameraSize::Enable()
{
    generateLevelSubscription = signalBus->Subscribe<Signals::GenerateLevelSignal>(Token(), [this] { SetCamSize(); });
    const float width = static_cast<float>(Engine::Device::ScreenWidth());
    // Height over width: a screen of 1080 by 2160 gives 2. A width of 0 gives 0 instead of a
    // division by zero.
    screenRatio = width > 0 ? static_cast<float>(Engine::Device::ScreenHeight()) / width : 0;
}

void AdjustCameraSize::Disable()
{
    // Enable subscribes anew each time, so the old subscription is dropped here to keep one call
    // per signal.
    signalBus->TryUnsubscribe(generateLevelSubscription);
}

void AdjustCameraSize::SetCamSize()
{
    Engine::Camera* camera = mainCam.Get();
    if (camera == nullptr || !gameState || !gameState->CurrentLevelData) {
        return;
    }
    const int width = gameState->CurrentLevelData->LevelSize.x;
    const float screenWidth = static_cast<float>(Engine::Device::ScreenWidth());
    const float screenHeight = static_cast<float>(Engine::Device::ScreenHeight());
    // The offset uses the ratio stored at enable, the orthographic size the dimensions just read.
    offset = LevelCamera::Offset(screenRatio, width);
    camera->SetOrthographicSize(LevelCamera::OrthographicSize(screenWidth, screenHeight, width));
}

void AdjustCameraSize::RegisterType()
{
    Engine::ComponentType<AdjustCameraSize>("AdjustCameraSize").Field("mainCam", &AdjustCameraSize::mainCam);
}

} // namespace GamePlay::Level
