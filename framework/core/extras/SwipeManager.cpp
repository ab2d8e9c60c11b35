/*
 * Turns the first touch, or the mouse, into swipes. Update, once a handler has been added, and
 * IsSwipingDirection both run DetectSwipe, which reads the start and end points, checks the
 * length, picks a direction and calls the handlers. The gesture state is shared by the whole
 * program and not held in the component, so the static queries work without a manager. The manager
 * that woke last supplies the settings.
 */
#include "framework/core/extras/SwipeManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Handle.h"
#include "framework/core/extras/CardinalDirection.h"

#include <array>
#include <utility>

namespace Kelvane::Scripts::Utilities {

namespace {

// The gesture in progress, the last result and the handlers. `swipeEnded` is set when a gesture
// has been reported and cleared by the next press, so one gesture is reported once.
struct SharedState {
    SwipeManager::SwipeDetected onSwipeDetected;
    Engine::Vector2 swipeVelocity;
    float dpcm = SwipeManager::defaultDPI / SwipeManager::dpcmFactor;
    double swipeStartTime = 0;
    double swipeEndTime = 0;
    bool autoDetectSwipes = false;
    bool swipeEnded = false;
    Swipe swipeDirection = Swipe::None;
    Engine::Vector2 firstPressPos;
    Engine::Vector2 secondPressPos;
    Engine::Handle<SwipeManager> instance;
};

SharedState& Shared()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static SharedState state;
    return state;
}

// The first match wins, so the straight directions must come first: a unit vector to the right
// scores 1 against Right and also 1 against UpRight, which is longer than 1. An exact diagonal
// scores about 0.71 against its straight neighbours and 1.41 against its own entry.
const std::array<std::pair<Swipe, Engine::Vector2>, 8> cardinalDirections{{
    {Swipe::Up, CardinalDirection::Up},
    {Swipe::Down, CardinalDirection::Down},
    {Swipe::Right, CardinalDirection::Right},
    {Swipe::Left, CardinalDirection::Left},
    {Swipe::UpRight, CardinalDirection::UpRight},
    {Swipe::UpLeft, CardinalDirection::UpLeft},
    {Swipe::DownRight, CardinalDirection::DownRight},
    {Swipe::DownLeft, CardinalDirection::DownLeft},
}};

// The settings of the last created manager, or the defaults when it is gone.
struct Settings {
    float minSwipeLength = 0.5f;
    bool triggerSwipeAtMinLength = false;
    bool useEightDirections = false;
};

Settings CurrentSettings()
{
    Settings s;
    if (const SwipeManager* m = Shared().instance.Get()) {
        s.minSwipeLength = m->minSwipeLength;
        s.triggerSwipeAtMinLength = m->triggerSwipeAtMinLength;
        s.useEightDirections = m->useEightDirections;
    }
    return s;
}

// Input screen positions have y down; swipes are measured with y up.
Engine::Vector2 ScreenPosition(Engine::Vector2 inputPosition)
{
    // A finger moving from input y 300 to 100 gives a difference of +200, which is up.
    return {inputPosition.x, Engine::Input::LogicalHeight - inputPosition.y};
}

// The first touch: its start begins a gesture, its end completes it. While it moves, the gesture is measured
// only when swipes may trigger at the minimum length, then against where the finger is now.
bool GetTouchInput()
{
    SharedState& s = Shared();
    if (Engine::Input::TouchCount() <= 0) {
        return false;
    }
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    switch (touch.phase) {
    case Engine::TouchPhase::Began:
        s.firstPressPos = ScreenPosition(touch.position);
        s.swipeStartTime = Engine::Time::GameTime();
        s.swipeEnded = false;
        return false;
    case Engine::TouchPhase::Ended:
        s.secondPressPos = ScreenPosition(touch.position);
        return true;
    default:
        // Once the swipe has been reported, further movement still returns true, but DetectSwipe
        // stops at `swipeEnded`.
        if (CurrentSettings().triggerSwipeAtMinLength) {
            s.secondPressPos = ScreenPosition(touch.position);
            return true;
        }
        return false;
    }
}

// Mouse button 0 when no finger is down, in the same way.
bool GetMouseInput()
{
    SharedState& s = Shared();
    if (Engine::Input::TouchCount() > 0) {
        return false;
    }
    if (Engine::Input::GetMouseButtonDown(0)) {
        s.firstPressPos = ScreenPosition(Engine::Input::MousePosition());
        s.swipeStartTime = Engine::Time::GameTime();
        s.swipeEnded = false;
        return false;
    }
    if (Engine::Input::GetMouseButtonUp(0)) {
        s.secondPressPos = ScreenPosition(Engine::Input::MousePosition());
        return true;
    }
    if (CurrentSettings().triggerSwipeAtMinLength) {
        if (Engine::Input::GetMouseButton(0)) {
            s.secondPressPos = ScreenPosition(Engine::Input::MousePosition());
        }
        // True even with the button up, so in this mode DetectSwipe keeps the last direction
        // between gestures; the next press returns false and resets it.
        return true;
    }
    return false;
}

} // namespace

