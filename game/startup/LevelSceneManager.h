#pragma once

#include "engine/di/Inject.h"
#include "game/startup/BaseSceneManager.h"

namespace Managers {

// Starts the stand-alone level scene ("LevelScene"): opens the level-select screen. Nothing loads that scene; the
// level select the player sees is a screen of the home scene.
class LevelSceneManager : public BaseSceneManager {
public:
    using Inject = Engine::Inject<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager, Engine::SignalBus>;

    using BaseSceneManager::BaseSceneManager;

    void Initialize() override;
};

} // namespace Managers
