/*
 * Gives each scene an entry point over the inherited asynchronous single-scene load. The load's
 * result is dropped with Forget, so callers cannot wait for the switch to finish.
 */
#include "game/model/managers/CasualSceneDirector.h"

#include "game/model/managers/SceneName.h"

namespace Managers {

CasualSceneDirector::CasualSceneDirector(std::shared_ptr<Engine::SignalBus> signalBus,
                                         std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets)
    : SceneDirector(std::move(signalBus), std::move(gameAssets))
{
    // An inherited member cannot go in the initializer list, so it is set here.
    CurrentSceneName = SceneName::LoadingScene;
}

void CasualSceneDirector::LoadLoadingScene()
{
    LoadSingleSceneAsync(SceneName::LoadingScene).Forget();
}

void CasualSceneDirector::LoadHomeScene()
{
    LoadSingleSceneAsync(SceneName::HomeScene).Forget();
}

void CasualSceneDirector::LoadLevelScene()
{
    LoadSingleSceneAsync(SceneName::LevelScene).Forget();
}

void CasualSceneDirector::LoadGameScene()
{
    LoadSingleSceneAsync(SceneName::GameScene).Forget();
}

} // namespace Managers
