// The win popup over the real screen flow, the advert manager on the desktop stand-in and the coin helper: what
// it shows and pays on a classic and on a bonus level, the rewarded multiplier, the gift progress, and every way
// out (next, claim, a tap outside, the back key) paying once and handing over once.
#include "game/ui/winpopup/WinPopupPresenter.h"

#include "ResultPopupTestSupport.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIParticleSystem.h"

#include <limits>

using namespace ResultTesting;
using UI::Popup::WinModel;
using UI::Popup::WinPopupPresenter;

namespace {

class WinPopupTest : public ResultPopupTest {
protected:
    std::shared_ptr<WinPopupPresenter> Win(std::function<void()> followUp = nullptr)
    {
        auto popup = ui->Open<WinPopupPresenter>(std::make_shared<WinModel>(WinModel{std::move(followUp)}));
        return popup;
    }
    int Reward(int levelID) const { return ui->classic->GetDataById(levelID).CoinReward; }
    std::string Text(Engine::Text* text) const { return text->GetText(); }
};

TEST(WinPopupProgress, IsTheShareOfTheWayBetweenTheTwoGiftLevels)
{
    struct Case {
        int frontier, last, next;
        float value;
    } cases[] = {{15, 10, 20, 0.5f}, {10, 10, 20, 0}, {20, 10, 20, 1}, {7, 0, 5, 1.4f}, {12, 12, 12, 0}, {3, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(WinPopupPresenter::GiftProgressValue(c.frontier, c.last, c.next), c.value)
            << c.frontier << " between " << c.last << " and " << c.next;
    }
}

// A classic level at the frontier: the frontier's reward plus the coins collected, a multiplier from x2 to x5,
// both bars filling to the gift progress in 1 s, the game already on the next level. Next plays the coins in,
// the popup closes 2 s later and pays once; the next level is built.
TEST_F(WinPopupTest, NextPaysTheLevelsRewardAndBuildsTheNextLevel)
{
    Played(7, 7);
    ui->player->ClassicModeData.LastLevelContainGift = 5;
    ui->player->ClassicModeData.NearestAheadLevelContainGift = 9;
    ui->state->CoinCollected = 3;
    ui->player->CoinArchived = 40;
    ui->Drawing(true);
    auto popup = Win();
    const int pay = Reward(7) + 3;
    EXPECT_EQ(popup->PlusCoin(), pay);
    EXPECT_EQ(Text(popup->View->PlusCoinTxt()), std::to_string(pay));
    EXPECT_GE(popup->MultiCoin(), 2);
    EXPECT_LE(popup->MultiCoin(), 5);
    EXPECT_EQ(Text(popup->View->MultiCoinTxt()), "x" + std::to_string(popup->MultiCoin()));
    EXPECT_EQ(Text(popup->View->CoinTxt()), "40");
    EXPECT_EQ(ui->state->CurrentLevelData->LevelID, 8) << "moved on as it opened";
    EXPECT_EQ(ui->player->ClassicModeData.MaxUnlockLevel, 8);
    EXPECT_TRUE(Shown(popup->View->ProgressContainer()));
    EXPECT_EQ(Frame(popup->View->WinSkeleton()).rfind("boy_Win_", 0), 0u) << Frame(popup->View->WinSkeleton());
    Seconds(1);
    // The gift levels as the game scene manager has just set them, against the frontier the level was won at:
    // (7 - 5) / (9 - 5).
    EXPECT_FLOAT_EQ(popup->View->BarProgress()->Value(), 0.5f);
    EXPECT_FLOAT_EQ(popup->View->GiftProgress()->Value(), 0.5f);
    EXPECT_TRUE(ui->audio->SfxSource("victory2")->IsPlaying());
    ui->Shoot("win-popup", GAME_UI_SHOTS_DIR);

    ui->Tap(popup->View->NextBtn()); // and the frames of a settle: 0.4 s
    EXPECT_TRUE(popup->IsCounting());
    EXPECT_TRUE(Shown(popup->View->CoinFx()));
    popup->View->NextBtn()->Press(); // a second tap is not taken
    Seconds(1);
    ui->Shoot("win-popup-coins", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    EXPECT_EQ(ui->player->CoinArchived, 40) << "the coins arrive when it closes";
    Seconds(0.8);
    EXPECT_EQ(Text(popup->View->CoinTxt()), std::to_string(40 + pay)) << "counted up";
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(ui->player->CoinArchived, 40 + pay);
    EXPECT_EQ(ui->state->CoinCollected, 0);
    EXPECT_EQ(Builds(), 1u);
    Seconds(3);
    EXPECT_EQ(ui->player->CoinArchived, 40 + pay);
    EXPECT_TRUE(OnTop(game));
}

// Claim with its advert paying: the multiplied total counts in while the reward text keeps the plain amount.
TEST_F(WinPopupTest, AClaimedRewardPaysTheMultipliedCoinsOnce)
{
    Played(7, 7);
    ui->player->CoinArchived = 0;
    auto popup = Win();
    const int plain = popup->PlusCoin();
    const int total = plain * popup->MultiCoin();
    ui->Tap(popup->View->ClaimBtn());
    ASSERT_TRUE(Engine::AdOverlay::IsPresenting());
    ui->Drawing(true);
    ui->Shoot("win-popup-claim-advert", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    Seconds(1.2); // the advert's countdown, then its reward
    ui->CloseAdvert();
    EXPECT_EQ(popup->PlusCoin(), total);
    EXPECT_EQ(Text(popup->View->PlusCoinTxt()), std::to_string(plain));
    Seconds(2.5);
    EXPECT_EQ(ui->player->CoinArchived, total);
    EXPECT_EQ(Text(popup->View->CoinTxt()), std::to_string(total));
    EXPECT_EQ(Builds(), 1u);
}

// Claim offline pays the plain reward; with no advert ready nothing happens and both buttons stay live.
TEST_F(WinPopupTest, ClaimWithoutAnAdvertPaysThePlainRewardOfflineAndWaitsOnline)
{
    GameUiTesting::GameUiOptions options;
    options.rewardedFillRate = 0;
    Make(options);
    Played(7, 7);
    auto popup = Win();
    ui->Tap(popup->View->ClaimBtn());
    EXPECT_FALSE(popup->IsCounting());
    EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
    Engine::Reachability::SetOverride(false);
    const int plain = popup->PlusCoin();
    ui->Tap(popup->View->ClaimBtn());
    Seconds(2.5);
    Engine::Reachability::SetOverride(true);
    EXPECT_EQ(ui->player->CoinArchived, plain);
    EXPECT_EQ(Builds(), 1u);
}

// A bonus level: x5, the coins collected on it, no gift progress.
TEST_F(WinPopupTest, ABonusLevelPaysItsCollectedCoinsAtX5WithoutProgress)
{
    Played(4, 5, true);
    ASSERT_TRUE(ui->state->CurrentLevelData->IsBonusLevel);
    ui->state->CoinCollected = 12;
    auto popup = Win();
    EXPECT_EQ(popup->MultiCoin(), 5);
    EXPECT_EQ(popup->PlusCoin(), 12);
    EXPECT_FALSE(Shown(popup->View->ProgressContainer()));
    EXPECT_EQ(ui->state->CurrentLevelData->LevelID, 5);
    EXPECT_FALSE(ui->state->CurrentLevelData->IsBonusLevel);
}

// A tap outside or the back key goes on as next (no advert), pays once and builds once; with a follow-up in the
// model the follow-up runs in place of the build.
TEST_F(WinPopupTest, ACloseFromOutsideGoesOnAsNextAndAFollowUpReplacesTheBuild)
{
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "tap outside");
        Played(7, 7);
        ui->player->CoinArchived = 0;
        int followUps = 0;
        auto popup = Win(backKey ? std::function<void()>([&] { ++followUps; }) : nullptr);
        const int plain = popup->PlusCoin();
        CloseFromOutside(backKey);
        EXPECT_TRUE(popup->IsCounting());
        EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
        CloseFromOutside(backKey); // again while it counts: the count closes it once
        Seconds(2.5);
        EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
        EXPECT_EQ(ui->player->CoinArchived, plain);
        EXPECT_EQ(Builds(), backKey ? 1u : 1u);
        EXPECT_EQ(followUps, backKey ? 1 : 0);
        EXPECT_TRUE(OnTop(game));
    }
}

// Whatever the table holds, the balance stays between 0 and the integer limit; a refused value is logged once.
TEST_F(WinPopupTest, ABadRewardNeverTakesTheBalanceBelowZeroOrPastTheLimit)
{
    const int max = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int reward, collected, balance, expected;
    } cases[] = {
        {"a reward below zero", -50, 2, 10, 12},
        {"a reward at the limit", max, 5, 0, max},
        {"a balance near the limit", 100, 0, max - 10, max - 10},
    };
    auto& record = const_cast<BlueprintLocal::LevelDataRecord&>(ui->classic->GetDataById(7));
    const int shipped = record.CoinReward;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.CoinReward = c.reward;
        Played(7, 7);
        ui->state->CoinCollected = c.collected;
        ui->player->CoinArchived = c.balance;
        Engine::LogCapture log;
        auto popup = Win();
        ui->Tap(popup->View->NextBtn());
        Seconds(2.5);
        EXPECT_EQ(ui->player->CoinArchived, c.expected);
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), c.reward < 0 || c.balance > 0 ? 1u : 0u);
    }
    record.CoinReward = shipped;
}

} // namespace
