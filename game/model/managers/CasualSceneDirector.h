#pragma once

#include "framework/screenflow/director/SceneDirector.h"

#include <memory>

namespace Managers {

// The game's scene loader, one for the application; it also serves as the framework's SceneDirector. Making it
// sets the current scene name to "LoadingScene", the scene every run starts in. Each Load operation starts the
// switch to its scene and returns at once; a switch that fails ends with its exception in the log.
class CasualSceneDirector : public Kelvane::Scripts::ScreenFlow::Managers::SceneDirector {
public:
    CasualSceneDirector(std::shared_ptr<Engine::SignalBus> signalBus,
                        std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets);

    void LoadLoadingScene();
    void LoadHomeScene();
    void LoadLevelScene();
    void LoadGameScene();
};

} // namespace Managers
