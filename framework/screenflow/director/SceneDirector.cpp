#include "framework/screenflow/director/SceneDirector.h"

#include "engine/assets/AssetSystem.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"

namespace Kelvane::Scripts::ScreenFlow::Managers {

namespace {

// The engine's release of assets that nothing references; it runs on without being awaited.
Engine::Task<void> ReleaseUnreferencedAssets()
{
    if (Engine::AssetSystem* system = Engine::AssetSystem::Current()) {
        return system->UnloadUnusedAssets();
    }
    return Engine::CompletedTask();
}

// A scene that does not load (its file or one it names is missing or damaged) leaves the game nothing to go on
// with: said once, and the game ends with a failure instead of waiting behind the loading screen.
Engine::Task<void> AwaitScene(Engine::AssetHandle<Engine::SceneInstance> scene)
{
    const std::string name = scene.Key();
    try {
        co_await scene;
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error("[SceneDirector] The scene '" + name + "' did not load (" + e.what() +
                           "); the game cannot go on and stops");
        Engine::Application::RequestQuitWithFailure();
        throw;
    }
}

} // namespace

SceneDirector::SceneDirector(std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<Assets::IGameAssets> gameAssets)
    : GameAssets(std::move(gameAssets)), signalBus(std::move(bus))
{
}

SceneDirector::~SceneDirector() = default;

Engine::Task<void> SceneDirector::LoadSingleSceneAsync(std::string sceneName)
{
    co_await Engine::BindLifetime(lifetime.Token());
    signalBus->Fire<Signals::StartLoadingNewSceneSignal>();
    const std::string lastScene = CurrentSceneName;
    CurrentSceneName = sceneName;
    co_await AwaitScene(GameAssets->LoadSceneAsync(sceneName, Engine::LoadSceneMode::Single, true));
    ReleaseUnreferencedAssets().Forget();
    GameAssets->UnloadUnusedAssets(lastScene);
}

Engine::Task<void> SceneDirector::LoadMultipleSceneAsync(std::string activesScene, std::vector<std::string> sceneNames)
{
    co_await Engine::BindLifetime(lifetime.Token());
    signalBus->Fire<Signals::StartLoadingNewSceneSignal>();
    const std::string lastScene = CurrentSceneName;
    CurrentSceneName = activesScene;
    // Scene loads complete in any order, and a single load replaces every scene loaded before it: the first
    // scene is in before the others are added to it.
    Engine::Task<void> first;
    if (!sceneNames.empty()) {
        first = AwaitScene(GameAssets->LoadSceneAsync(sceneNames.front(), Engine::LoadSceneMode::Single, true));
    }
    std::vector<Engine::Task<void>> tasks;
    tasks.push_back(ReleaseUnreferencedAssets());
    GameAssets->UnloadUnusedAssets(lastScene);
    if (first.IsValid()) {
        co_await first;
    }
    for (size_t i = 1; i < sceneNames.size(); ++i) {
        tasks.push_back(AwaitScene(GameAssets->LoadSceneAsync(sceneNames[i], Engine::LoadSceneMode::Additive, true)));
    }
    co_await Engine::WhenAll(std::move(tasks));
    if (Engine::Scene* scene = Engine::SceneManager::GetSceneByName(activesScene)) {
        Engine::SceneManager::SetActiveScene(*scene);
    }
}

Engine::Task<void> SceneDirector::UnloadSceneAsync(std::string sceneName)
{
    co_await Engine::BindLifetime(lifetime.Token());
    Engine::AssetHandle<Engine::SceneInstance> unload = GameAssets->UnloadSceneAsync(sceneName);
    if (unload.IsValid()) {
        co_await unload;
    }
    GameAssets->UnloadUnusedAssets(sceneName);
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
