#include "engine/ui/UIRenderPass.h"

#include "engine/render/SceneRenderer.h"
#include "engine/ui/UISystem.h"

namespace Engine {

UIRenderPass::UIRenderPass(SceneRenderer& renderer)
    : connection(renderer.ScreenPasses().Subscribe([](Painter& painter) { UISystem::Draw(painter); }))
{
}

} // namespace Engine
