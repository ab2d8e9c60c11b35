#pragma once

#include "engine/di/Installer.h"
#include "engine/scene/Handle.h"
#include "framework/screenflow/managers/RootUICanvas.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::Managers {

class IScreenManager;

// The base of every scene installer. Its InstallBindings, which a scene installer calls first, points the
// screen manager at the scene: its show, closed and overlay roots (those the scene's RootUICanvas names, else its
// children ShowRoot, ClosedRoot and OverlayRoot, else the canvas itself, with a warning) and its container, which
// builds the scene's presenters.
//
//     class HomeSceneInstaller : public BaseSceneInstaller {
//     public:
//         void InstallBindings() override
//         {
//             BaseSceneInstaller::InstallBindings();
//             Utilities::Extension::InjectionUtils::InitScreenManually<HomeScreenPresenter>(Container);
//         }
//     };
//     Engine::SceneContext::RegisterInstaller<HomeSceneInstaller>("HomeSceneInstaller");
//
// Made by the scene load, it takes the first RootUICanvas of the scene being built; made elsewhere, it is given
// its canvas.
class BaseSceneInstaller : public Engine::Installer {
public:
    void InstallBindings() override;

protected:
    BaseSceneInstaller();
    BaseSceneInstaller(Engine::DiContainer& container, RootUICanvas* canvas);

    Engine::Handle<RootUICanvas> rootUICanvas;
    std::shared_ptr<IScreenManager> screenManager;
};

} // namespace Kelvane::Scripts::ScreenFlow::Managers
