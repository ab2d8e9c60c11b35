#pragma once

#include "engine/render/Painter.h"
#include "engine/scene/CallbackList.h"

namespace Engine {

class Camera;
class SceneRenderer;

// Draws the UI in a scene renderer's frames, for as long as this object lives: the overlay canvases after every
// world camera, through the renderer's screen passes, and a canvas that draws through a camera right after that
// camera, through its camera passes. A headless frame left undrawn still has its
// layout refreshed, and every frame is drawn while a UI blur is on (it reads each frame).
class UIRenderPass {
public:
    explicit UIRenderPass(SceneRenderer& renderer);
    UIRenderPass(const UIRenderPass&) = delete;
    UIRenderPass& operator=(const UIRenderPass&) = delete;

private:
    CallbackList<Painter&>::Connection connection;
    CallbackList<Painter&, Camera&>::Connection cameraConnection;
    CallbackList<bool&>::Connection demand;
    CallbackList<>::Connection skipped;
};

} // namespace Engine
