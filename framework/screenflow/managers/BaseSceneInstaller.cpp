/*
 * Connects a scene to the project-wide screen manager while the scene is being installed. The
 * constructor settles which canvas to use, and InstallBindings later turns that canvas into three
 * root transforms and passes them, with the scene's container, to the manager. A missing canvas
 * therefore shows up only in InstallBindings, as an exception.
 */
#include "framework/screenflow/managers/BaseSceneInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/ui/RectTransform.h"
#include "framework/screenflow/managers/IScreenManager.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

namespace {

RootUICanvas* FindCanvasOfSceneBeingBuilt()
{
    Engine::Scene* scene = Engine::SceneContext::SceneBeingBuilt();
    if (scene == nullptr) {
        return nullptr;
    }
    // The first root in the scene's order that has a canvas wins: with canvases under the second
    // and third roots, the second root's is taken.
    for (Engine::GameObject* root : scene->GetRootGameObjects()) {
        if (auto* canvas = root->GetComponentInChildren<RootUICanvas>(true)) {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace

// Outside a scene build the search gives null, and InstallBindings then throws.
BaseSceneInstaller::BaseSceneInstaller() : rootUICanvas(FindCanvasOfSceneBeingBuilt()) {}

BaseSceneInstaller::BaseSceneInstaller(Engine::DiContainer& container, RootUICanvas* canvas)
    : Installer(container), rootUICanvas(canvas)
{
}

void BaseSceneInstaller::InstallBindings()
{
    // A derived installer can use screenManager only after this line has run; until then it is
    // null.
    screenManager = Container.Resolve<IScreenManager>();
    RootUICanvas* canvas = rootUICanvas.Get();
    if (canvas == nullptr) {
        throw Engine::InvalidOperationException("A scene installer needs a RootUICanvas in its scene (the template "
                                                "\"RootUICanvas\" is one)");
    }
    // The scene's objects have not woken yet: a root the canvas does not name is its child of the root's name.
    auto root = [canvas](Engine::RectTransform* named, const char* child) -> Engine::Transform* {
        if (named != nullptr) {
            return named;
        }
        if (Engine::Transform* found = canvas->transform().Find(child)) {
            return found;
        }
        Engine::Log::Warning("The RootUICanvas \"" + canvas->Name() + "\" has no \"" + child +
                             "\"; the canvas itself stands in (give it the children ShowRoot, ClosedRoot and "
                             "OverlayRoot, as the template \"RootUICanvas\" has)");
        return &canvas->transform();
    };
    // Each root falls back on its own: a canvas lacking only ClosedRoot keeps its real show and
    // overlay roots, while hidden views go directly under the canvas.
    screenManager->SetCurrentRootScreen(root(canvas->ShowRoot(), "ShowRoot"));
    screenManager->SetCurrentHiddenRoot(root(canvas->ClosedRoot(), "ClosedRoot"));
    screenManager->SetCurrentOverlayRoot(root(canvas->OverlayRoot(), "OverlayRoot"));
    screenManager->SetInstantiator(Container.Resolve<Engine::DiContainer>());
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
