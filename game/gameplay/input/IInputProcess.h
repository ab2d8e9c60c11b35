#pragma once

#include "engine/core/Math.h"
#include "game/gameplay/input/InputState.h"

namespace GamePlay {

// The touch input as the drawing sees it. Plain reads, no side effects.
class IInputProcess {
public:
    virtual ~IInputProcess() = default;
    virtual GamePlay::InputState InputState() const = 0;
    // The finger in world coordinates (z = 0), as last read while IsClick.
    virtual Engine::Vector3 WorldMousePosition() const = 0;
    // The finger is drawing: the primary pointer is held, alone, and not over the user interface.
    virtual bool IsClick() const = 0;
};

} // namespace GamePlay
