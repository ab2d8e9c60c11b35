/*
 * Calls RegisterType on WallCell and AdjustCameraSize, so each class keeps its own registration
 * details.
 */
#include "game/gameplay/level/LevelComponentTypes.h"

#include "game/gameplay/level/AdjustCameraSize.h"
#include "game/gameplay/level/WallCell.h"

namespace GamePlay::Level {

void RegisterLevelComponentTypes()
{
    WallCell::RegisterType();
    AdjustCameraSize::RegisterType();
}

} // namespace GamePlay::Level
