#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <vector>

union SDL_Event;

namespace Engine {

class InputScript;

// The frame's touch, mouse and key state, read by game code in any phase after
// FramePhase::Input (normally in FramePhase::Update). Main thread only.
//
// Coordinates: logical screen pixels of the 1080 x 1920 portrait screen, origin at
// the top-left corner, x to the right and y DOWN (as SDL reports them). A camera's
// screen-to-world conversion takes these values as they are.
//
// Pointer model: the mouse's left button stands in for one finger, so on a
// desktop TouchCount() is 1 while it is held. Real touch events count as fingers
// too. Button 0 (GetMouseButton(0) and its Down/Up forms) follows the primary
// contact: the left mouse button, or the first finger that went down while no
// other contact was down; MousePosition() follows that contact while it is down
// and the hovering mouse otherwise. Buttons 1 (right) and 2 (middle) are the
// mouse's own.
//
// Frame step: events fed by ProcessEvent() and a playing InputScript are queued
// and applied, in arrival order, by the step that runs in FramePhase::Input
// (registered on first use of Input). That step first turns the previous frame's
// "down this frame" and "up this frame" flags over and drops the fingers that
// ended in it, so a flag is true in exactly one frame. The window layer pumps
// SDL events before FrameLoop::Step, or in FramePhase::Input with an order below
// Input::PhaseOrder.
class Input {
public:
    static constexpr int PhaseOrder = 0;
    static constexpr float LogicalWidth = 1080;
    static constexpr float LogicalHeight = 1920;

    // How the logical screen sits in the window: window coordinates (as SDL's mouse
    // events give them) map to logical ones as (p - viewportOrigin) / scale. The
    // default is the identity for a 1080 x 1920 window, which is also right when
    // the renderer's logical size already converts SDL's events.
    struct ScreenMapping {
        Vector2 windowSize{LogicalWidth, LogicalHeight};
        Vector2 viewportOrigin{0, 0};
        float scale = 1;
    };

    // Touches of this frame, fingers that ended in it included.
    static int TouchCount();
    static const std::vector<Touch>& Touches();
    // Throws ArgumentOutOfRangeException for an index outside [0, TouchCount()).
    static Touch GetTouch(int index);

    static Vector2 MousePosition();
    // Held now; went down this frame; went up this frame. Button 0 is the primary
    // contact, 1 the right and 2 the middle mouse button; others read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The phone's back button (Escape on a desktop) went down this frame.
    static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }

    // Queues one SDL event for the next Input step; events that are not input
    // are ignored.
    static void ProcessEvent(const SDL_Event& event);
    static void SetScreenMapping(const ScreenMapping& mapping);
    static ScreenMapping GetScreenMapping();
    // Window coordinates to logical screen pixels with the current mapping.
    static Vector2 WindowToLogical(Vector2 windowPoint);

    // Plays a script from the next Input step on (replacing one that plays).
    static void PlayScript(InputScript script);
    static void StopScript();
    // A script was started and still has entries to apply.
    static bool IsScriptPlaying();

    // Registers the frame step now (first use of Input does it too).
    static void Install();
    // No fingers, keys, queued events or script; default mapping (tests).
    static void ResetForTests();

    // Feeding without SDL (the scripted source and tests): contacts are keyed by
    // `finger`, a caller's number; positions are logical pixels.
    static void QueueFingerDown(int finger, Vector2 position);
    static void QueueFingerMove(int finger, Vector2 position);
    static void QueueFingerUp(int finger, Vector2 position);
    // A key press: down in the next Input step, up in the step after.
    static void QueueKeyPress(KeyCode key);
};

} // namespace Engine
