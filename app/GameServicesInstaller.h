#pragma once

#include "engine/assets/AssetSystem.h"
#include "engine/di/Installer.h"

namespace Lanternfall::App {

// The project-wide services the level run needs, until the game's own project installer exists: the framework
// root (KelvaneInstaller, with the screen flow), the game's signals, the game-design tables (bound by the framework's
// blueprint services and filled from the built-in resources by LoadTables), the player's record from the local data
// store, the game state, the atlases, the coin service, the application and audio managers, and the publishing root
// with the analytics vocabulary over the local stand-ins of the phone's SDKs (no advert is ever requested). Templates
// come from `assets`.
class GameServicesInstaller : public Engine::Installer {
public:
    explicit GameServicesInstaller(Engine::AssetSystem& assets) : assets(assets) {}

    void InstallBindings() override;

    // Fills the game-design tables the framework bound from the built-in resources (until the loading sequence
    // exists). Run it once the container has started, before the tables are read.
    static void LoadTables(Engine::DiContainer& container);

    // The component types of everything the level run builds from templates and scenes. Once, before anything
    // is read.
    static void RegisterComponentTypes();

private:
    Engine::AssetSystem& assets;
};

} // namespace Lanternfall::App
