#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/di/Inject.h"
#include "engine/scene/Component.h"
#include "game/gameplay/input/IInputProcess.h"
#include "game/gameplay/input/InputState.h"

namespace GamePlay {

// The game scene's touch reader. Every rendered frame, in this order:
//   1. on Android, the back key quits the application at once (no confirmation);
//   2. IsClick: unchanged while the scene has no current UI event system; false when any touch lies
//      over the user interface or more than one finger is down; otherwise false when the primary
//      pointer was released this frame, then true while it is held;
//   3. while IsClick, the pointer's world position through the main camera, with z = 0 (without a
//      camera x and y keep their last values);
//   4. the touch machine: in PreTouch with IsClick, start a 0.1 s wait that then sets OnTouch; in
//      OnTouch without IsClick, LateTouch at once; in LateTouch, start a 0.1 s wait that then sets
//      PreTouch.
// The waits (game time, resumed on the frame loop) are independent and never cancelled while the
// component lives: every qualifying frame starts one more, and each writes its state when it ends,
// whatever the state is by then. They end with the component.
class PlayerInput : public Engine::Component, public IInputProcess {
public:
    using Interfaces = Engine::Interfaces<IInputProcess>;

    static constexpr double TouchWaitSeconds = 0.1;

    PlayerInput() = default;
    PlayerInput(const PlayerInput& other) : Engine::Component(other) {}

    GamePlay::InputState InputState() const override { return currentInputState; }
    Engine::Vector3 WorldMousePosition() const override { return worldMousePos; }
    bool IsClick() const override { return isClick; }

    void Update() override;

private:
    void OnBackAndroid();
    void OnClick();
    void OnMousePosition();
    void ChangeInputState();
    void OnPreTouch();
    void OnTouch();
    void OnEndTouch();
    Engine::Task<void> SetStateAfterWait(GamePlay::InputState state, Engine::LifetimeToken owner);

    bool isClick = false;
    Engine::Vector3 worldMousePos;
    GamePlay::InputState currentInputState = GamePlay::InputState::PreTouch;
};

} // namespace GamePlay
