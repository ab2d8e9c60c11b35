// The home screen over the real screen flow with the store and the level select beside it, driven by taps: the
// coin counter following the balance, the store and level-select screens opened over it and closed back to it,
// and play starting the game scene. The frame is kept under the build folder
// (home.png).
#include "tests/game/ui/GameScreensStage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "game/ui/home/HomeScreenPresenter.h"
#include "game/ui/home/HomeScreenView.h"
#include "game/ui/level/LevelComponentTypes.h"
#include "game/ui/level/LevelScreenPresenter.h"
#include "game/ui/settingpopup/SettingPopupPresenter.h"
#include "game/ui/settingpopup/SettingPopupView.h"
#include "game/ui/store/StoreComponentTypes.h"
#include "game/ui/store/StoreScreenPresenter.h"

#include <gtest/gtest.h>

using namespace GameScreensTesting;
using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using UI::Screen::HomeScreenPresenter;
using UI::Screen::LevelScreenPresenter;
using UI::Screen::StoreScreenPresenter;

namespace {

// Drives the home screen with taps and reads back screen statuses, label texts and button listener
// counts. SetUp registers the view types, and Open then builds a scene from templates of those
// names and binds a presenter for each. Each test has to call Open first, because home is null
// until then. Other screens are looked up by type through Screen, while home stays the reference
// that shows whether the home screen is open or hidden. Checks of a screen's status wait for
// Settle after the tap that changes it.
class HomeScreenTest : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        UI::Screen::HomeScreenView::RegisterType();
        UI::Screen::RegisterLevelComponentTypes();
        UI::Screen::RegisterStoreComponentTypes();
        UI::Popup::SettingPopupView::RegisterType();
    }
    void Open(bool draw = false)
    {
        Build(R"({"template": "HomeScreenView"}, {"template": "StoreScreenView"}, {"template": "LevelScreenView"},
                 {"template": "SettingPopupView"})",
              [](Engine::DiContainer& scene) {
                  using Kelvane::Scripts::Utilities::Extension::InjectionUtils;
                  InjectionUtils::InitScreenManually<HomeScreenPresenter>(scene);
                  InjectionUtils::InitScreenManually<StoreScreenPresenter>(scene);
                  InjectionUtils::InitScreenManually<LevelScreenPresenter>(scene);
                  InjectionUtils::InitScreenManually<UI::Popup::SettingPopupPresenter>(scene);
              },
              draw);
        // The balance is set before the screen opens, so the first text the counter shows is
        // already 1250.
        player->CoinArchived = 1250;
        gameState->SetCacheTestItemId();
        home = stage->Await(stage->manager->OpenScreen<HomeScreenPresenter>());
        stage->Settle();
    }
    std::string Coins() const
    {
        // The number is the Text on the coin button's first child, so a change in the prefab's
        // child order breaks this lookup.
        return home->View->CoinBtn()->transform().GetChild(0).gameObject().GetComponent<Engine::Text>()->GetText();
    }
    // Fetches the presenter without calling OpenScreen, so an Opened status read from it has to
    // come from the tap.
    template <class T> std::shared_ptr<T> Screen() { return stage->Await(stage->manager->GetScreen<T>()); }

    std::shared_ptr<HomeScreenPresenter> home;
};

TEST_F(HomeScreenTest, TheCounterFollowsTheBalanceWhileTheScreenIsShown)
{
    Open(true);
    EXPECT_EQ(Coins(), "1250");
    EXPECT_FALSE(home->View->MissionBtn()->gameObject().ActiveSelf());
    Shoot("home");
    // 1250 + 50 = 1300, read with no step or settle in between: the counter has to change within
    // the AddCoin call.
    stage->project->Resolve<UI::PopUp::Shop::ShopHelper>()->AddCoin(50);
    EXPECT_EQ(Coins(), "1300") << "at once";
    EXPECT_EQ(home->View->PlayBtn()->OnClick().ListenerCount(), 2) << "its action and one click sound";
}

TEST_F(HomeScreenTest, StoreAndLevelSelectOpenOverItAndCloseBackToIt)
{
    Open();
    // The store and coin buttons both lead to the store. The second round also checks the
    // rebinding: listeners left over from the first round would push the count above 2.
    for (Engine::Button* button : {home->View->StoreBtn(), home->View->CoinBtn()}) {
        Tap(*button);
        stage->Settle();
        auto store = Screen<StoreScreenPresenter>();
        EXPECT_EQ(store->GetScreenStatus(), ScreenStatus::Opened);
        EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide);
        EXPECT_EQ(home->View->PlayBtn()->OnClick().ListenerCount(), 0) << "hidden: its listeners are off";
        Tap(*store->View->BackBtn());
        stage->Settle();
        EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
        EXPECT_EQ(home->View->PlayBtn()->OnClick().ListenerCount(), 2) << "bound again, once";
    }
    // The opening and two returns from the store have bound it by now, and the sound must still be
    // there once.
    EXPECT_EQ(home->View->MissionBtn()->OnClick().ListenerCount(), 1) << "one click sound, however often it is bound";
    Tap(*home->View->LevelBtn());
    stage->Settle();
    EXPECT_EQ(Screen<LevelScreenPresenter>()->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide);
}

TEST_F(HomeScreenTest, SettingsOpenTheSettingsPopupOverTheOpenHomeScreen)
{
    Open();
    Tap(*home->View->SettingBtn());
    stage->Settle();
    EXPECT_EQ(Screen<UI::Popup::SettingPopupPresenter>()->GetScreenStatus(), ScreenStatus::Opened);
    // Unlike the store and the level select, which put the home screen in Hide, a popup leaves it
    // Opened.
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened) << "the popup leaves the home screen open";
}

TEST_F(HomeScreenTest, PlayStartsTheGameOnTheCurrentLevel)
{
    Open();
    // Picks the level before the tap, since play starts whichever level is current.
    gameState->UpdateToMaxLevelUnlock();
    Tap(*home->View->PlayBtn());
    EXPECT_EQ(Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName, "GameScene");
    EXPECT_EQ(gameState->CurrentLevelData->LevelID, player->ClassicModeData.MaxUnlockLevel);
}

} // namespace
