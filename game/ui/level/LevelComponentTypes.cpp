/*
 * Registers the level-select view and its tile page view in one call.
 */
#include "game/ui/level/LevelComponentTypes.h"

#include "game/ui/level/LevelScreenView.h"
#include "game/ui/level/TileLevelView.h"

namespace UI::Screen {

void RegisterLevelComponentTypes()
{
    LevelScreenView::RegisterType();
    TileLevelView::RegisterType();
}

} // namespace UI::Screen
