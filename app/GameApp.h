#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/timeline/TimelineAsset.h"

#include <map>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

namespace Lanternfall::App {

// The executable's game: the engine's, the framework's and the game's component types and the scene installers,
// the physics settings of the catalog, the catalog's timeline and skeleton resolvers, the project container of the
// game's project installer (CasualProjectInstaller) over the given preference store, and the first scene
// ("LoadingScene"), whose start-up sequence takes the game on from there. The tests build the same. Main thread
// only.
class GameApp {
public:
    // The component types, the physics settings and the resolvers; the assets and the store must outlive this.
    GameApp(Engine::AssetSystem& assets, Engine::PreferenceStore& preferences);
    // Stop, then clears the resolvers.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    static constexpr int LoadSeconds = 30;
    GameApp& operator=(const GameApp&) = delete;

    // Builds and starts the project container and loads the loading scene, running frames until it has loaded (the
    // start-up sequence then runs on the frame loop). InvalidOperationException when the scene does not load
    // within LoadSeconds.
    void Start();

    // Disposes the project container (and with it the scene's services), before the scenes' objects go.
    void Stop();

    const std::shared_ptr<Engine::DiContainer>& Project() const { return project; }
    // The container of the loaded scene named `sceneName`; null when that scene is not loaded.
    static std::shared_ptr<Engine::DiContainer> Scene(const std::string& sceneName);

    // Every component type templates, scenes and views may name (engine, framework, game), and the scene
    // installers. Once per process.
    static void RegisterComponentTypes();
    // The layer names and collision matrix ("CollisionMatrix"), and no gravity: the game is seen from above.
    static void LoadPhysicsSettings(Engine::AssetSystem& assets);

private:
    static constexpr std::string_view SkeletonPrefix = "anim/";

    struct PendingSkeleton {
        std::string id;
        std::string text;
        std::string path;
    };
    // Reads the skeletons whose atlases were asked for ahead.
    void ReadSkeletons();

    Engine::AssetSystem& assets;
    std::vector<PendingSkeleton> pendingSkeletons;
    std::vector<Engine::AssetHandle<Engine::SpriteAtlas>> atlasesAhead;
    std::map<std::string, std::shared_ptr<Engine::TimelineAsset>> timelines;
    std::map<std::string, std::shared_ptr<Engine::SkeletonData>> skeletons;
    Engine::PreferenceStore& preferences;
    std::shared_ptr<Engine::DiContainer> project;
};

} // namespace Lanternfall::App
