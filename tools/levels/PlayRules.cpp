/*
 * Fills the rules from the parameter sheet; whatever is not assigned keeps its default from the
 * struct.
 */
#include "tools/levels/PlayRules.h"

namespace Lanternfall::Levels {

PlayRules PlayRules::FromMiscParam(const BlueprintLocal::MiscParamBlueprint& misc)
{
    PlayRules rules;
    rules.maxRangeToAddLine = misc.MaxRangeToAddLine;
    rules.pencilMoveSpeed = misc.PencilMoveSpeed;
    // With the default step of 0.02 s, a PlayerSpeed of 3 gives 0.06 units.
    rules.playerStep = misc.PlayerSpeed * static_cast<float>(rules.stepSeconds);
    rules.boxSpeed = misc.RockMoveSpeed * static_cast<float>(rules.stepSeconds);
    rules.projectileSpeed = misc.ProjectileSpeed * static_cast<float>(rules.frameSeconds);
    rules.gunShootDelay = misc.GunShootDelay;
    rules.thornActiveDelay = misc.ThornActiveDelay;
    return rules;
}

} // namespace Lanternfall::Levels
