/*
 * Sizes an orthographic camera to the level's width plus a margin chosen by screen shape, and maps
 * points between level and screen. LevelToScreen and ScreenToLevel undo each other in x and y only
 * when given the same view and the same offsetMap.
 */
#include "game/gameplay/camera/LevelCamera.h"

namespace GamePlay {

float LevelCamera::Offset(float screenRatio, int levelWidth)
{
    const float w = static_cast<float>(levelWidth);
    // The bounds of each band are exclusive, so a ratio of exactly 2.0 matches none and gets the
    // final w * 0.6.
    if (screenRatio > 2.0f && screenRatio < 2.4f) {
        return 1.0f;
    }
    if (screenRatio > 1.7f && screenRatio < 2.0f) {
        return 1.5f;
    }
    if (screenRatio > 1.4f && screenRatio < 1.7f) {
        return w * 0.4f;
    }
    return w * 0.6f;
}

float LevelCamera::OrthographicSize(float screenWidth, float screenHeight, int levelWidth)
{
    if (screenWidth <= 0) {
        return 0;
    }
    const float ratio = screenHeight / screenWidth;
    // Half the visible height in world units: a 1000 by 2200 screen and width 9 give (1 + 9) /
    // 1000 * 0.5 * 2200 = 11.
    return (Offset(ratio, levelWidth) + static_cast<float>(levelWidth)) / screenWidth * 0.5f * screenHeight;
}

Engine::CameraView LevelCamera::View(float screenWidth, float screenHeight, int levelWidth)
{
    Engine::CameraView view;
    view.position = CameraPosition;
    view.orthographicSize = OrthographicSize(screenWidth, screenHeight, levelWidth);
    view.screenWidth = screenWidth;
    view.screenHeight = screenHeight;
    return view;
}

Engine::Vector2 LevelCamera::LevelToScreen(const Engine::CameraView& view, Engine::Vector3 offsetMap,
                                           Engine::Vector2 levelPosition)
{
    Engine::Vector3 world{levelPosition.x + offsetMap.x, levelPosition.y + offsetMap.y, offsetMap.z};
    Engine::Vector3 screen = view.WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

Engine::Vector2 LevelCamera::ScreenToLevel(const Engine::CameraView& view, Engine::Vector3 offsetMap,
                                           Engine::Vector2 screenPoint)
{
    Engine::Vector3 world = view.ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    return {world.x - offsetMap.x, world.y - offsetMap.y};
}

} // namespace GamePlay
