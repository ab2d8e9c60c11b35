/*
 * Sets the home scene up in one pass through Initialize and keeps a single subscription alive
 * until Dispose. AppQuit serves twice, at entry and on the quit signal, to put the equipped ids
 * back over tried-on ones.
 */
#include "game/startup/HomeSceneManager.h"

#include "game/model/signals/ApplicationQuitSignal.h"
#include "game/startup/FrontierLevel.h"
#include "game/ui/home/HomeScreenPresenter.h"

namespace Managers {

HomeSceneManager::HomeSceneManager(
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<GameData::GameState> state,
    std::shared_ptr<AudioManager> audio, std::shared_ptr<Publishing::AdsManager> ads,
    std::shared_ptr<GameData::UserLocalData> localData,
    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic)
    : BaseSceneManager(std::move(screenManager), std::move(bus)), gameState(std::move(state)),
      audioManager(std::move(audio)), adsManager(std::move(ads)), userLocalData(std::move(localData)),
      classicLevels(std::move(classic))
{
}

void HomeSceneManager::Initialize()
{
    // Comes before the home screen opens, so that the screen starts from the equipped items.
    AppQuit();
    ScreenManager->OpenScreen<UI::Screen::HomeScreenPresenter>().Forget();
    audioManager->AddAndPlayMusic(Music, true);
    AddSFXGameplay();
    // The classic level at the frontier (GameState::ChangeClassicMode), past a record that cannot be made.
    MakeFrontierLevelCurrent(*gameState, *classicLevels, userLocalData->ClassicModeData.MaxUnlockLevel);
    // Must follow AddSFXGameplay, which resets this same subscription; in the other order the quit
    // handler would be lost at once.
    quitSubscription = signalBus->SubscribeScoped<Signals::Application::ApplicationQuitSignal>([this] { AppQuit(); });
    adsManager->ShowBannerAds();
}

void HomeSceneManager::Dispose()
{
    quitSubscription.Reset();
}

void HomeSceneManager::AddSFXGameplay()
{
    // Sounds left from the game scene are dropped first, since the audio manager is shared between
    // scenes.
    audioManager->ClearAllSFX();
    audioManager->AddSFX(ClickSound);
    quitSubscription.Reset();
}

void HomeSceneManager::AppQuit()
{
    userLocalData->CurrentDecorationID = gameState->LastDecorId;
    userLocalData->CurrentThemeID = gameState->LastThemeId;
}

} // namespace Managers
