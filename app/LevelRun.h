#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/assets/AssetSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/timeline/TimelineAsset.h"

#include <map>
#include <string>
#include <string_view>

#include <memory>

namespace Lanternfall::App {

// The executable's game, until the game's own scene flow exists: the engine's and the game's component types,
// the physics settings of the catalog, the catalog's timeline and skeleton resolvers, a project container of the
// framework root and the game's services (GameServicesInstaller) over the given preference store, and the level
// run's game scene ("LevelRunScene"), which plays the shipped classic levels one after another. The tests build
// the same. Main thread only.
class LevelRun {
public:
    // The component types, the physics settings and the resolvers; the assets and the store must outlive this.
    LevelRun(Engine::AssetSystem& assets, Engine::PreferenceStore& preferences);
    // Stop, then clears the resolvers.
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    static constexpr int LoadSeconds = 30;
    LevelRun& operator=(const LevelRun&) = delete;

    // Builds the project container and loads the game scene, running frames until it has loaded (the first level
    // is then built). InvalidOperationException when the scene does not load within LoadSeconds.
    void Start();

    // Disposes the project container (and with it the scene's services), before the scenes' objects go.
    void Stop();

    const std::shared_ptr<Engine::DiContainer>& Project() const { return project; }
    // The game scene's container; null before Start.
    std::shared_ptr<Engine::DiContainer> Scene() const;

    // Every component type templates, scenes and views may name (engine, framework, game). Once per process.
    static void RegisterComponentTypes();
    // The layer names and collision matrix ("CollisionMatrix"), and no gravity: the game is seen from above.
    static void LoadPhysicsSettings(Engine::AssetSystem& assets);

private:
    static constexpr std::string_view SkeletonPrefix = "anim/";

    Engine::AssetSystem& assets;
    std::map<std::string, std::shared_ptr<Engine::TimelineAsset>> timelines;
    std::map<std::string, std::shared_ptr<Engine::SkeletonData>> skeletons;
    Engine::PreferenceStore& preferences;
    std::shared_ptr<Engine::DiContainer> project;
};

} // namespace Lanternfall::App
