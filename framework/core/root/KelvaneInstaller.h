#pragma once

#include "engine/di/Installer.h"

#include <span>

namespace Kelvane::Scripts {

// The framework's dependency-injection root, run by the game's project installer while it builds the
// project-wide container. It declares the framework's shared services in a fixed order:
//   1 the signal bus (its own installer)
//   2 IGameAssets -> GameAssets, cached
//   3 ObjectPoolManager, cached, made at start
//   4 ILogService -> LogService, single, made at start (it writes "--Init Log service!--" once)
//   5 HandleLocalDataServices, cached, made at start
//   6 KelvaneLocalData, cached, taken from HandleLocalDataServices::Load
//   7 PlayerState, cached
//   8 Fps, a new component on a new object, cached, made at start
// and then runs the framework's sub-installers in the order of SubInstallers().
//
// The local data store needs an Engine::PreferenceStore: when the container has none bound yet, the SQLite store
// in the data folder (Paths::PreferencesFilePath) is bound, one instance; a store in memory when the data
// folder cannot be used.
class KelvaneInstaller : public Engine::Installer {
public:
    void InstallBindings() override;

    // One sub-installer run: its name, and what runs it (null while that part of the framework is not built).
    struct SubInstallerRun {
        const char* name;
        void (*install)(Engine::DiContainer& container);
    };
    // The sub-installer runs, in order: BlueprintServicesInstaller, NetworkServicesInstaller, ScreenFlowInstaller,
    // ServicesLoginInstaller, ApplicationServiceInstaller, GameQueueActionInstaller.
    static std::span<const SubInstallerRun> SubInstallers();
};

} // namespace Kelvane::Scripts
