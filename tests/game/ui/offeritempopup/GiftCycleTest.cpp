// The gift cycle as a player goes through it, over the real screen flow, the game state's gift pools, the
// advert manager with the desktop advert stand-in and the coin helper: a gift level won for the first time
// opens the claim, a try-on by rewarded advert equips the gift for one level, and after that level the buy offer
// takes the price once, or is declined; either way the player's own items are equipped again, and a gift the
// player owns is never offered again. Frames of each step are saved under the build folder.
//
// The game scene and its manager are not part of this test: the level system only records its builds, and the
// follow-up of a finished level is chosen here as the game scene manager chooses it (after the win popup, which
// is left out).
#include "game/ui/offeritempopup/BuyItemPopupPresenter.h"
#include "game/ui/offeritempopup/ClaimItemPopupPresenter.h"

#include "OfferTestSupport.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/ui/notificationpopup/NotificationPopupPresenter.h"

using namespace OfferTesting;
using GameData::ItemIdList;
using UI::Popup::BuyItemModel;
using UI::Popup::BuyItemPopupPresenter;
using UI::Popup::ClaimItemPopupPresenter;
using UI::Popup::ItemModel;
using UI::Popup::NotificationPopupPresenter;

namespace {

class GiftCycleTest : public OfferTest {
protected:
    void SetUp() override
    {
        OfferTest::SetUp();
        // The loading sequence: the pools from the store tables, the equipped items remembered, the frontier level.
        ui->state->AddDecorationIDToRandomPool();
        ui->state->SetCacheTestItemId();
        ui->player->ClassicModeData.MaxUnlockLevel = 5;
        ui->state->UpdateToMaxLevelUnlock();
    }

    bool TryingOn() const
    {
        return ui->state->LastDecorId != ui->player->CurrentDecorationID ||
               ui->state->LastThemeId != ui->player->CurrentThemeID;
    }
    // The end of the current level and the follow-up the game scene manager picks: during a try-on the buy offer
    // of the tried item (the player's items are put back as it opens); after a win without one, the claim of the
    // level's gift when the level was played at the frontier and the gift is one the player does not have yet.
    void Finish(bool won)
    {
        const std::shared_ptr<GameData::LevelData> level = ui->state->CurrentLevelData;
        const bool atFrontier = level->LevelID >= ui->player->ClassicModeData.MaxUnlockLevel;
        if (won) {
            ui->state->OnNextLevel();
        }
        if (TryingOn()) {
            const bool theme = ui->state->LastThemeId != ui->player->CurrentThemeID;
            const int id = theme ? ui->player->CurrentThemeID : ui->player->CurrentDecorationID;
            const float price = theme ? ui->themes->GetDataById(id).Price : ui->decorations->GetDataById(id).Price;
            auto opening = ui->stage->manager->OpenScreen<BuyItemPopupPresenter>(
                std::make_shared<BuyItemModel>(BuyItemModel{theme ? "Theme" : "Decoration", id, price}));
            ui->state->RestoreItemTest();
            ui->stage->Await(std::move(opening));
        } else if (won) {
            ui->state->GetLowestPriceInPool(level->LevelRewardType);
            const bool decoration = level->LevelRewardType == ui->misc->DecorationRewardType;
            const int id =
                decoration ? ui->state->lowestPriceDecorationGetByGift : ui->state->lowestPriceThemeGetByGift;
            const auto& owned = decoration ? ui->player->OwnedDecorationIDList : ui->player->OwnedThemeIDList;
            if (id != -1 && !level->LevelRewardType.empty() && atFrontier && !ItemIdList::Contains(owned, id)) {
                ui->stage->Await(ui->stage->manager->OpenScreen<ClaimItemPopupPresenter>(
                    std::make_shared<ItemModel>(ItemModel{level->LevelRewardType, id})));
            }
        }
        ui->stage->Settle();
        LetLoad();
    }
    template <class T> std::shared_ptr<T> Top()
    {
        return std::dynamic_pointer_cast<T>(ui->stage->manager->CurrentActiveScreen().Value());
    }
    // The claim on top: try-it, the advert to its reward, its close.
    void TryOnByAdvert(bool shoot = false)
    {
        auto claim = Top<ClaimItemPopupPresenter>();
        ASSERT_TRUE(claim);
        ui->Tap(claim->View->TryItBtn());
        ASSERT_TRUE(Engine::AdOverlay::IsPresenting());
        if (shoot) {
            ui->Shoot("gift-cycle-2-advert", GAME_UI_SHOTS_DIR);
            ui->Drawing(false);
        }
        ui->stage->Step(70);
        ui->CloseAdvert();
    }
    std::vector<std::pair<int, int>> Builds() const { return ui->levels->builds; }
    // Wins every level before classic level `id` (bonus levels included): none of them opens a popup.
    void WinUpTo(int id)
    {
        while (ui->state->CurrentLevelData->IsBonusLevel || ui->state->CurrentLevelData->LevelID < id) {
            const int level = ui->state->CurrentLevelData->LevelID;
            const bool bonus = ui->state->CurrentLevelData->IsBonusLevel;
            Finish(true);
            ASSERT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game)
                << (bonus ? "bonus level " : "level ") << level << " opened a popup";
        }
        ASSERT_EQ(ui->state->CurrentLevelData->LevelID, id);
    }
};

} // namespace

