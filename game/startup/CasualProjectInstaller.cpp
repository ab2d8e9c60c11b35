/*
 * Declares how the project's long-lived objects are made and shared through the dependency
 * container. The constructor sets the frame rate; InstallBindings then registers the tables, binds
 * the SDK interfaces, installs the framework, replaces some of its bindings and adds the game's
 * own services. The bindings mostly describe how to build an object, so a factory may resolve
 * another type when it runs. The order matters where a framework binding is replaced, because the
 * replacement has to come after the framework's installer.
 */
#include "game/startup/CasualProjectInstaller.h"

#include "engine/platform/Application.h"
#include "engine/scene/SceneContext.h"
#include "engine/sdk/LocalAdMediationSdk.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/sdk/LocalAppOpenAdSdk.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalInAppReviewSdk.h"
#include "engine/sdk/LocalMeasurementSdk.h"
#include "engine/sdk/LocalNotificationSdk.h"
#include "engine/sdk/LocalRemoteConfigSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SdkStandInSettings.h"
#include "framework/blueprint/flow/BlueprintConfig.h"
#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/root/GameConfig.h"
#include "framework/core/root/KelvaneInstaller.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/signals/CasualSignalInstaller.h"
#include "game/model/tableloader/CasualDebugBlueprintReaderManager.h"
#include "game/model/theme/AtlasManager.h"
#include "game/model/utils/ArchivedHelper.h"
#include "game/publishing/AdsManager.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/AppOpenAdLauncher.h"
#include "game/publishing/InAppReview.h"
#include "game/publishing/MobileNotificationManager.h"
#include "game/publishing/NotificationManager.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"
#include "game/startup/InstallerTemplates.h"
#include "game/startup/LoadingSceneManager.h"

