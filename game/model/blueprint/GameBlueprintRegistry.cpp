#include "game/model/blueprint/GameBlueprintRegistry.h"

#include "framework/blueprint/reader/BlueprintRegistry.h"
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

void GameBlueprintRegistry::RegisterAll()
{
    using Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintRegistry;
    BlueprintRegistry::Register<ClassicLevelDataBlueprint>();
    BlueprintRegistry::Register<BonusLevelDataBlueprint>();
    BlueprintRegistry::Register<ShopDecorationDataBlueprint>();
    BlueprintRegistry::Register<ShopThemeDataBlueprint>();
    BlueprintRegistry::Register<PencilColorDataBlueprint>();
    BlueprintRegistry::Register<ThemeReferentDataBlueprint>();
    BlueprintRegistry::Register<ModeDataBlueprint>();
    BlueprintRegistry::Register<DailyRewardDataBlueprint>();
    BlueprintRegistry::Register<ShopLineRenderData::ShopLineRenderDataBlueprint>();
    BlueprintRegistry::Register<MiscParamBlueprint>();
}

} // namespace BlueprintLocal
