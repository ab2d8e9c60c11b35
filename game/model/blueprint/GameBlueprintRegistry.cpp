/*
 * Enters the game's table classes in two separate lists through one local template, so a table
 * added here cannot land in one list and be left out of the other. A new table needs its include
 * and one line in RegisterAll.
 */
#include "game/model/blueprint/GameBlueprintRegistry.h"

#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "framework/core/utils/TypeFamily.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/DailyRewardDataBlueprint.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ModeDataBlueprint.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopLineRenderData.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"

namespace BlueprintLocal {

namespace {

// A table enters both lists: the readers' (its attributes and members) and the family of table classes
// that the table installer binds and the table load reads.
template <class T> void Register()
{
    Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintRegistry::Register<T>();
    // This list is grouped under the reader interface, so code that knows only
    // IGenericBlueprintReader can find the concrete tables.
    Kelvane::Scripts::Utilities::Extension::TypeFamily<
        Kelvane::Scripts::BlueprintFlow::BlueprintReader::IGenericBlueprintReader>::Register<T>();
}

} // namespace

void GameBlueprintRegistry::RegisterAll()
{
    Register<ClassicLevelDataBlueprint>();
    // Shares the LevelDataRecord row type with the classic table but is a table class of its own,
    // hence its separate registration.
    Register<BonusLevelDataBlueprint>();
    Register<ShopDecorationDataBlueprint>();
    Register<ShopThemeDataBlueprint>();
    Register<PencilColorDataBlueprint>();
    Register<ThemeReferentDataBlueprint>();
    Register<ModeDataBlueprint>();
    Register<DailyRewardDataBlueprint>();
    // This table class is nested in ShopLineRenderData, so it needs the qualified name.
    Register<ShopLineRenderData::ShopLineRenderDataBlueprint>();
    // Read by column rather than by row, yet it is registered in the same way.
    Register<MiscParamBlueprint>();
}

} // namespace BlueprintLocal
