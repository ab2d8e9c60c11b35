/*
 * Binds the services of the level scene on top of those of the base installer, while the game
 * state, the player's record and the tables come from the project container. The line's template
 * is loaded during the install, so a missing one stops the scene's set-up at once.
 */
#include "app/LevelRunSceneInstaller.h"

#include "app/LevelRunSceneManager.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneContext.h"
#include "game/gameplay/drawer/DrawerController.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/drawer/WacomDrawing.h"
#include "game/gameplay/input/PlayerInput.h"
#include "game/gameplay/level/LevelSystem.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/gameplay/update/UpdateManager.h"

#include <string>

namespace Lanternfall::App {

namespace {

// Uses the current asset system because this installer is registered by name and is given no
// assets, unlike GameServicesInstaller. It blocks until the template is in and never returns null:
// a failed load throws with the key and the reason.
std::shared_ptr<const Engine::ObjectTemplate> RequireTemplate(const std::string& key)
{
    Engine::AssetSystem* assets = Engine::AssetSystem::Current();
    if (assets == nullptr) {
        throw Engine::InvalidOperationException("LevelRunSceneInstaller: no asset system for the template '" + key +
                                                "'");
    }
    auto handle = assets->LoadAssetAsync<Engine::ObjectTemplate>(key);
    if (auto loaded = handle.WaitForCompletion()) {
        return loaded;
    }
    throw Engine::InvalidOperationException("LevelRunSceneInstaller: the template '" + key +
                                            "' did not load: " + handle.ExceptionMessage());
}

} // namespace

void LevelRunSceneInstaller::InstallBindings()
{
    BaseSceneInstaller::InstallBindings();
    Container.Bind<GamePlay::UpdateManager>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    // Bound under the interface alone, so services must ask for IInputProcess; PlayerInput itself
    // does not resolve.
    Container.Bind<GamePlay::IInputProcess>()
        .To<GamePlay::PlayerInput>()
        .FromNewComponentOnNewGameObject()
        .AsSingle()
        .NonLazy();
    Container.Bind<GamePlay::Drawer::LineDrawer>()
        .FromComponentInNewPrefab(RequireTemplate("line"))
        .AsSingle()
        .NonLazy();
    // A factory and not a single object, so the code that draws can have a new WacomDrawing made
    // whenever it needs one.
    Container.BindFactory<GamePlay::Drawer::WacomDrawing, GamePlay::Drawer::WacomDrawing::Factory>();
    Container.Bind<GamePlay::Drawer::DrawerController>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    Container.BindInterfacesAndSelfTo<Tutorial::TutorialSystem>().AsSingle();
    Container.BindInterfacesAndSelfTo<Systems::LevelSystem>().AsSingle();
    Container.BindInterfacesAndSelfTo<LevelRunSceneManager>().AsSingle();
}

void LevelRunSceneInstaller::Register()
{
    Engine::SceneContext::RegisterInstaller<LevelRunSceneInstaller>(Name);
}

} // namespace Lanternfall::App
