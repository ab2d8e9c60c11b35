// The rate popup from its shipped view, over the real screen flow and the publishing root: the stars, the store
// page on a five-star rating, and the hand-over to the opener on every way out.
#include "game/ui/ratepopup/RatePopupPresenter.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"
#include "tests/support/GameUiStage.h"

#include <gtest/gtest.h>

using GameUiTesting::GameUiStage;
using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
using UI::Popup::RatePopupModel;
using UI::Popup::RatePopupPresenter;

namespace {

class RatePopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The offline test ends with the check-connection popup on screen, so its view type is
        // registered before any screen can ask for it.
        UI::PopUp::CheckConnectPopupView::RegisterType();
        ui = std::make_unique<GameUiStage>();
        home = ui->Open<ScreenFlowTests::ArtHomePresenter>();
    }
    void TearDown() override { ui.reset(); }

    std::shared_ptr<RatePopupPresenter> Open()
    {
        auto model = std::make_shared<RatePopupModel>();
        // The callback captures the fixture, which outlives the stage because TearDown drops the
        // stage first.
        model->NextStepAction = [this] { ++handedOver; };
        return ui->Open<RatePopupPresenter>(model);
    }
    // "+" for each lit star, "-" for each unlit one.
    std::string Stars(const RatePopupPresenter& popup) const
    {
        std::string shown;
        for (const auto& star : popup.View->StarListImg()) {
            // A star counts as lit only if it shows the view's active sprite; another sprite, or
            // none, reads as unlit.
            shown += star->GetSprite() == popup.View->StarActiveSpt() ? '+' : '-';
        }
        return shown;
    }
    // The index starts at zero, so index 2 is the third star and gives a rating of 3.
    void TapStar(const RatePopupPresenter& popup, int index) { ui->Tap(popup.View->StarListBtn()[index].Get()); }

    std::unique_ptr<GameUiStage> ui;
    std::shared_ptr<ScreenFlowTests::ArtHomePresenter> home;
    int handedOver = 0;
};

} // namespace

TEST_F(RatePopupTest, RatingAtOnceOpensTheStorePageAndMarksThePlayerAsHavingReviewed)
{
    ui->Drawing(true);
    auto popup = Open();
    EXPECT_EQ(Stars(*popup), "+++++") << "five stars are preset";
    EXPECT_EQ(popup->GetViewParent(), ui->stage->manager->CurrentOverlayRoot());
    ui->Shoot("rate-popup", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);

    popup->View->RateBtn()->Press();
    // The sound is looked at before Settle lets frames run, while a click would still be playing.
    EXPECT_FALSE(ui->audio->SfxSource("click_button")->IsPlaying()) << "the rate popup's buttons play no click";
    ui->stage->Settle();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(handedOver, 1);
    // The whole list is compared, so a page opened twice would fail as well as a wrong address.
    EXPECT_EQ(ui->openedPages,
              std::vector<std::string>{std::string(GameUiStage::StorePage) + "?id=com.lanternfall.puzzle"});
    EXPECT_TRUE(ui->reviews->IsReview);
    EXPECT_EQ(ui->stage->project->Resolve<Engine::PreferenceStore>()->GetInt(QuenbyStudio_Lib::RateAppKey), 1);
}

TEST_F(RatePopupTest, FewerStarsOnlyCloseAndEveryOpenStartsWithFive)
{
    auto popup = Open();
    TapStar(*popup, 2);
    EXPECT_EQ(Stars(*popup), "+++--");
    EXPECT_EQ(popup->RateStar(), 3);
    TapStar(*popup, 4);
    EXPECT_EQ(Stars(*popup), "+++++") << "the fifth after the third lights all again";
    // A lower star must also darken the ones above it, here four of the five.
    TapStar(*popup, 0);
    EXPECT_EQ(Stars(*popup), "+----");
    ui->Tap(popup->View->RateBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(ui->openedPages.empty());
    EXPECT_FALSE(ui->reviews->IsReview);

    // The last visit ended on one star, so this open shows that the preset is applied again and
    // not carried over.
    popup = Open();
    EXPECT_EQ(Stars(*popup), "+++++");
    EXPECT_EQ(popup->RateStar(), 5);
}

TEST_F(RatePopupTest, OfflineFiveStarsRateNothingAndTheOpenerGoesOn)
{
    Engine::Reachability::SetOverride(false);
    Engine::LogCapture log;
    auto popup = Open();
    // No star is tapped, so the preset five stand and the missing network alone keeps the store
    // page shut.
    ui->Tap(popup->View->RateBtn());
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(ui->openedPages.empty());
    EXPECT_FALSE(ui->reviews->IsReview);
    EXPECT_TRUE(log.Contains("no network"));
    ui->stage->Settle();
    auto check = ui->stage->Await(ui->stage->manager->GetScreen<UI::PopUp::CheckConnectPopupPresenter>());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetScreenStatus(), ScreenStatus::Opened) << "the check-connection popup tells the player why";
}

// Not now and the back key hand over as rate does; a tap outside does nothing.
TEST_F(RatePopupTest, EveryWayOutHandsOverOnceAndATapOutsideIsIgnored)
{
    auto popup = Open();
    ui->stage->Tap(Engine::Vector2{540, 60});
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Opened);
    ui->Tap(popup->View->NotNowBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    // A count of one also proves that the tap outside did not hand over.
    EXPECT_EQ(handedOver, 1);

    popup = Open();
    ui->stage->PressBack();
    ui->stage->Settle();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    // One from not now and one from the back key, since the counter is not cleared between opens.
    EXPECT_EQ(handedOver, 2);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), home);
    EXPECT_FALSE(ui->reviews->IsReview);
}
