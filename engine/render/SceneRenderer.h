#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/scene/CallbackList.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Camera;
class Painter;
class RenderDevice;

// Draws the loaded scenes' cameras onto a device, once a frame.
//
// Constructed with `hookFrameLoop`, it draws in FramePhase::Render (order 0) and presents the
// frame at the end of FramePhase::EndOfFrame (order PresentOrder), after the end-of-frame
// awaiters, so that a capture taken at the end of the frame sees the finished picture.
// RenderFrame() draws at once (tests, screenshots).
//
// Headless, the frame loop's frames are drawn only when something reads them, since drawing in
// software is most of a frame's cost. A frame is drawn in its Render phase when DrawNextFrame()
// asked for it or a DrawDemands() callback sets its flag (the UI blur reads every frame it is on);
// any other frame is left undrawn: FrameSkipped() runs in its place, for what drawing does beside
// the pixels (the UI's layout), and the device draws the frame when it is first read (a test's
// pixel read, a screenshot). Nothing else of the frame changes, so the game runs the same either
// way. A window draws every frame.
//
// A frame: the device's frame begins; base cameras draw in depth order, each followed by the
// overlays of its stack; then stack-less overlay cameras; then the screen passes (the UI) in
// subscription order, with the painter in screen space.
class SceneRenderer {
public:
    static constexpr int PresentOrder = 1000;

    explicit SceneRenderer(RenderDevice& device, bool hookFrameLoop = true);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    RenderDevice& Device() { return device; }

    void RenderFrame();
    void Present();

    // Headless: draw the next frame of the frame loop in its Render phase (a screenshot of it).
    void DrawNextFrame() { drawNextFrame = true; }
    // Asked before each headless frame of the frame loop; a callback sets the flag to have it drawn.
    CallbackList<bool&>& DrawDemands() { return drawDemands; }
    // Runs in the Render phase of a frame left undrawn.
    CallbackList<>& FrameSkipped() { return frameSkipped; }
    // Frames of the frame loop left undrawn so far (diagnostics and tests).
    int64_t FramesLeftUndrawn() const { return framesLeftUndrawn; }

    // Drawing after every camera, in screen space (logical pixels, top-left origin).
    CallbackList<Painter&>& ScreenPasses() { return screenPasses; }
    // Run right after each camera has drawn (a base camera's stack after it), with the painter in screen space:
    // what draws through that camera (a UI canvas on it).
    CallbackList<Painter&, Camera&>& CameraPasses() { return cameraPasses; }

    // What the last frame drew.
    int CamerasDrawnLastFrame() const { return camerasDrawn; }
    int RenderersDrawnLastFrame() const { return renderersDrawn; }
    int LightPassesLastFrame() const { return lightPasses; }

private:
    void DrawCamera(Camera& camera, bool clear);
    void RunCameraPasses(Camera& camera);
    // The Render phase of the frame loop: draw, or leave the frame undrawn (see above).
    void RenderPhase();

    RenderDevice& device;
    CallbackList<Painter&> screenPasses;
    CallbackList<Painter&, Camera&> cameraPasses;
    CallbackList<bool&> drawDemands;
    CallbackList<> frameSkipped;
    bool drawNextFrame = false;
    int64_t framesLeftUndrawn = 0;
    // The device's undrawn frame reaches the renderer through this, so a renderer gone first draws nothing.
    std::shared_ptr<SceneRenderer*> self;
    FrameLoop::Registration renderRegistration;
    FrameLoop::Registration presentRegistration;
    int camerasDrawn = 0;
    int renderersDrawn = 0;
    int lightPasses = 0;
};

} // namespace Engine
