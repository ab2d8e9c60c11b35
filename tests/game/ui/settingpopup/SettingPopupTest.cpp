// The settings popup from its shipped view, over the real screen flow and the game's audio manager: the switches
// take effect at once and are kept in the player's record, and rate hands over to the rate popup.
#include "game/ui/settingpopup/SettingPopupPresenter.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/ui/ratepopup/RatePopupPresenter.h"
#include "tests/support/GameUiStage.h"

#include <gtest/gtest.h>

using GameUiTesting::GameUiStage;
using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using UI::Popup::RatePopupPresenter;
using UI::Popup::SettingPopupPresenter;

namespace {

class SettingPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui = std::make_unique<GameUiStage>();
        home = ui->Open<ScreenFlowTests::ArtHomePresenter>();
        ui->audio->AddAndPlayMusic("music_background3", true);
    }
    void TearDown() override
    {
        ui.reset();
        Engine::Device::ResetForTests();
    }

    // Which of a switch's two pictures shows: true for the on-picture.
    static bool ShowsOn(Engine::Button* toggle)
    {
        const bool on = toggle->transform().GetChild(0).gameObject().ActiveSelf();
        EXPECT_NE(on, toggle->transform().GetChild(1).gameObject().ActiveSelf()) << "exactly one picture shows";
        return on;
    }
    bool Clicked() const { return ui->audio->SfxSource("click_button")->IsPlaying(); }

    std::unique_ptr<GameUiStage> ui;
    std::shared_ptr<ScreenFlowTests::ArtHomePresenter> home;
};

} // namespace

TEST_F(SettingPopupTest, EachSwitchShowsTheStoredStateAndActsAtOnce)
{
    ui->player->SettingData.VibrateOn = false;
    ui->Drawing(true);
    auto popup = ui->Open<SettingPopupPresenter>();
    const UI::Popup::SettingPopupView& view = *popup->View;
    EXPECT_EQ(popup->GetViewParent(), ui->stage->manager->CurrentOverlayRoot());
    EXPECT_TRUE(ShowsOn(view.SoundBtn()));
    EXPECT_TRUE(ShowsOn(view.MusicBtn()));
    EXPECT_FALSE(ShowsOn(view.VibrateBtn()));
    ui->Shoot("setting-popup", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);

    // Sound off: every sound effect is muted, and one more tap brings it back.
    ui->Tap(view.SoundBtn());
    EXPECT_FALSE(ui->player->SettingData.SoundOn);
    EXPECT_FALSE(ShowsOn(view.SoundBtn()));
    for (const char* sound : {"click_button", "collect_item", "fail"}) {
        EXPECT_TRUE(ui->audio->SfxSource(sound)->IsMuted()) << sound;
    }
    ui->Tap(view.SoundBtn());
    EXPECT_TRUE(ui->player->SettingData.SoundOn);
    EXPECT_TRUE(ShowsOn(view.SoundBtn()));
    EXPECT_FALSE(ui->audio->SfxSource("collect_item")->IsMuted());

    // Music off: the music goes silent at once.
    ASSERT_TRUE(ui->audio->MusicSource()->IsPlaying());
    ui->Tap(view.MusicBtn());
    EXPECT_FALSE(ui->player->SettingData.MusicOn);
    EXPECT_TRUE(ui->audio->MusicSource()->IsMuted());
    EXPECT_FALSE(ShowsOn(view.MusicBtn()));

    // Vibration drives only the platform's activity indicator.
    ui->Tap(view.VibrateBtn());
    EXPECT_TRUE(ui->player->SettingData.VibrateOn);
    EXPECT_TRUE(Engine::Device::IsActivityIndicatorActive());
    ui->Tap(view.VibrateBtn());
    EXPECT_FALSE(Engine::Device::IsActivityIndicatorActive());

    // Every button clicks; a tap outside does nothing; close closes.
    view.VibrateBtn()->Press();
    EXPECT_TRUE(Clicked());
    ui->stage->Tap(Engine::Vector2{540, 60});
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened);
    ui->Tap(view.CloseBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), home);
}

// The switches live in the player's record, which the local data store writes when the game goes to the
// background: a store made afresh over the same preferences (the next launch) reads them back.
TEST_F(SettingPopupTest, SwitchedSettingsAreReadBackByTheNextLaunch)
{
    auto popup = ui->Open<SettingPopupPresenter>();
    ui->Tap(popup->View->SoundBtn());
    ui->Tap(popup->View->MusicBtn());
    ui->localData->StoreAllToLocal();

    auto preferences = ui->stage->project->Resolve<Engine::PreferenceStore>();
    Kelvane::Scripts::LocalData::HandleLocalDataServices nextLaunch(preferences);
    const auto stored = nextLaunch.Load<GameData::UserLocalData>();
    EXPECT_FALSE(stored->SettingData.SoundOn);
    EXPECT_FALSE(stored->SettingData.MusicOn);
    EXPECT_TRUE(stored->SettingData.VibrateOn);

    // And the popup of that launch shows them.
    ui->Tap(popup->View->CloseBtn());
    popup = ui->Open<SettingPopupPresenter>();
    EXPECT_FALSE(ShowsOn(popup->View->SoundBtn()));
    EXPECT_FALSE(ShowsOn(popup->View->MusicBtn()));
}

TEST_F(SettingPopupTest, AfterSeveralOpensOneTapOnRateOpensTheRatePopupOnce)
{
    std::shared_ptr<SettingPopupPresenter> popup;
    for (int i = 0; i < 3; ++i) {
        popup = ui->Open<SettingPopupPresenter>();
        ui->Tap(popup->View->CloseBtn());
    }
    popup = ui->Open<SettingPopupPresenter>();
    EXPECT_EQ(popup->View->RateBtn()->OnClick().ListenerCount(), 2) << "its action and its click, once each";
    ui->Tap(popup->View->RateBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    auto rate = ui->stage->Await(ui->stage->manager->GetScreen<RatePopupPresenter>());
    EXPECT_EQ(rate->GetScreenStatus(), ScreenStatus::Opened);
    const auto& shown = ui->stage->manager->ActiveScreens();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), rate), 1);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), rate);
}
