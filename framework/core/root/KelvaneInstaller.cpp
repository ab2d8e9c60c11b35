/*
 * Sets up the framework's root bindings in one container. InstallBindings installs the signal bus,
 * binds the shared services (assets, object pools, logging, preferences, local data, player
 * state), then walks a constant table of sub-installers that add their own bindings to the same
 * container. SubInstallers exposes that table, so callers can see the names and the order without
 * running anything.
 */
#include "framework/core/root/KelvaneInstaller.h"

#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneContext.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "framework/blueprint/flow/BlueprintServicesInstaller.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/extras/Fps.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "framework/core/root/ApplicationServiceInstaller.h"
#include "framework/core/root/LogService.h"
#include "framework/core/root/PlayerState.h"
#include "framework/network/NetworkServicesInstaller.h"
#include "framework/network/login/ServicesLoginInstaller.h"
#include "framework/screenflow/managers/ScreenFlowInstaller.h"
#include "framework/screenflow/queueaction/GameQueueActionInstaller.h"

#include <array>

namespace Kelvane::Scripts {

namespace {

// Turns an installer type into a plain function, so that different installer types fit in one
// array of names and function pointers.
template <class TInstaller> void Run(Engine::DiContainer& container)
{
    container.Install<TInstaller>();
}

// The framework's sub-installers, in the order they run.
constexpr std::array<KelvaneInstaller::SubInstallerRun, 6> subInstallers{{
    {"BlueprintServicesInstaller", &Run<BlueprintFlow::BlueprintServicesInstaller>},
    {"NetworkServicesInstaller", &Run<Network::NetworkServicesInstaller>},
    {"ScreenFlowInstaller", &Run<ScreenFlow::Managers::ScreenFlowInstaller>},
    {"ServicesLoginInstaller", &Run<Network::Login::ServicesLoginInstaller>},
    {"ApplicationServiceInstaller", &Run<ApplicationServiceInstaller>},
    {"GameQueueActionInstaller", &Run<ScreenFlow::QueueAction::GameQueueActionInstaller>},
}};

} // namespace

// The span views an array with static storage, so it stays valid for the whole run of the program.
std::span<const KelvaneInstaller::SubInstallerRun> KelvaneInstaller::SubInstallers()
{
    return subInstallers;
}

void KelvaneInstaller::InstallBindings()
{
    // Comes first because sub-installers run below declare signals, as ApplicationServiceInstaller
    // does.
    Engine::SignalBusInstaller::Install(Container);
    Container.Bind<Assets::IGameAssets>().To<Assets::GameAssets>().AsCached();
    Container.Bind<Utilities::ObjectPool::ObjectPoolManager>().AsCached().NonLazy();
    Container.Bind<ILogService>().To<LogService>().AsSingle().NonLazy();
    // A preference store bound before this point is kept, which lets a project supply its own.
    if (!Container.HasBinding<Engine::PreferenceStore>()) {
        // The lambda runs when the store is resolved, not here, so the data folder is checked at
        // that time.
        Container.Bind<Engine::PreferenceStore>()
            .FromMethod([](Engine::DiContainer&) -> std::shared_ptr<Engine::PreferenceStore> {
                // An unusable data folder has been reported once already: the records live in memory.
                if (!Engine::Paths::DataFolderUsable()) {
                    // Preferences kept here last only until the process ends.
                    return std::make_shared<Engine::MemoryPreferenceStore>();
                }
                return std::make_shared<Engine::SqlitePreferenceStore>(Engine::Paths::PreferencesFilePath());
            })
            .AsSingle();
    }
    Container.Bind<LocalData::HandleLocalDataServices>().AsCached().NonLazy();
    // The record comes from calling Load on the resolved local data service; AsCached keeps the
    // result, so later requests share it instead of loading again.
    Container.Bind<LocalData::KelvaneLocalData>()
        .FromResolveGetter<LocalData::HandleLocalDataServices>(
            [](LocalData::HandleLocalDataServices& store) { return store.Load<LocalData::KelvaneLocalData>(); })
        .AsCached();
    Container.Bind<PlayerState>().AsCached();
    Container.Bind<Utilities::Fps>().FromNewComponentOnNewGameObject().AsCached().NonLazy();

    // Table order is run order, and every sub-installer starts with the bindings above already in
    // place.
    for (const SubInstallerRun& run : subInstallers) {
        if (run.install != nullptr) {
            run.install(Container);
        }
    }
}

} // namespace Kelvane::Scripts