namespace Installers {

namespace {

// Passed with each template request below to say which installer needs the template.
constexpr const char* Name = "CasualProjectInstaller";

using Kelvane::Scripts::LocalData::HandleLocalDataServices;

// The phone's SDKs: the desktop stand-ins, as their settings say.
void BindSdks(Engine::DiContainer& container)
{
    // The settings objects are loaded here and bound as ready instances, so the SDK factories
    // below can resolve them.
    container.BindInstance(Engine::SdkSettings::LoadSettings());
    container.BindInstance(std::make_shared<Engine::SdkStandInSettings>(Engine::SdkStandInSettings::Load()));
    // Consumers ask for the interface, so changing the implementation of an SDK means changing its
    // line here and not its users.
    container.Bind<Engine::IAttributionSdk>().To<Engine::LocalAttributionSdk>().AsSingle();
    container.Bind<Engine::IAnalyticsSdk>().To<Engine::LocalAnalyticsSdk>().AsSingle();
    container.Bind<Engine::IMeasurementSdk>().To<Engine::LocalMeasurementSdk>().AsSingle();
    container.Bind<Engine::INotificationSdk>().To<Engine::LocalNotificationSdk>().AsSingle();
    container.Bind<Engine::IInAppReviewSdk>().To<Engine::LocalInAppReviewSdk>().AsSingle();
    container.Bind<Engine::IAdMediationSdk>()
        .FromMethod([](Engine::DiContainer& c) {
            return std::make_shared<Engine::LocalAdMediationSdk>(c.Resolve<Engine::SdkStandInSettings>()->adMediation);
        })
        .AsSingle();
    container.Bind<Engine::IAppOpenAdSdk>()
        .FromMethod([](Engine::DiContainer& c) {
            return std::make_shared<Engine::LocalAppOpenAdSdk>(c.Resolve<Engine::SdkStandInSettings>()->appOpenSdk);
        })
        .AsSingle();
    container.Bind<Engine::IRemoteConfigSdk>()
        .FromMethod([](Engine::DiContainer& c) {
            return std::make_shared<Engine::LocalRemoteConfigSdk>(
                c.Resolve<Engine::SdkStandInSettings>()->remoteConfig);
        })
        .AsSingle();
}

} // namespace

CasualProjectInstaller::CasualProjectInstaller()
{
    // Set in the constructor, so the frame rate applies before any binding is installed.
    Engine::Application::SetTargetFrameRate(TargetFrameRate);
}

void CasualProjectInstaller::InstallBindings()
{
    namespace Flow = Kelvane::Scripts::BlueprintFlow;
    // The framework's table services bind every table of the registry, one each.
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    BindSdks(Container);

    // A component has to live on a game object, so the container makes a new one for it; NonLazy
    // has it built without waiting for another object to ask.
    Container.Bind<Managers::ApplicationManager>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    // Binds the class under its interfaces as well as its own type, with a single object behind
    // them all.
    Container.BindInterfacesAndSelfTo<Publishing::AdsManager>().AsSingle();
    Container.Bind<Publishing::AppOpenAdLauncher>()
        .FromComponentInNewPrefab(RequireTemplate(Name, "AppOpenAdLauncher"))
        .AsSingle()
        .NonLazy();
    // Unlike the launcher above, this has no NonLazy, so the template is instantiated when the
    // component is first requested.
    Container.Bind<Publishing::InAppReview>().FromComponentInNewPrefab(RequireTemplate(Name, "InAppReview")).AsSingle();
    Container.Bind<Managers::AudioManager>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
    Container.BindInstance(Kelvane::Editor::ServerConfig::GameConfig::LoadSettings());
    // Has to stay ahead of the Rebind and Unbind calls below: they change existing bindings, and
    // installing the framework afterwards would bring its own back.
    Container.Install<Kelvane::Scripts::KelvaneInstaller>();
    Container.Bind<Managers::CasualSceneDirector>().AsSingle().NonLazy();
    // The getter returns the CasualSceneDirector already bound, so a request for either type
    // reaches the same director. Binding the base type separately would create a second one with
    // its own state.
    Container.Rebind<Kelvane::Scripts::ScreenFlow::Managers::SceneDirector>()
        .FromResolveGetter<Managers::CasualSceneDirector>(
            [](const std::shared_ptr<Managers::CasualSceneDirector>& director) { return director; })
        .AsSingle();
    // The framework's reader manager is removed and the game's is bound under its own type below,
    // so code here must ask for CasualDebugBlueprintReaderManager and not for the framework type.
    Container.Unbind<Flow::BlueprintReader::BlueprintReaderManager>();
    // Code that asks for BlueprintConfig receives the debug configuration without naming it.
    Container.Rebind<Flow::BlueprintConfig>().To<Flow::DebugBlueprintConfig>().AsSingle();
    Container.Bind<Managers::CasualDebugBlueprintReaderManager>().AsSingle();
    Container.Install<CasualSignalInstaller>();
    Container.BindInterfacesAndSelfTo<Managers::LoadingSceneManager>().AsSingle();
    // The data is loaded through the local data service, and AsCached keeps the result so that
    // consumers share one object. A change made by one is then seen by the others; a fresh load
    // for each request could give them separate copies.
    Container.Bind<GameData::UserLocalData>()
        .FromResolveGetter<HandleLocalDataServices>(
            [](HandleLocalDataServices& store) { return store.Load<GameData::UserLocalData>(); })
        .AsCached()
        .NonLazy();
    Container.Bind<GameData::ReviewAppLocalData>()
        .FromResolveGetter<HandleLocalDataServices>(
            [](HandleLocalDataServices& store) { return store.Load<GameData::ReviewAppLocalData>(); })
        .AsCached()
        .NonLazy();
    Container.BindInterfacesAndSelfTo<GamePlay::Theme::AtlasManager>().AsSingle();
    Container.Bind<GameData::GameState>().AsSingle();
    // NonLazy matters for services that work by merely existing: if no other object asked for one,
    // it would otherwise not be built.
    Container.Bind<Utils::ArchivedHelper>().AsSingle().NonLazy();
    Container.Bind<UI::PopUp::Shop::ShopHelper>().AsSingle().NonLazy();
    Container.Bind<MobileNotification::Base::MobileNotificationManager>().AsSingle().NonLazy();
    Container.Bind<MobileNotification::NotificationManager>().AsSingle().NonLazy();
    // The publishing root comes from a template because its analytics, advert and package name
    // fields are filled there. Its Init receives this container and injects the mediation
    // controller, so the services that controller needs must be bound here too.
    Container.Bind<QuenbyStudio_Lib>()
        .FromComponentInNewPrefab(RequireTemplate(Name, "QuenbyStudio_Lib"))
        .AsSingle()
        .NonLazy();
    // Left lazy, so its game object appears when something first asks for the component.
    Container.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
    Container.Bind<Publishing::AnalyticsManager>().AsSingle();
    // Building the service early does not start a fetch: its constructor just stores the SDK, and
    // its built-in values apply until FetchData has run and succeeded.
    Container.Bind<Publishing::RemoteConfigService>().AsSingle().NonLazy();
}

} // namespace Installers
