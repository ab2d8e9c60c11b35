#pragma once

#include <memory>

namespace Engine {
class Sprite;
}

namespace GamePlay::Theme {

// An object that takes its look from the equipped theme as one sprite (an element, a grid cell).
class ISetTheme {
public:
    virtual ~ISetTheme() = default;
    virtual void SetTheme(std::shared_ptr<Engine::Sprite> sprite) = 0;
};

} // namespace GamePlay::Theme
