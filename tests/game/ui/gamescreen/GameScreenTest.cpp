// The screen over a level, over the real screen flow with the advert manager on the desktop stand-in: the title,
// the clock of a timed level second by second and its end, the clock held while an advert it asked for is on
// screen, the bonus level's notice and its end by the last coin, and the buttons.
#include "game/ui/gamescreen/GameScreenPresenter.h"

#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/model/signals/EatCoinSignal.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/model/signals/UndoSignal.h"
#include "tests/support/GameUiStage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using UI::Screen::GameScreenPresenter;

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameUiTesting::GameUiOptions options;
        options.bind = [](Engine::DiContainer& c) { c.Bind<Managers::CasualSceneDirector>().AsSingle(); };
        ui = std::make_unique<GameUiTesting::GameUiStage>(options);
        bus = ui->stage->project->Resolve<Engine::SignalBus>();
        subscriptions.push_back(
            bus->SubscribeScoped<Signals::ShowWinPopupSignal>([this] { results.push_back("win"); }));
        subscriptions.push_back(
            bus->SubscribeScoped<Signals::ShowLosePopupSignal>([this] { results.push_back("lose"); }));
        subscriptions.push_back(bus->SubscribeScoped<Signals::UndoSignal>([this] { results.push_back("undo"); }));
        subscriptions.push_back(bus->SubscribeScoped<Signals::SetCanDrawSignal>(
            [this](const Signals::SetCanDrawSignal& s) { results.push_back(s.Value ? "draw" : "no-draw"); }));
    }
    void TearDown() override
    {
        subscriptions.clear();
        Engine::Time::SetFakeUtcNow(std::nullopt);
        ui.reset();
    }

    // Makes a level of the given kind current (as a build does) and opens the screen over it.
    void Play(int timer, bool bonus = false, int coins = 0)
    {
        UseLevel(timer, bonus, coins);
        screen = ui->Open<GameScreenPresenter>();
        results.clear();
    }
    void UseLevel(int timer, bool bonus = false, int coins = 0)
    {
        BlueprintLocal::LevelDataRecord record;
        record.LevelID = 12;
        record.LevelSize = {1, 1};
        record.TileData = "[]";
        record.ElementData = "[]";
        record.Timer = timer;
        record.CoinReward = coins;
        record.Character = "boy";
        auto level = std::make_shared<GameData::LevelData>(record);
        level->IsBonusLevel = bonus;
        ui->state->CurrentLevelData = level;
        ui->state->CoinCollected = 0;
    }
    std::string Clock() const
    {
        Engine::Text* clock = screen->View->ClockTxt();
        return clock->gameObject().ActiveInHierarchy() ? clock->GetText() : "(hidden)";
    }
    bool NoticeShown() const { return screen->View->BonusNotify()->ActiveInHierarchy(); }
    void Seconds(double seconds) { ui->stage->Step(static_cast<int>(seconds * 60 + 0.5)); }

    std::unique_ptr<GameUiTesting::GameUiStage> ui;
    std::shared_ptr<Engine::SignalBus> bus;
    std::vector<Engine::ScopedSignalSubscription> subscriptions;
    std::vector<std::string> results;
    std::shared_ptr<GameScreenPresenter> screen;
};

TEST(GameScreenClock, TextsMinutesAndTwoDigitSeconds)
{
    const std::pair<int, const char*> cases[] = {{75, "01:15"}, {5, "00:05"},  {9, "00:09"},   {10, "00:10"},
                                                 {0, "00:00"},  {59, "00:59"}, {600, "010:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(GameScreenPresenter::ConvertSecondToMinute(seconds), text) << seconds;
    }
}

TEST_F(GameScreenTest, TheTitleNamesTheLevelAndAnUntimedLevelHasNoClock)
{
    Play(0);
    EXPECT_EQ(screen->View->LevelTxt()->GetText(), "Level 12");
    Seconds(10);
    EXPECT_EQ(Clock(), "(hidden)");
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(results.empty());
}

// 3 s: 00:03 at once, 00:02 after 2 s, 00:01 after 3 s, 00:00 after 4 s with the end; a bonus level's clock
// running out wins it with what was collected.
TEST_F(GameScreenTest, AClockCountsDownAfterItsFirstSecondAndEndsTheLevelAtZero)
{
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus" : "classic");
        Play(3, bonus);
        // From the moment the clock is set up: the build of a classic level, the notice's play on a bonus one.
        if (bonus) {
            EXPECT_EQ(screen->View->LevelTxt()->GetText(), "Level Bonus");
            EXPECT_EQ(Clock(), "(hidden)") << "the notice first";
            screen->View->PlayBtnForBonus()->Press();
            EXPECT_FALSE(NoticeShown());
        } else {
            bus->Fire(Signals::GenerateLevelSignal{});
        }
        EXPECT_EQ(Clock(), "00:03");
        Seconds(1.95);
        EXPECT_EQ(Clock(), "00:03");
        Seconds(0.1);
        EXPECT_EQ(Clock(), "00:02");
        Seconds(1);
        EXPECT_EQ(Clock(), "00:01");
        EXPECT_TRUE(results.empty());
        Seconds(1);
        EXPECT_EQ(Clock(), "00:00");
        EXPECT_EQ(results, (std::vector<std::string>{"no-draw", bonus ? "win" : "lose"}));
        Seconds(5);
        EXPECT_EQ(results.size(), 2u) << "one end";
        screen->CloseView();
        ui->stage->Settle();
    }
}

