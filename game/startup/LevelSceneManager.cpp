/*
 * Opens the level-select screen when the scene starts, without waiting for the opening.
 */
#include "game/startup/LevelSceneManager.h"

#include "game/ui/level/LevelScreenPresenter.h"

namespace Managers {

void LevelSceneManager::Initialize()
{
    ScreenManager->OpenScreen<UI::Screen::LevelScreenPresenter>().Forget();
}

} // namespace Managers
