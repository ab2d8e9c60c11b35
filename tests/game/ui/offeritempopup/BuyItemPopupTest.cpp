// The buy offer from the shared offer view, over the real screen flow and the coin helper: the price, the
// purchase taken once, too few coins, and the outcome in the game's notification popup.
#include "game/ui/offeritempopup/BuyItemPopupPresenter.h"

#include "OfferTestSupport.h"
#include "game/ui/notificationpopup/NotificationPopupPresenter.h"

using namespace OfferTesting;
using UI::Popup::BuyItemModel;
using UI::Popup::BuyItemPopupPresenter;
using UI::Popup::NotificationPopupPresenter;

namespace {

// Drives the buy offer through its buttons, outside taps and the back key, and reads the result
// from the player's data, the view and the recorded level builds. A test opens the offer over the
// fixture's base screen, which is on top again once the flow ends. A purchase, or a refusal for
// want of coins, leads from the offer to a notification, and the next level is built when that
// notification is left; declining, or pressing buy on an item already owned, builds it straight
// away. Builds add up through a test, so later steps compare against a running total.
class BuyItemPopupTest : public OfferTest {
protected:
    std::shared_ptr<BuyItemPopupPresenter> Offer(std::string type, int id, float price)
    {
        auto popup =
            ui->Open<BuyItemPopupPresenter>(std::make_shared<BuyItemModel>(BuyItemModel{std::move(type), id, price}));
        // The item's picture loads apart from the popup, so a test that read the view before this
        // wait could still see the template's sprite.
        LetLoad();
        return popup;
    }
    // The outcome's notification, once it is on top; null when it never comes.
    std::shared_ptr<NotificationPopupPresenter> Notice() { return WaitForTop<NotificationPopupPresenter>(); }
};

} // namespace

TEST_F(BuyItemPopupTest, TheOfferShowsThePriceAndOnlyItsActiveButtonsClick)
{
    ui->Drawing(true);
    auto popup = Offer("Decoration", 4, 200);
    const UI::Popup::OfferItemPopupView& view = *popup->View;
    ui->Shoot("buy-offer", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    EXPECT_EQ(view.TitleTxt()->GetText(), "DO YOU WANT TO BUY?");
    EXPECT_EQ(view.PriceTxt()->GetText(), "200");
    EXPECT_TRUE(Shown(view.BuyBtn()));
    EXPECT_FALSE(Shown(view.TryItBtn())) << "the template hides try-it";
    EXPECT_EQ(SpriteName(view.TargetSprite()), "target_4");
    EXPECT_TRUE(view.LightFx()->IsPlaying());
    EXPECT_EQ(view.TryItBtn()->OnClick().ListenerCount(), 0) << "inactive, so no click sound";
    // One listener more than the click sound alone: close also has its own action.
    EXPECT_EQ(view.CloseBtn()->OnClick().ListenerCount(), 2);

    // Whole prices drop the decimal point, a million stays out of exponent form, and 0.1f reads as
    // 0.1 rather than as the longer decimal value a float really holds.
    for (const auto& [price, text] : std::vector<std::pair<float, std::string>>{
             {150, "150"}, {12.5f, "12.5"}, {0, "0"}, {1000000, "1000000"}, {0.1f, "0.1"}}) {
        EXPECT_EQ(BuyItemPopupPresenter::FormatPrice(price), text);
    }
}

TEST_F(BuyItemPopupTest, WithTheCoinsTheItemIsBoughtOnceAndOkBuildsTheNextLevel)
{
    // Exactly the price, so the purchase must accept an equal balance: 250 - 250 leaves 0.
    ui->player->CoinArchived = 250;
    auto popup = Offer("Decoration", 4, 250);
    // Both presses arrive before the stage takes a step, so the second one meets an offer whose
    // purchase is still in progress. Charged again, it would change the balance or bring up the
    // warning instead of the success text checked below.
    popup->View->BuyBtn()->Press();
    popup->View->BuyBtn()->Press();
    ui->Drawing(true);
    ui->stage->Settle();
    ui->Shoot("buy-success", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    EXPECT_NE(popup->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(ui->player->CoinArchived, 0) << "the price is taken once";
    EXPECT_EQ(ui->player->OwnedDecorationIDList, (std::vector<int>{1, 4}));
    EXPECT_EQ(ui->player->CurrentDecorationID, 1) << "buying does not equip";
    auto notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->View->TitleTxt()->GetText(), "Success");
    EXPECT_EQ(notice->View->ContentTxt()->GetText(), "You have bought the item!");
    // The purchase alone builds nothing; the build waits for the notification's OK.
    EXPECT_EQ(Builds(), 0u);

    ui->Tap(notice->View->OkeBtn());
    EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game) << "only the notification closed";
    EXPECT_EQ(Builds(), 1u);
}

TEST_F(BuyItemPopupTest, TooFewCoinsTakeNothingAndSayWhy)
{
    struct Case {
        const char* type;
        float price;
        int coins;
    };
    // 200 coins fall short of 250, and also of 200.5, which shows that the fraction counts and the
    // price is not cut to 200. A price of -10 is refused even though 50 coins exceed it, so a
    // negative price can't add coins.
    for (const Case& c : {Case{"Theme", 250, 200}, Case{"Decoration", 200.5f, 200}, Case{"Decoration", -10, 50}}) {
        SCOPED_TRACE(c.price);
        ui->player->CoinArchived = c.coins;
        auto popup = Offer(c.type, 3, c.price);
        ui->Tap(popup->View->BuyBtn());
        EXPECT_EQ(ui->player->CoinArchived, c.coins);
        EXPECT_EQ(ui->player->OwnedThemeIDList, std::vector<int>{1});
        EXPECT_EQ(ui->player->OwnedDecorationIDList, std::vector<int>{1});
        auto notice = Notice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->View->TitleTxt()->GetText(), "Warning");
        EXPECT_EQ(notice->View->ContentTxt()->GetText(), "You don't have enough coins!");
        // The cases share one stage, so builds from earlier cases are still in the list and only
        // the difference is checked.
        const size_t before = Builds();
        ui->Tap(notice->View->OkeBtn());
        EXPECT_EQ(Builds(), before + 1);
    }
}

