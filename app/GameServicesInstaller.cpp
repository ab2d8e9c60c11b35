/*
 * Wires the project container in three separate steps that depend on their order.
 * RegisterComponentTypes comes first, because InstallBindings already loads a template while it
 * runs. InstallBindings then says how each service is made, with few objects made on the spot, and
 * takes the tables from the framework's installer. LoadTables comes last, because it resolves
 * those tables from the started container and fills them in place. LevelRun calls the first step
 * from its constructor and the other two from Start.
 */
#include "app/GameServicesInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneContext.h"
#include "engine/sdk/LocalAdMediationSdk.h"
#include "engine/sdk/LocalAnalyticsSdk.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalMeasurementSdk.h"
#include "engine/sdk/LocalRemoteConfigSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SdkStandInSettings.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/root/KelvaneInstaller.h"
#include "game/gameplay/drawer/DrawerComponentTypes.h"
#include "game/gameplay/elements/ElementComponentTypes.h"
#include "game/gameplay/input/InputComponentTypes.h"
#include "game/gameplay/level/LevelComponentTypes.h"
#include "game/gameplay/player/PlayerComponentTypes.h"
#include "game/gameplay/tutorial/TutorialComponentTypes.h"
#include "game/gameplay/update/UpdateComponentTypes.h"
#include "game/model/attribution/AttributionComponentTypes.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/ManagersComponentTypes.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/signals/CasualSignalInstaller.h"
#include "game/model/theme/AtlasManager.h"
#include "game/model/theme/ThemeComponentTypes.h"
#include "game/model/utils/UtilsComponentTypes.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/PublishingComponentTypes.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"

#include <string>

