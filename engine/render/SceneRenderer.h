#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/scene/CallbackList.h"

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

    // Drawing after every camera, in screen space (logical pixels, top-left origin).
    CallbackList<Painter&>& ScreenPasses() { return screenPasses; }

    // What the last frame drew.
    int CamerasDrawnLastFrame() const { return camerasDrawn; }
    int RenderersDrawnLastFrame() const { return renderersDrawn; }
    int LightPassesLastFrame() const { return lightPasses; }

private:
    void DrawCamera(Camera& camera, bool clear);

    RenderDevice& device;
    CallbackList<Painter&> screenPasses;
    FrameLoop::Registration renderRegistration;
    FrameLoop::Registration presentRegistration;
    int camerasDrawn = 0;
    int renderersDrawn = 0;
    int lightPasses = 0;
};

} // namespace Engine
