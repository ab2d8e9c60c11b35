// The game's notification popup from its shipped view, over the real screen flow: its texts, its OK, and what a
// close from outside does.
#include "game/ui/notificationpopup/NotificationPopupPresenter.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "tests/support/GameUiStage.h"

#include <gtest/gtest.h>

using GameUiTesting::GameUiStage;
using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using UI::Popup::NotificationModel;
using UI::Popup::NotificationPopupPresenter;

namespace {

class NotificationPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui = std::make_unique<GameUiStage>();
        home = ui->Open<ScreenFlowTests::ArtHomePresenter>();
    }
    void TearDown() override { ui.reset(); }

    // A notice whose OK is written down as `name` and, as the buy offer's does, closes the top popup.
    std::shared_ptr<NotificationModel> Notice(const std::string& name)
    {
        auto model = std::make_shared<NotificationModel>();
        model->Title = "Success";
        model->Content = "You have bought the item!";
        model->OkAction = [this, name] {
            ran.push_back(name);
            ui->stage->manager->CloseCurrentScreen().Forget();
        };
        return model;
    }
    bool ClickSounded() const { return ui->audio->SfxSource("click_button")->IsPlaying(); }

    std::unique_ptr<GameUiStage> ui;
    std::shared_ptr<ScreenFlowTests::ArtHomePresenter> home;
    std::vector<std::string> ran;
};

} // namespace

TEST_F(NotificationPopupTest, ItShowsItsTextsOverABlurredScreenAndOkRunsTheOpenersActionOnce)
{
    ui->Drawing(true);
    auto popup = ui->Open<NotificationPopupPresenter>(Notice("first"));
    EXPECT_EQ(popup->View->TitleTxt()->GetText(), "Success");
    EXPECT_EQ(popup->View->ContentTxt()->GetText(), "You have bought the item!");
    EXPECT_EQ(popup->GetViewParent(), ui->stage->manager->CurrentRootScreen()) << "not an overlay";
    EXPECT_TRUE(ui->stage->Blur().BlurImage()->Enabled());
    ui->Shoot("notification-popup", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);

    popup->View->OkeBtn()->Press();
    EXPECT_FALSE(ClickSounded()) << "the notification's button plays no click";
    popup->View->OkeBtn()->Press();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    ui->stage->Settle();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), home);

    // Without an action OK only closes it.
    popup = ui->Open<NotificationPopupPresenter>(std::make_shared<NotificationModel>());
    ui->Tap(popup->View->OkeBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
}

TEST_F(NotificationPopupTest, OneOkRunsOnlyTheLatestActionAfterSeveralNotices)
{
    auto popup = ui->Open<NotificationPopupPresenter>(Notice("first"));
    ui->Open<NotificationPopupPresenter>(Notice("second")); // opened again while it shows
    ui->Tap(popup->View->OkeBtn());
    EXPECT_EQ(ran, std::vector<std::string>{"second"});

    ui->Open<NotificationPopupPresenter>(Notice("third"));
    ui->Tap(popup->View->OkeBtn());
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(popup->View->OkeBtn()->OnClick().ListenerCount(), 0) << "closed, it holds no listener";
}

// A tap outside or the back key counts as OK when there is an action (it is what takes the game on); without
// one they only close the popup.
TEST_F(NotificationPopupTest, ACloseFromOutsideRunsTheActionOnceOrOnlyCloses)
{
    auto popup = ui->Open<NotificationPopupPresenter>(Notice("outside"));
    ui->stage->Tap(Engine::Vector2{540, 120});
    ui->stage->Settle();
    EXPECT_EQ(ran, std::vector<std::string>{"outside"});
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), home) << "only the notice closed";

    ui->Open<NotificationPopupPresenter>(Notice("back"));
    ui->stage->PressBack();
    ui->stage->Settle();
    EXPECT_EQ(ran, (std::vector<std::string>{"outside", "back"}));
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), home);

    ui->Open<NotificationPopupPresenter>(std::make_shared<NotificationModel>());
    ui->stage->Tap(Engine::Vector2{540, 120});
    ui->stage->Settle();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ran.size(), 2u);
}
