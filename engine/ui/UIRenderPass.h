#pragma once

#include "engine/render/Painter.h"
#include "engine/scene/CallbackList.h"

namespace Engine {

class SceneRenderer;

// Draws the UI in a scene renderer's frames: after every world camera, through the renderer's
// screen passes, for as long as this object lives. A headless frame left undrawn still has its
// layout refreshed, and every frame is drawn while a UI blur is on (it reads each frame).
class UIRenderPass {
public:
    explicit UIRenderPass(SceneRenderer& renderer);
    UIRenderPass(const UIRenderPass&) = delete;
    UIRenderPass& operator=(const UIRenderPass&) = delete;

private:
    CallbackList<Painter&>::Connection connection;
    CallbackList<bool&>::Connection demand;
    CallbackList<>::Connection skipped;
};

} // namespace Engine