TEST_F(GiftCycleTest, AGiftTriedOnByAdvertIsBoughtOnceAndNeverOfferedAgain)
{
    // Level 5, the first gift level, won for the first time: the claim of the cheapest gift decoration not yet
    // handed out (Berry, at 100 coins).
    ui->Drawing(true);
    Finish(true);
    auto claim = Top<ClaimItemPopupPresenter>();
    ASSERT_TRUE(claim);
    ui->Shoot("gift-cycle-1-claim", GAME_UI_SHOTS_DIR);
    EXPECT_EQ(SpriteName(claim->View->TargetSprite()), "target_2");
    EXPECT_TRUE(ItemIdList::Contains(ui->player->UnlockedDecorationIDList, 2));

    // Tried on by a rewarded advert: the next level, level 6, is built and played with it.
    TryOnByAdvert(true);
    EXPECT_EQ(Builds(), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(ui->state->CurrentLevelData->LevelID, 6);
    EXPECT_FALSE(ui->state->CurrentLevelData->IsBonusLevel);

    // Level 6 won: the buy offer of the tried decoration at its price, with the player's own one back on.
    ui->player->CoinArchived = 150;
    ui->Drawing(true);
    Finish(true);
    auto offer = Top<BuyItemPopupPresenter>();
    ASSERT_TRUE(offer);
    ui->Shoot("gift-cycle-3-buy-offer", GAME_UI_SHOTS_DIR);
    EXPECT_EQ(offer->View->PriceTxt()->GetText(), "100");
    EXPECT_EQ(ui->player->CurrentDecorationID, 1) << "the earlier item is put back";

    // Bought: the price is taken once, the notification says so, and its OK builds level 7 with the own item.
    offer->View->BuyBtn()->Press();
    offer->View->BuyBtn()->Press();
    auto notice = WaitForTop<NotificationPopupPresenter>();
    ASSERT_TRUE(notice);
    ui->Shoot("gift-cycle-4-bought", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    EXPECT_EQ(ui->player->CoinArchived, 50);
    EXPECT_EQ(ui->player->OwnedDecorationIDList, (std::vector<int>{1, 2}));
    ui->Tap(notice->View->OkeBtn());
    EXPECT_EQ(Builds(), (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);

    // Levels 7 to 19 and the bonus levels among them have no gift. Level 20 gives a theme (Desert); declined,
    // nothing is tried on and no offer follows level 21.
    WinUpTo(20);
    Finish(true);
    claim = Top<ClaimItemPopupPresenter>();
    ASSERT_TRUE(claim) << "level 20 gives a theme";
    EXPECT_EQ(SpriteName(claim->View->ThemeImg()), "theme_UI_2");
    ui->Tap(claim->View->CloseBtn());
    EXPECT_FALSE(TryingOn());
    ASSERT_EQ(ui->state->CurrentLevelData->LevelID, 21);
    Finish(true);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);

    // Level 35, the next decoration gift level: the claim offers the next gift decoration (Mint; Ocean is won by
    // adverts), never the one now owned.
    WinUpTo(35);
    Finish(true);
    claim = Top<ClaimItemPopupPresenter>();
    ASSERT_TRUE(claim);
    EXPECT_EQ(SpriteName(claim->View->TargetSprite()), "target_4");
}

TEST_F(GiftCycleTest, ADeclinedOfferAfterALostLevelPutsTheEarlierItemsBackAndKeepsTheGiftUnlocked)
{
    Finish(true);
    TryOnByAdvert();
    ASSERT_TRUE(TryingOn());

    // Level 6 lost while trying the gift on: the offer follows the lose popup; no thanks builds the level
    // again.
    ui->player->CoinArchived = 1000;
    Finish(false);
    auto offer = Top<BuyItemPopupPresenter>();
    ASSERT_TRUE(offer);
    EXPECT_FALSE(TryingOn());
    ui->Tap(offer->View->CloseBtn());
    EXPECT_EQ(ui->player->CoinArchived, 1000);
    EXPECT_EQ(ui->player->OwnedDecorationIDList, std::vector<int>{1});
    EXPECT_TRUE(ItemIdList::Contains(ui->player->UnlockedDecorationIDList, 2)) << "still buyable in the store";
    EXPECT_EQ(Builds(), (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);

    // Losing again offers nothing: the try-on is over.
    Finish(false);
    EXPECT_EQ(ui->stage->manager->CurrentActiveScreen().Value(), game);
}
