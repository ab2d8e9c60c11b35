/*
 * Goes from the frontier level towards later ones: the game state is first asked for its own
 * maximum, then for each id above `frontier`, until a call returns without throwing.
 */
#include "game/startup/FrontierLevel.h"

#include "engine/core/Log.h"

#include <string>

namespace Managers {

bool MakeFrontierLevelCurrent(GameData::GameState& gameState, const BlueprintLocal::ClassicLevelDataBlueprint& levels,
                              int frontier)
{
    try {
        gameState.UpdateToMaxLevelUnlock();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[Start-up] The level at the frontier could not be made: ") + e.what());
    }
    const int last = static_cast<int>(levels.Count());
    // With a frontier of 7 and a count of 10, ids 8, 9 and 10 are tried; a frontier of 10 skips
    // the loop and gives false.
    for (int id = frontier + 1; id <= last; ++id) {
        try {
            gameState.UpdateOpenClassicLevel(id);
            return true;
        } catch (const std::exception& e) {
            Engine::Log::Error("[Start-up] Level " + std::to_string(id) + " could not be made: " + e.what());
        }
    }
    return false;
}

} // namespace Managers
