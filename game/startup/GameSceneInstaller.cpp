/*
 * Fills the scene's container on top of what the base installer binds. Objects marked NonLazy are
 * made with the scene even if nothing asks for them, which suits the ones that work by themselves,
 * such as the frame dispatcher and the input reader.
 */
#include "game/startup/GameSceneInstaller.h"

#include "engine/scene/SceneContext.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "game/gameplay/drawer/DrawerController.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/drawer/WacomDrawing.h"
#include "game/gameplay/input/PlayerInput.h"
#include "game/gameplay/level/LevelSystem.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/gameplay/update/UpdateManager.h"
#include "game/startup/GameSceneManager.h"
#include "game/startup/InstallerTemplates.h"
#include "game/ui/gamescreen/GameScreenPresenter.h"
#include "game/ui/loading/LoadingScreenPresenter.h"

namespace Installers {

void GameSceneInstaller::InstallBindings()
{
    using Kelvane::Scripts::Utilities::Extension::InjectionUtils;
    BaseSceneInstaller::InstallBindings();
    Container.Bind<GamePlay::UpdateManager>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    InjectionUtils::InitScreenManually<UI::Screen::LoadingScreenPresenter>(Container);
    InjectionUtils::InitScreenManually<UI::Screen::GameScreenPresenter>(Container);
    // Bound by its interfaces as well as its own type, so that the container can find and run its
    // Initialize and Dispose.
    Container.BindInterfacesAndSelfTo<Managers::GameSceneManager>().AsSingle();
    Container.BindInterfacesAndSelfTo<Systems::LevelSystem>().AsSingle().NonLazy();
    // Only the interface is bound: code that needs touches asks for IInputProcess, and PlayerInput
    // itself cannot be injected.
    Container.Bind<GamePlay::IInputProcess>()
        .To<GamePlay::PlayerInput>()
        .FromNewComponentOnNewGameObject()
        .AsSingle()
        .NonLazy();
    // The line comes from the template this installer lists as "line", so the scene's entry must
    // use that key.
    Container.Bind<GamePlay::Drawer::LineDrawer>()
        .FromComponentInNewPrefab(RequireTemplate(Name, "line"))
        .AsSingle()
        .NonLazy();
    Container.Bind<GamePlay::Drawer::DrawerController>()
        .FromNewComponentOnNewGameObject()
        .WithGameObjectName("Drawer Controller")
        .AsSingle()
        .NonLazy();
    Container.BindFactory<GamePlay::Drawer::WacomDrawing, GamePlay::Drawer::WacomDrawing::Factory>();
    Container.BindInterfacesAndSelfTo<Tutorial::TutorialSystem>().AsSingle();
}

} // namespace Installers
