/*
 * Hooks the UI into a renderer through four subscriptions held as members. The callbacks capture
 * nothing and reach only static functions, so they do not depend on this object's address.
 */
#include "engine/ui/UIRenderPass.h"

#include "engine/render/SceneRenderer.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UISystem.h"

namespace Engine {

// The demand callback can raise the flag but not lower it, so another subscriber's request for a
// frame survives.
UIRenderPass::UIRenderPass(SceneRenderer& renderer)
    : connection(renderer.ScreenPasses().Subscribe([](Painter& painter) { UISystem::Draw(painter); })),
      cameraConnection(renderer.CameraPasses().Subscribe(
          [](Painter& painter, Camera& camera) { UISystem::DrawThroughCamera(painter, camera); })),
      demand(renderer.DrawDemands().Subscribe([](bool& wanted) { wanted = wanted || UIBlur::EnabledCount() > 0; })),
      skipped(renderer.FrameSkipped().Subscribe([] { UISystem::RefreshLayout(); }))
{
}

} // namespace Engine
