#pragma once

#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/publishing/AdsManager.h"
#include "game/startup/BaseSceneManager.h"

#include <memory>

namespace Managers {

// Starts the home scene: ends a try-on (the equipped items come back), opens the home screen, plays the home
// music with only the click sound loaded, makes the classic level at the frontier current, puts the equipped
// items back when the application quits, and asks for the banner. One per entry into the home scene; the quit
// handler ends with the scene. Main thread only.
class HomeSceneManager : public BaseSceneManager {
public:
    using Inject = Engine::Inject<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager, Engine::SignalBus,
                                  GameData::GameState, AudioManager, Publishing::AdsManager, GameData::UserLocalData,
                                  BlueprintLocal::ClassicLevelDataBlueprint>;

    static constexpr const char* Music = "music_background3";
    static constexpr const char* ClickSound = "click_button";

    HomeSceneManager(std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                     std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::GameState> gameState,
                     std::shared_ptr<AudioManager> audioManager, std::shared_ptr<Publishing::AdsManager> adsManager,
                     std::shared_ptr<GameData::UserLocalData> userLocalData,
                     std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevels);

    void Initialize() override;
    // Removes the quit handler: the project-wide bus outlives the scene.
    void Dispose() override;

    // Only the click sound, and the quit handler taken off (Initialize puts it back).
    void AddSFXGameplay();
    // Ends a try-on.
    void AppQuit();

private:
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<AudioManager> audioManager;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevels;
    Engine::ScopedSignalSubscription quitSubscription;
};

} // namespace Managers
