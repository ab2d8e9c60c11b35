// The game scene manager in the running game (first launch, level 1 on screen): what follows a level's result,
// which result counts, when the rate popup shows and what closes it, and the follow-ups of the result popups (the
// gift claim, the buy offer for an item tried on).
#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/ui/losepopup/LosePopupPresenter.h"
#include "game/ui/losepopup/LosePopupView.h"
#include "game/ui/offeritempopup/BuyItemPopupPresenter.h"
#include "game/ui/offeritempopup/ClaimItemPopupPresenter.h"
#include "game/ui/offeritempopup/OfferItemPopupView.h"
#include "game/ui/ratepopup/RatePopupPresenter.h"
#include "game/ui/ratepopup/RatePopupView.h"
#include "game/ui/winpopup/WinPopupPresenter.h"
#include "tests/game/startup/StartupTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace StartupTesting;

namespace {

class GameSceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start();
        manager = world.sceneManager;
        bus = world.run->Project()->Resolve<Engine::SignalBus>();
        misc = world.run->Project()->Resolve<BlueprintLocal::MiscParamBlueprint>();
        reviews = world.run->Project()->Resolve<GameData::ReviewAppLocalData>();
        // No rate popup unless a test asks for one.
        misc->LevelShowRate.clear();
    }
    // Starts a try-on of the theme `theme` and the decoration `decoration` over the equipped items.
    void TryOn(int theme, int decoration)
    {
        world.state->LastThemeId = world.player->CurrentThemeID;
        world.state->LastDecorId = world.player->CurrentDecorationID;
        if (theme != 0) {
            world.player->CurrentThemeID = theme;
        }
        if (decoration != 0) {
            world.player->CurrentDecorationID = decoration;
        }
    }

    GameWorld world;
    std::shared_ptr<Managers::GameSceneManager> manager;
    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc;
    std::shared_ptr<GameData::ReviewAppLocalData> reviews;
};

} // namespace

TEST_F(GameSceneManagerTest, OnlyTheFirstResultOfALevelCounts)
{
    Engine::LogCapture log;
    bus->Fire(Signals::ShowWinPopupSignal{});
    bus->Fire(Signals::ShowLosePopupSignal{});
    bus->Fire(Signals::ShowWinPopupSignal{});
    GameWorld::Frames(60);
    EXPECT_EQ(log.Count("[GameScene] Won level 1"), 1u);
    EXPECT_EQ(log.Count("[GameScene] Lost"), 0u);
    EXPECT_TRUE(WaitForTop<UI::Popup::WinPopupPresenter>(world)) << "one win popup";
}