// Undo with an interstitial ready: the clock stands while the advert is on screen and goes on once it is closed;
// undo itself always reaches the level.
TEST_F(GameScreenTest, TheClockStandsWhileTheUndoAdvertIsOnScreen)
{
    ui->player->ClassicModeData.MaxUnlockLevel = 10;
    Engine::Time::SetFakeUtcNow(std::chrono::system_clock::now());
    Engine::Time::AdvanceFakeUtcNow(std::chrono::minutes(5));
    Play(30);
    Seconds(3);
    ASSERT_EQ(Clock(), "00:28");
    ASSERT_TRUE(ui->ads->IsInterReady());
    ui->Tap(screen->View->UndoBtn());
    EXPECT_EQ(results, std::vector<std::string>{"undo"});
    ASSERT_TRUE(Engine::AdOverlay::IsPresenting());
    EXPECT_TRUE(screen->IsPauseClock());
    Seconds(6);
    EXPECT_EQ(Clock(), "00:28");
    ui->CloseAdvert();
    EXPECT_FALSE(screen->IsPauseClock());
    Seconds(2);
    EXPECT_EQ(Clock(), "00:26");

    // Straight after that advert the capping clock refuses another: undo neither shows one nor stops the clock.
    ui->Tap(screen->View->UndoBtn());
    EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
    EXPECT_FALSE(screen->IsPauseClock());
}

// The rewarded skip: the clock stands under its advert; once it has paid, the level is won.
TEST_F(GameScreenTest, SkipWinsTheLevelOnceItsRewardedAdvertHasPaid)
{
    Play(30);
    Seconds(3);
    ui->Tap(screen->View->SkipBtn());
    ASSERT_TRUE(Engine::AdOverlay::IsPresenting());
    EXPECT_TRUE(screen->IsPauseClock());
    EXPECT_TRUE(results.empty());
    Seconds(2); // the advert's countdown
    ui->CloseAdvert();
    EXPECT_EQ(results, std::vector<std::string>{"win"});
    EXPECT_FALSE(screen->IsPauseClock());
}

// A rewarded advert that fails to show ends as a closed one: the clock goes on and the level is not won.
TEST_F(GameScreenTest, AnAdvertThatFailsToShowLetsTheClockGoOn)
{
    Play(30);
    Seconds(3);
    ui->mediation->QueueShow(Engine::AdFormat::Rewarded, {{Engine::AdShowStep::DisplayFailed}});
    ui->Tap(screen->View->SkipBtn());
    EXPECT_FALSE(screen->IsPauseClock());
    EXPECT_FALSE(ui->ads->IsShowingFullScreenAd());
    const std::string shown = Clock();
    Seconds(2);
    EXPECT_NE(Clock(), shown);
    EXPECT_TRUE(results.empty());
}

// The last coin of a bonus level ends it at once, clock or not; the clock running out later changes nothing.
TEST_F(GameScreenTest, TheLastCoinOfABonusLevelWinsItAtOnce)
{
    Play(5, true, 3);
    ui->Tap(screen->View->PlayBtnForBonus());
    results.clear();
    const int perCoin = ui->misc->CollectCoinToAdd;
    for (int coin = 1; coin <= 3; ++coin) {
        ui->state->CoinCollected += perCoin;
        bus->Fire(Signals::EatCoinSignal{});
        EXPECT_EQ(results.size(), coin == 3 ? 2u : 0u) << coin;
    }
    EXPECT_EQ(results, (std::vector<std::string>{"no-draw", "win"}));
    Seconds(8);
    EXPECT_EQ(results.size(), 2u);
}

// Skip on the bonus notice: no coins, the next level built, and no notice over the classic level that follows.
TEST_F(GameScreenTest, SkippingTheBonusNoticeMovesOnWithoutCoinsAndTakesTheNoticeAway)
{
    ui->player->ClassicModeData.MaxUnlockLevel = 4;
    ui->state->UpdateToMaxLevelUnlock();
    ui->state->OnNextLevel(); // level 4 won: the bonus level after it
    ASSERT_TRUE(ui->state->CurrentLevelData->IsBonusLevel);
    screen = ui->Open<GameScreenPresenter>();
    ASSERT_TRUE(NoticeShown());
    const int balance = ui->player->CoinArchived;
    ui->Tap(screen->View->SkipBtnForBonus());
    EXPECT_EQ(ui->player->CoinArchived, balance);
    EXPECT_EQ(ui->levels->builds.size(), 1u);
    EXPECT_FALSE(ui->state->CurrentLevelData->IsBonusLevel);
    EXPECT_EQ(ui->state->CurrentLevelData->LevelID, 5);
    EXPECT_FALSE(NoticeShown()) << "a classic level has no notice: its skip would pass the level for nothing";
}

// Many opens later one tap still clicks once and asks for one advert.
TEST_F(GameScreenTest, EveryOpenBindsTheButtonsAfresh)
{
    Play(0);
    for (int i = 0; i < 4; ++i) {
        ui->stage->Await(ui->stage->manager->OpenScreen<GameScreenPresenter>());
        screen->HideView();
        ui->stage->Await(ui->stage->manager->OpenScreen<GameScreenPresenter>());
    }
    ui->stage->Settle();
    int undos = 0;
    results.clear();
    ui->Tap(screen->View->UndoBtn());
    for (const auto& r : results) {
        undos += r == "undo";
    }
    EXPECT_EQ(undos, 1);
}

} // namespace
