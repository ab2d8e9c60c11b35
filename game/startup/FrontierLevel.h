#pragma once

#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/gamedata/GameState.h"

namespace Managers {

// Makes the classic level at the player's frontier current (GameState::UpdateToMaxLevelUnlock). A level whose
// record cannot be made (bad table text) is logged once by what failed, and the first classic level after it that
// can be made becomes current instead, so that a damaged record never stops the game at start. False, logged,
// when no level can be made.
bool MakeFrontierLevelCurrent(GameData::GameState& gameState, const BlueprintLocal::ClassicLevelDataBlueprint& levels,
                              int frontier);

} // namespace Managers