// The rate popup's conditions, one at a time; it counts when it opens, and the win goes on however it closes.
TEST_F(GameSceneManagerTest, TheRatePopupShowsOnlyOnAListedLevelNotYetRatedOrShown)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        bool shown;
    };
    const int level = world.state->CurrentLevelData->LevelID;
    const std::vector<Case> cases = {
        {"a listed level", [] {}, true},
        {"already rated", [&] { reviews->IsReview = true; }, false},
        {"shown often enough", [&] { reviews->TimeShowReview = misc->TimeShowReviewApp; }, false},
        {"shown on this level before", [&] { reviews->LevelShowedRatePopup = {level}; }, false},
        {"a level not listed", [&] { misc->LevelShowRate = {level + 1}; }, false},
        {"no level listed", [&] { misc->LevelShowRate.clear(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        misc->TimeShowReviewApp = 3;
        misc->LevelShowRate = {level};
        reviews->IsReview = false;
        reviews->TimeShowReview = 0;
        reviews->LevelShowedRatePopup.clear();
        c.set();
        auto rate = manager->ShowRate();
        GameWorld::Frames(2);
        if (!c.shown) {
            EXPECT_TRUE(rate.IsCompleted());
            EXPECT_FALSE(Top<UI::Popup::RatePopupPresenter>(world));
            continue;
        }
        auto popup = WaitForTop<UI::Popup::RatePopupPresenter>(world);
        ASSERT_TRUE(popup);
        EXPECT_EQ(reviews->TimeShowReview, 1) << "counted at the open";
        EXPECT_EQ(reviews->LevelShowedRatePopup, std::vector<int>{level});
        EXPECT_FALSE(rate.IsCompleted()) << "waits for the popup";
        popup->View->NotNowBtn()->Press();
        EXPECT_TRUE(GameWorld::FramesUntil([&] { return rate.IsCompleted(); }, 3));
        GameWorld::FramesUntil([&] { return !Top<UI::Popup::RatePopupPresenter>(world); }, 3);
    }

    // A close that passes the popup's buttons by (the screen manager closing the top) ends the wait too.
    reviews->LevelShowedRatePopup.clear();
    misc->LevelShowRate = {level};
    auto rate = manager->ShowRate();
    ASSERT_TRUE(WaitForTop<UI::Popup::RatePopupPresenter>(world));
    Screens(world)->CloseCurrentScreen().Forget();
    EXPECT_TRUE(GameWorld::FramesUntil([&] { return rate.IsCompleted(); }, 3));
}

TEST_F(GameSceneManagerTest, AWinOnAListedLevelWaitsForTheRatePopupALossNeverShowsIt)
{
    Engine::LogCapture log;
    misc->LevelShowRate = {1};
    misc->TimeShowReviewApp = 3;
    bus->Fire(Signals::ShowLosePopupSignal{});
    auto lose = WaitForTop<UI::Popup::LosePopupPresenter>(world);
    ASSERT_TRUE(lose) << "the lose popup, and no rate popup, after a loss";
    EXPECT_EQ(log.Count("[GameScene] Lost level 1"), 1u);
    lose->View->ReplayBtn()->Press();
    EXPECT_TRUE(GameWorld::FramesUntil([&] { return !world.state->IsLevelCompleted; }, 3)) << "the level again";
    EXPECT_EQ(world.state->CurrentLevelData->LevelID, 1);

    bus->Fire(Signals::ShowWinPopupSignal{});
    auto popup = WaitForTop<UI::Popup::RatePopupPresenter>(world);
    ASSERT_TRUE(popup);
    GameWorld::Frames(60);
    EXPECT_FALSE(Top<UI::Popup::WinPopupPresenter>(world)) << "nothing follows until it closes";
    popup->View->NotNowBtn()->Press();
    EXPECT_TRUE(WaitForTop<UI::Popup::WinPopupPresenter>(world)) << "then the win popup";
}

// The gift claim after a win: a gift of the level at the frontier, handed out of the pool; none on a level
// without a gift, on a replay (whose gift still leaves the pool) or when the pool has nothing left to give.
TEST_F(GameSceneManagerTest, TheGiftClaimFollowsAFrontierGiftLevelOnly)
{
    auto level = std::make_shared<GameData::LevelData>(*world.state->CurrentLevelData);
    level->LevelRewardType = misc->DecorationRewardType;
    const int id = level->LevelID;
    world.state->CurrentLevelData = level;

    world.player->ClassicModeData.MaxUnlockLevel = id + 1;
    const int before = world.state->lowestPriceDecorationGetByGift;
    EXPECT_FALSE(manager->NextActionOpenClaimItem(level)) << "a replay";
    const int replayGift = world.state->lowestPriceDecorationGetByGift;
    EXPECT_NE(replayGift, before) << "the replay's gift still leaves the pool";
    EXPECT_TRUE(GameData::ItemIdList::Contains(world.player->LockedDecorationIDList, replayGift));

    world.player->ClassicModeData.MaxUnlockLevel = id;
    auto noGift = std::make_shared<GameData::LevelData>(*level);
    noGift->LevelRewardType = "";
    EXPECT_FALSE(manager->NextActionOpenClaimItem(noGift)) << "no gift";
    EXPECT_EQ(world.state->lowestPriceDecorationGetByGift, replayGift);

    std::function<void()> claim = manager->NextActionOpenClaimItem(level);
    ASSERT_TRUE(claim) << "a gift at the frontier";
    const int gift = world.state->lowestPriceDecorationGetByGift;
    EXPECT_NE(gift, replayGift);
    claim();
    auto popup = WaitForTop<UI::Popup::ClaimItemPopupPresenter>(world);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->View->TitleTxt()->GetText(), "SKIN UNLOCK!");
    Screens(world)->CloseCurrentScreen().Forget();
    GameWorld::Frames(30);

    world.state->decorationGetByGift.clear();
    EXPECT_FALSE(manager->NextActionOpenClaimItem(level)) << "nothing left to give: the last gift is not offered again";
    EXPECT_EQ(world.state->lowestPriceDecorationGetByGift, gift);
}

// With a theme and a decoration tried on, the theme alone is offered at its price, and both are put back.
TEST_F(GameSceneManagerTest, TheBuyOfferIsForTheTriedThemeFirstAndEndsTheTryOn)
{
    const int equippedTheme = world.player->CurrentThemeID;
    const int equippedDecoration = world.player->CurrentDecorationID;
    TryOn(2, 3);
    ASSERT_TRUE(manager->IsTryingOn());
    manager->OpenBuyPopup();
    EXPECT_FALSE(manager->IsTryingOn());
    EXPECT_EQ(world.player->CurrentThemeID, equippedTheme);
    EXPECT_EQ(world.player->CurrentDecorationID, equippedDecoration);
    auto popup = WaitForTop<UI::Popup::BuyItemPopupPresenter>(world);
    ASSERT_TRUE(popup);
    const float price = world.run->Project()->Resolve<BlueprintLocal::ShopThemeDataBlueprint>()->GetDataById(2).Price;
    EXPECT_EQ(popup->View->PriceTxt()->GetText(), UI::Popup::BuyItemPopupPresenter::FormatPrice(price));
    Screens(world)->CloseCurrentScreen().Forget();
    GameWorld::Frames(30);

    manager->OpenBuyPopup();
    GameWorld::Frames(30);
    EXPECT_FALSE(Top<UI::Popup::BuyItemPopupPresenter>(world)) << "no try-on, no offer";
}

TEST_F(GameSceneManagerTest, ALossDuringATryOnEndsWithTheBuyOfferAfterTheLosePopup)
{
    TryOn(0, 3);
    bus->Fire(Signals::ShowLosePopupSignal{});
    auto lose = WaitForTop<UI::Popup::LosePopupPresenter>(world);
    ASSERT_TRUE(lose);
    lose->View->ReplayBtn()->Press();
    auto popup = WaitForTop<UI::Popup::BuyItemPopupPresenter>(world);
    ASSERT_TRUE(popup) << "the buy offer follows the lose popup";
    EXPECT_EQ(popup->View->TitleTxt()->GetText(), "DO YOU WANT TO BUY?");
    EXPECT_FALSE(manager->IsTryingOn());
}

// A level build after the first writes the records at once, with the equipped items in place of a try-on (the
// try-on itself goes on): a run that ends without its quit keeps the progress and never equips the tried item.
TEST_F(GameSceneManagerTest, AfterALevelTheProgressIsWrittenWithoutTheTryOn)
{
    auto store = world.run->Project()->Resolve<Engine::PreferenceStore>();
    const int equippedTheme = world.player->CurrentThemeID;
    TryOn(2, 0);
    world.player->ClassicModeData.MaxUnlockLevel = 3;
    world.levels->ReGenerateLevel();
    const std::string stored = store->GetString("LD-UserLocalData");
    EXPECT_NE(stored.find("\"MaxUnlockLevel\":3"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"CurrentThemeID\":" + std::to_string(equippedTheme)), std::string::npos) << stored;
    EXPECT_EQ(world.player->CurrentThemeID, 2) << "the try-on goes on";
}
