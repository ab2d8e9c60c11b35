#pragma once

#include "engine/scene/Component.h"

namespace Utils {

// Scales its object so that the sprite of its SpriteRenderer covers the main camera's view (for a camera
// centred on the origin): the level background. Stretches when enabled and when asked. Main thread only.
class SpriteStretch : public Engine::Component {
public:
    // Local scale = (2 x corner.x / sprite width, 2 x corner.y / sprite height, 1), where corner is the world
    // point of the screen's top-right corner and the sprite's size is its own size in
    // world units (unscaled, so stretching again gives the same scale). Without a main camera, a sprite
    // renderer or a sprite, nothing changes and a warning says what is missing.
    void Stretch();

    void OnEnable() override;

    static void RegisterType();
};

} // namespace Utils
