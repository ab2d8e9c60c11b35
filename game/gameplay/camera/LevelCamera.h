#pragma once

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace GamePlay {

// Where the game scene's camera stands and how far it sees for a level: the one place that maps a level's
// world positions to the screen, shared by the camera fitter and by the tools that write scripted input for
// levels, so the two can never disagree.
//
// The camera looks at the origin from CameraPosition (levels are laid out around the origin, then moved by
// the parameter sheet's OffsetMap). Its orthographic size follows the level's width w and the screen's aspect
// r = height / width (pixels):
//   2 < r < 2.4      offset = 1
//   1.7 < r < 2      offset = 1.5
//   1.4 < r < 1.7    offset = 0.4 w
//   otherwise        offset = 0.6 w        (the bands are strict: r = 2 and r = 1.7 fall through)
//   size = (offset + w) / screen width x 0.5 x screen height,
// so the view is always offset + w units wide.
class LevelCamera {
public:
    static constexpr Engine::Vector3 CameraPosition{0, 0, -10};

    // The margin added to the level's width for a screen of aspect `screenRatio`.
    static float Offset(float screenRatio, int levelWidth);
    // The orthographic size for a level `levelWidth` cells wide on a screen of that many pixels.
    static float OrthographicSize(float screenWidth, float screenHeight, int levelWidth);
    // The camera's view of such a level.
    static Engine::CameraView View(float screenWidth, float screenHeight, int levelWidth);
    // A level position (before OffsetMap) as a screen point: logical pixels from the top-left, y down.
    static Engine::Vector2 LevelToScreen(const Engine::CameraView& view, Engine::Vector3 offsetMap,
                                         Engine::Vector2 levelPosition);
    // The inverse: the level position under a screen point.
    static Engine::Vector2 ScreenToLevel(const Engine::CameraView& view, Engine::Vector3 offsetMap,
                                         Engine::Vector2 screenPoint);
};

} // namespace GamePlay