// No thanks, a tap outside and the back key each close the offer and build the next level once; a tap outside
// the outcome's notification goes on as its OK does.
TEST_F(BuyItemPopupTest, EveryWayOutBuildsTheNextLevelOnce)
{
    auto popup = Offer("Theme", 2, 200);
    ui->Tap(popup->View->CloseBtn());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(Builds(), 1u);
    EXPECT_EQ(ui->player->OwnedThemeIDList, std::vector<int>{1});

    Offer("Theme", 2, 200);
    // This point lies outside the popup's panel, so the tap counts as a dismissal and not as a
    // press on one of its buttons.
    ui->stage->Tap(Engine::Vector2{540, 40});
    ui->stage->Settle();
    EXPECT_EQ(Builds(), 2u);
    Offer("Theme", 2, 200);
    ui->stage->PressBack();
    ui->stage->Settle();
    EXPECT_EQ(Builds(), 3u);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);

    // The balance isn't set here because either outcome brings up a notification, and the step is
    // about leaving that one.
    popup = Offer("Theme", 2, 200);
    ui->Tap(popup->View->BuyBtn());
    ASSERT_TRUE(Notice());
    ui->stage->Tap(Engine::Vector2{540, 40});
    ui->stage->Settle();
    EXPECT_EQ(Builds(), 4u);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);
}

// The player owns item 1 of each kind from the start: an offer of it takes nothing, adds nothing and goes on.
TEST_F(BuyItemPopupTest, AnItemOwnedAlreadyIsNeverPaidForAgain)
{
    for (const char* type : {"Decoration", "Theme"}) {
        SCOPED_TRACE(type);
        // 500 coins would cover the price of 200, so an unchanged balance comes from the ownership
        // check and not from a shortage.
        ui->player->CoinArchived = 500;
        const size_t before = Builds();
        auto popup = Offer(type, 1, 200);
        ui->Tap(popup->View->BuyBtn());
        EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
        EXPECT_EQ(ui->player->CoinArchived, 500);
        EXPECT_EQ(ui->player->OwnedDecorationIDList, std::vector<int>{1});
        EXPECT_EQ(ui->player->OwnedThemeIDList, std::vector<int>{1});
        EXPECT_EQ(Builds(), before + 1);
        // The game screen on top right after the tap also shows that no notification was opened
        // for this case.
        EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);
    }
}