void SwipeManager::Awake()
{
    SharedState& s = Shared();
    s.instance = Engine::Handle<SwipeManager>(this);
    // The engine reports no screen density, which counts as unknown.
    const float dpi = 0;
    s.dpcm = (dpi == 0 ? defaultDPI : dpi) / dpcmFactor;
}

void SwipeManager::Update()
{
    if (Shared().autoDetectSwipes) {
        DetectSwipe();
    }
}

SwipeManager::SwipeDetected::Connection
SwipeManager::AddSwipeDetected(std::function<void(Swipe, Engine::Vector2)> handler)
{
    // Stays on when the handler is later removed; ResetSharedState switches it off.
    Shared().autoDetectSwipes = true;
    return Shared().onSwipeDetected.Subscribe(std::move(handler));
}

void SwipeManager::DetectSwipe()
{
    SharedState& s = Shared();
    const bool touch = GetTouchInput();
    if (!(touch || GetMouseInput())) {
        s.swipeDirection = Swipe::None;
        return;
    }
    // A second call in the same frame ends here with the direction kept, so a caller can ask
    // IsSwipingDirection for several directions in turn while the handlers run once.
    if (s.swipeEnded) {
        return;
    }
    const Settings settings = CurrentSettings();
    const Engine::Vector2 currentSwipe = s.secondPressPos - s.firstPressPos;
    // Pixels to centimetres: with a dpcm of 40, a move of (30, 40) is 50 pixels long and counts as
    // 1.25.
    const float swipeCm = currentSwipe.Magnitude() / s.dpcm;
    if (swipeCm < settings.minSwipeLength) {
        // When triggering at the minimum length, the gesture may still grow, so the direction is
        // left alone.
        if (!settings.triggerSwipeAtMinLength) {
            s.swipeDirection = Swipe::None;
        }
        return;
    }
    s.swipeEndTime = Engine::Time::GameTime();
    s.swipeVelocity = currentSwipe * static_cast<float>(s.swipeEndTime - s.swipeStartTime);
    s.swipeDirection = GetSwipeDirByTouch(currentSwipe);
    // Set before the handlers run, so a handler that calls IsSwipingDirection does not report the
    // same swipe again.
    s.swipeEnded = true;
    s.onSwipeDetected.Invoke(s.swipeDirection, s.swipeVelocity);
}

bool SwipeManager::IsSwiping()
{
    return Shared().swipeDirection != Swipe::None;
}

bool SwipeManager::IsSwipingDirection(Swipe swipe)
{
    DetectSwipe();
    return Shared().swipeDirection == swipe;
}

bool SwipeManager::IsDirection(Engine::Vector2 direction, Engine::Vector2 cardinalDirection)
{
    // Used as a limit on the dot product, not as an angle: against a straight direction it is a
    // cosine, so a larger limit accepts a narrower range.
    const float angle = CurrentSettings().useEightDirections ? eightDirAngle : fourDirAngle;
    return Engine::Vector2::Dot(direction, cardinalDirection) > angle;
}

Swipe SwipeManager::GetSwipeDirByTouch(Engine::Vector2 swipeVector)
{
    const Engine::Vector2 direction = swipeVector.Normalized();
    for (const auto& [swipe, cardinal] : cardinalDirections) {
        if (IsDirection(direction, cardinal)) {
            return swipe;
        }
    }
    // DetectSwipe still marks such a gesture as ended and passes None to the handlers.
    return Swipe::None;
}

Swipe SwipeManager::SwipeDirection()
{
    return Shared().swipeDirection;
}

Engine::Vector2 SwipeManager::SwipeVelocity()
{
    return Shared().swipeVelocity;
}

float SwipeManager::Dpcm()
{
    return Shared().dpcm;
}

void SwipeManager::ResetSharedState()
{
    // Also drops the handlers and the manager's handle: the default settings apply until a manager
    // wakes again, and automatic detection waits for a new handler.
    Shared() = SharedState{};
}

} // namespace Kelvane::Scripts::Utilities
