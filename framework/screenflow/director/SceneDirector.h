#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "framework/core/assets/IGameAssets.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvane::Scripts::ScreenFlow::Managers {

// Switches the application from scene to scene through the asset cache. Each switch fires
// StartLoadingNewSceneSignal, makes the target the current scene (CurrentSceneName) before anything loads, so
// that presenters and assets from then on belong to the new scene, and, once the new scene is in, releases what
// the cache filed under the scene that was left. A load that fails ends the task with its exception, after the
// name has changed; the old scene's assets then stay. Main thread only.
class SceneDirector {
public:
    using Inject = Engine::Inject<Engine::SignalBus, Assets::IGameAssets>;

    SceneDirector(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Assets::IGameAssets> gameAssets);
    virtual ~SceneDirector();
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    // The scene the application is in or switching to, for the whole application; empty until something sets
    // it (the game's director starts it at "LoadingScene").
    static inline std::string CurrentSceneName;

    // Replaces every loaded scene with `sceneName`.
    Engine::Task<void> LoadSingleSceneAsync(std::string sceneName);
    // Loads the scenes, the first alone and then the others added to it, and makes `activesScene` the active
    // scene. The old scene's assets are released at once, while the loads run.
    Engine::Task<void> LoadMultipleSceneAsync(std::string activesScene, std::vector<std::string> sceneNames);
    // Unloads a scene loaded through the asset cache and releases what was filed under it.
    Engine::Task<void> UnloadSceneAsync(std::string sceneName);

protected:
    std::shared_ptr<Assets::IGameAssets> GameAssets;

private:
    std::shared_ptr<Engine::SignalBus> signalBus;
    // Ends the director's running switches with it.
    Engine::Lifetime lifetime;
};

} // namespace Kelvane::Scripts::ScreenFlow::Managers
