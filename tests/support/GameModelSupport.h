#pragma once

// The game's model services as the project container holds them, for tests of what builds on them: the shipped
// tables, a fresh player record, the game state over a recording attribution SDK, and the signal bus with the
// game's signals declared. Link game_model_gamedata, game_model_signals and engine_sdk.

#include "engine/di/DiContainer.h"
#include "engine/di/SignalBus.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneContext.h"
#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/signals/CasualSignalInstaller.h"

#include <memory>
#include <string>

namespace GameTesting {

// Reads the shipped table of `Table` from the built-in resources.
template <class Table> std::shared_ptr<Table> ShippedTable()
{
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    auto table = std::make_shared<Table>();
    table->DeserializeFromCsv(
        *Engine::Paths::ReadResourceText("BlueprintData/" + std::string(Table::BlueprintReader.DataPath())));
    return table;
}

// Builds the container at construction; Dispose() (or the destructor) ends it.
class GameModel {
public:
    GameModel()
    {
        container->Install<Engine::SignalBusInstaller>();
        container->Install<Installers::CasualSignalInstaller>();
        container->BindInstance(classic);
        container->BindInstance(bonus);
        container->BindInstance(decorations);
        container->BindInstance(themes);
        container->BindInstance(themeReferents);
        container->BindInstance(misc);
        container->BindInstance(player);
        container->Bind<Engine::IAttributionSdk>().FromInstance(sdk).AsSingle();
        container->BindInstance(std::make_shared<Engine::SdkSettings>());
        container->Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
        container->Bind<GameData::GameState>().AsSingle();
    }
    ~GameModel() { Dispose(); }
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Starts the container (once) and gives the services.
    GameModel& Start()
    {
        if (!started) {
            container->Start();
            started = true;
            bus = container->Resolve<Engine::SignalBus>();
            state = container->Resolve<GameData::GameState>();
        }
        return *this;
    }
    void Dispose()
    {
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    // Makes classic level `levelID` current with the frontier at `maxUnlockLevel`.
    void Playing(int levelID, int maxUnlockLevel)
    {
        Start();
        player->ClassicModeData.MaxUnlockLevel = maxUnlockLevel;
        state->CurrentLevelData = std::make_shared<GameData::LevelData>(classic->GetDataById(levelID));
    }

    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic =
        ShippedTable<BlueprintLocal::ClassicLevelDataBlueprint>();
    std::shared_ptr<BlueprintLocal::BonusLevelDataBlueprint> bonus =
        ShippedTable<BlueprintLocal::BonusLevelDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations =
        ShippedTable<BlueprintLocal::ShopDecorationDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> themes =
        ShippedTable<BlueprintLocal::ShopThemeDataBlueprint>();
    std::shared_ptr<BlueprintLocal::ThemeReferentDataBlueprint> themeReferents =
        ShippedTable<BlueprintLocal::ThemeReferentDataBlueprint>();
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc = ShippedTable<BlueprintLocal::MiscParamBlueprint>();
    std::shared_ptr<GameData::UserLocalData> player = std::make_shared<GameData::UserLocalData>();
    std::shared_ptr<Engine::RecordingAttributionSdk> sdk = std::make_shared<Engine::RecordingAttributionSdk>();
    std::shared_ptr<Engine::DiContainer> container = Engine::DiContainer::Create();
    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<GameData::GameState> state;

private:
    bool started = false;
};

} // namespace GameTesting
