/*
 * Turns pointer input into a click flag, a world position and a touch state, once per frame. The
 * order in Update matters: the position and the state both depend on the isClick that OnClick has
 * just settled. Entering OnTouch and returning to PreTouch go through a delayed write in
 * SetStateAfterWait, while leaving OnTouch takes effect in the same frame.
 */
#include "game/gameplay/input/PlayerInput.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <string>
#include <vector>

namespace GamePlay {

void PlayerInput::Update()
{
    OnBackAndroid();
    OnClick();
    OnMousePosition();
    ChangeInputState();
}

void PlayerInput::OnBackAndroid()
{
    if (Engine::Application::Platform() == Engine::RuntimePlatform::Android && Engine::Input::GetBackKeyDown()) {
        Engine::Application::Quit();
    }
}

void PlayerInput::OnClick()
{
    Engine::EventSystem* eventSystem = Engine::EventSystem::Current();
    if (eventSystem == nullptr) {
        return;
    }
    // Every touch of the frame (the mouse counts as the first finger) is tested where it is. The
    // event system's own test comes first: it tests the primary contact on an up-to-date layout.
    const std::vector<Engine::Touch>& touches = Engine::Input::Touches();
    bool overUserInterface = !touches.empty() && eventSystem->IsPointerOverGameObject();
    for (const Engine::Touch& touch : touches) {
        if (overUserInterface) {
            break;
        }
        overUserInterface = !Engine::EventSystem::RaycastAll(touch.position).empty();
    }
    if (overUserInterface || Engine::Input::TouchCount() > 1) {
        isClick = false;
        return;
    }
    // Release is tested before hold, so a pointer released and pressed again within one frame ends
    // up as a click.
    if (Engine::Input::GetMouseButtonUp(0)) {
        isClick = false;
    }
    if (Engine::Input::GetMouseButton(0)) {
        isClick = true;
    }
}

void PlayerInput::OnMousePosition()
{
    if (!isClick) {
        return;
    }
    if (Engine::Camera* camera = Engine::Camera::Main()) {
        Engine::Vector2 screen = Engine::Input::MousePosition();
        worldMousePos = camera->ScreenToWorldPoint(Engine::Vector3(screen.x, screen.y, 0));
    }
    // The unprojected point has a depth of its own, which is dropped to keep the position on the z
    // = 0 plane.
    worldMousePos.z = 0;
}

void PlayerInput::ChangeInputState()
{
    switch (currentInputState) {
    case GamePlay::InputState::PreTouch:
        OnPreTouch();
        break;
    case GamePlay::InputState::OnTouch:
        OnTouch();
        break;
    case GamePlay::InputState::LateTouch:
        OnEndTouch();
        break;
    default:
        throw Engine::ArgumentOutOfRangeException(
            "currentInputState", "Unknown input state " + std::to_string(static_cast<int>(currentInputState)));
    }
}

void PlayerInput::OnPreTouch()
{
    if (!isClick) {
        return;
    }
    // The state remains PreTouch until a wait ends, so at 60 frames per second about six waits
    // start before the first one writes OnTouch.
    SetStateAfterWait(GamePlay::InputState::OnTouch, Token()).Forget();
}

void PlayerInput::OnTouch()
{
    // Lifting the finger, adding a second one or touching the interface each clear isClick, so any
    // of them ends the drawing here.
    if (!isClick) {
        currentInputState = GamePlay::InputState::LateTouch;
    }
}

void PlayerInput::OnEndTouch()
{
    SetStateAfterWait(GamePlay::InputState::PreTouch, Token()).Forget();
}

Engine::Task<void> PlayerInput::SetStateAfterWait(GamePlay::InputState state, Engine::LifetimeToken owner)
{
    co_await Engine::Delay(TouchWaitSeconds);
    currentInputState = state;
}

} // namespace GamePlay