namespace Lanternfall::App {

namespace {

// Fills the container's table of `Table` from the built-in resources. IOException when the resource is missing;
// the table's own exception (file, row, column) when a row does not read.
template <class Table> void LoadBuiltInTable(Engine::DiContainer& container)
{
    // The table type itself names its resource: a DataPath of "Levels" would be read from
    // "BlueprintData/Levels". The text is parsed into the object the container hands out, so
    // readers see the rows only if they resolve that same object; the table's binding must
    // therefore stay a shared one.
    const std::string name = "BlueprintData/" + std::string(Table::BlueprintReader.DataPath());
    std::optional<std::string> text = Engine::Paths::ReadResourceText(name);
    if (!text) {
        throw Engine::IOException("The built-in table " + name + " is missing");
    }
    container.Resolve<Table>()->DeserializeFromCsv(*text);
}

} // namespace

// Each module registers its own components, so a new module whose components are named by
// templates or scenes needs a call here. LevelRun runs this after the engine's registrations and
// before it loads anything from the catalog.
void GameServicesInstaller::RegisterComponentTypes()
{
    Utils::RegisterUtilsComponentTypes();
    GamePlay::Theme::RegisterThemeComponentTypes();
    Managers::RegisterManagersComponentTypes();
    Publishing::RegisterPublishingComponentTypes();
    Publishing::RegisterAttributionComponentTypes();
    GamePlay::RegisterUpdateComponentTypes();
    GamePlay::RegisterInputComponentTypes();
    GamePlay::Drawer::RegisterDrawerComponentTypes();
    GamePlay::Elements::RegisterElementComponentTypes();
    GamePlay::Elements::Player::RegisterPlayerComponentTypes();
    GamePlay::Level::RegisterLevelComponentTypes();
    Tutorial::RegisterTutorialComponentTypes();
    UI::PopUp::CheckConnectPopupView::RegisterType();
}

// The tables are filled one after another and nothing is caught: the first missing resource or
// unreadable row ends the call, the tables after it stay unfilled, and the exception leaves
// through LevelRun::Start before any scene is loaded. A table added to this list must also be
// registered with GameBlueprintRegistry, or there is no binding to resolve.
void GameServicesInstaller::LoadTables(Engine::DiContainer& container)
{
    LoadBuiltInTable<BlueprintLocal::ClassicLevelDataBlueprint>(container);
    LoadBuiltInTable<BlueprintLocal::BonusLevelDataBlueprint>(container);
    LoadBuiltInTable<BlueprintLocal::ShopDecorationDataBlueprint>(container);
    LoadBuiltInTable<BlueprintLocal::ShopThemeDataBlueprint>(container);
    LoadBuiltInTable<BlueprintLocal::ThemeReferentDataBlueprint>(container);
    LoadBuiltInTable<BlueprintLocal::MiscParamBlueprint>(container);
    LoadBuiltInTable<BlueprintLocal::PencilColorDataBlueprint>(container);
}

void GameServicesInstaller::InstallBindings()
{
    // The framework's blueprint services bind every registered table, one each.
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    // Has to follow RegisterAll, since the tables bound by the framework are those registered by
    // then.
    Container.Install<Kelvane::Scripts::KelvaneInstaller>();
    Container.Install<Installers::CasualSignalInstaller>();

    // The record comes out of the local data store instead of being constructed by the container.
    // AsCached keeps the loaded object, so services that ask for it share one record and see each
    // other's changes, where a fresh Load for each request would give them separate ones.
    Container.Bind<GameData::UserLocalData>()
        .FromResolveGetter<Kelvane::Scripts::LocalData::HandleLocalDataServices>(
            [](Kelvane::Scripts::LocalData::HandleLocalDataServices& store) {
                return store.Load<GameData::UserLocalData>();
            })
        .AsCached();

    Container.BindInstance(Engine::SdkSettings::LoadSettings());
    // The SDKs are bound under their interfaces, so the services that use them depend on no
    // implementation, and exchanging one means changing only its To.
    Container.Bind<Engine::IAttributionSdk>().To<Engine::LocalAttributionSdk>().AsSingle();
    Container.Bind<Engine::IAnalyticsSdk>().To<Engine::LocalAnalyticsSdk>().AsSingle();
    Container.Bind<Engine::IMeasurementSdk>().To<Engine::LocalMeasurementSdk>().AsSingle();
    // The stand-ins behave as their settings file says (assets/settings/SdkStandIn.json, or the file named by
    // $LANTERNFALL_SDK_SETTINGS): fill rates, delays and the remote values.
    Container.BindInstance(std::make_shared<Engine::SdkStandInSettings>(Engine::SdkStandInSettings::Load()));
    // Built by a function because the constructor takes one part of the settings, adMediation, and
    // not a type the container could look up. The function runs when the SDK is first made and
    // resolves the settings instance bound just above.
    Container.Bind<Engine::IAdMediationSdk>()
        .FromMethod([](Engine::DiContainer& c) {
            return std::make_shared<Engine::LocalAdMediationSdk>(
                c.Resolve<Engine::SdkStandInSettings>()->adMediation);
        })
        .AsSingle();
    // Takes its part from the same settings instance, so the adverts and the remote values follow
    // a single read of the settings file.
    Container.Bind<Engine::IRemoteConfigSdk>()
        .FromMethod([](Engine::DiContainer& c) {
            return std::make_shared<Engine::LocalRemoteConfigSdk>(
                c.Resolve<Engine::SdkStandInSettings>()->remoteConfig);
        })
        .AsSingle();
    Container.Bind<Publishing::RemoteConfigService>().AsSingle();
    Container.Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
    // The template is loaded here and now, and the call blocks until it is in, so the asset system
    // must be usable and the component types registered before the installer runs. NonLazy has the
    // object made with the container, even if no other service ever asks for it.
    Container.Bind<QuenbyStudio_Lib>()
        .FromComponentInNewPrefab(assets.LoadAssetAsync<Engine::ObjectTemplate>("QuenbyStudio_Lib").WaitForCompletion())
        .AsSingle()
        .NonLazy();
    Container.Bind<Publishing::AnalyticsManager>().AsSingle();

    Container.Bind<GameData::GameState>().AsSingle();
    // One object answers both to its own type and to the interfaces it implements, so code that
    // knows only an interface reaches the same atlases.
    Container.BindInterfacesAndSelfTo<GamePlay::Theme::AtlasManager>().AsSingle();
    Container.Bind<UI::PopUp::Shop::ShopHelper>().AsSingle();
    // This manager and the next are components and cannot stand alone, so the container gives each
    // a new game object to live on.
    Container.Bind<Managers::ApplicationManager>().FromNewComponentOnNewGameObject().AsSingle();
    Container.Bind<Managers::AudioManager>().FromNewComponentOnNewGameObject().AsSingle();
}

} // namespace Lanternfall::App
