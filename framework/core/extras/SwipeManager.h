#pragma once

#include "engine/core/Math.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"

#include <functional>

namespace Kelvane::Scripts::Utilities {

enum class Swipe {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    UpLeft = 5,
    UpRight = 6,
    DownLeft = 7,
    DownRight = 8
};

// Detects swipes of the first finger (or the mouse): a gesture at least minSwipeLength centimetres long is
// matched against the eight cardinal directions (four unless useEightDirections) and announced through the
// swipe-detected event. The gesture state is shared by every SwipeManager; the settings come from the last
// one created. Screen positions are taken with y pointing up, so Up is a swipe towards the top of the
// screen. Main thread only.
class SwipeManager : public Engine::Component {
public:
    // (direction, swipe vector multiplied by the gesture's duration)
    using SwipeDetected = Engine::CallbackList<Swipe, Engine::Vector2>;

    static constexpr float eightDirAngle = 0.906f;
    static constexpr float fourDirAngle = 0.5f;
    static constexpr float defaultDPI = 72;
    static constexpr float dpcmFactor = 2.54f;

    // Settings (template fields).
    float minSwipeLength = 0.5f;
    bool triggerSwipeAtMinLength = false;
    bool useEightDirections = false;

    // Becomes the instance whose settings count.
    void Awake() override;
    // Detects swipes every frame once a handler was added.
    void Update() override;

    // Adds a handler and switches on the per-frame detection (removing the handler leaves it on).
    [[nodiscard]] static SwipeDetected::Connection
    AddSwipeDetected(std::function<void(Swipe, Engine::Vector2)> handler);

    static void DetectSwipe();
    // The last detected direction, without a new detection step.
    static bool IsSwiping();
    // Runs a detection step, then compares.
    static bool IsSwipingDirection(Swipe swipe);
    static bool IsSwipingUp() { return IsSwipingDirection(Swipe::Up); }
    static bool IsSwipingDown() { return IsSwipingDirection(Swipe::Down); }
    static bool IsSwipingLeft() { return IsSwipingDirection(Swipe::Left); }
    static bool IsSwipingRight() { return IsSwipingDirection(Swipe::Right); }
    static bool IsSwipingUpLeft() { return IsSwipingDirection(Swipe::UpLeft); }
    static bool IsSwipingUpRight() { return IsSwipingDirection(Swipe::UpRight); }
    static bool IsSwipingDownLeft() { return IsSwipingDirection(Swipe::DownLeft); }
    static bool IsSwipingDownRight() { return IsSwipingDirection(Swipe::DownRight); }
    // The dot product of the two is above the threshold of the instance's direction mode.
    static bool IsDirection(Engine::Vector2 direction, Engine::Vector2 cardinalDirection);
    // The first direction, in the order Up, Down, Right, Left, UpRight, UpLeft, DownRight, DownLeft, that the
    // normalised vector matches; None when none does.
    static Swipe GetSwipeDirByTouch(Engine::Vector2 swipeVector);

    static Swipe SwipeDirection();
    static Engine::Vector2 SwipeVelocity();
    // Dots per centimetre of the screen.
    static float Dpcm();
    // The shared state back to its start (tests).
    static void ResetSharedState();
};

} // namespace Kelvane::Scripts::Utilities
