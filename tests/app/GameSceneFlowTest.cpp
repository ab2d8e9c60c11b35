// The result screens played through, headless, as a player meets them: the executable's containers and game
// scene with the game screen over the level and the win and lose popups of the game scene manager
// (GameSceneFlow.h), levels played by strokes on the touch screen, the popups' buttons and the advert's
// close button tapped, the advert stand-ins of the shipped settings. Each run checks the balance and the
// progress in the record as it is saved, and saves a frame of its popup under the build folder (shots/).
#include "GameSceneFlow.h"

#include "engine/input/Input.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "tests/support/LevelScripts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

using GameTesting::Corridor;
using GameTesting::GameSceneFlow;
using GameTesting::GameWorld;
using GameTesting::LevelScript;
using UI::Popup::LosePopupPresenter;
using UI::Popup::WinPopupPresenter;

class GameSceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start();
        flow = std::make_unique<GameSceneFlow>(world);
        // The rewarded advert loads a couple of seconds after start-up.
        GameWorld::FramesUntil([&] { return flow->ads->IsRewardReady(); });
    }
    void TearDown() override { flow.reset(); }

    // Makes `record` the current level at the frontier (level 1) and builds it.
    void Play(const BlueprintLocal::LevelDataRecord& record, bool bonus = false)
    {
        world.player->ClassicModeData.MaxUnlockLevel = 1;
        auto level = std::make_shared<GameData::LevelData>(record);
        level->IsBonusLevel = bonus;
        world.state->CurrentLevelData = level;
        world.levels->ReGenerateLevel();
        GameWorld::Frames(2);
    }
    void Stroke(const std::vector<Engine::Vector2>& points, int frames)
    {
        LevelScript script(5);
        script.Stroke(70, points);
        Engine::Input::PlayScript(script.Script());
        GameWorld::Frames(frames);
    }
    // A finger's tap on a UI element (pressed in one frame, released in the next), then `settle` frames.
    static void Tap(const Engine::Component* target, int settle = 25)
    {
        Engine::Rect r = Engine::RectTransformUtility::ScreenBounds(*Engine::RectTransform::Of(target->gameObject()));
        Tap({r.x + r.width / 2, r.y + r.height / 2}, settle);
    }
    static void Tap(Engine::Vector2 at, int settle = 25)
    {
        Engine::Input::QueueFingerDown(0, at);
        GameWorld::Frame();
        Engine::Input::QueueFingerUp(0, at);
        GameWorld::Frames(1 + settle);
    }
    // The rewarded advert on screen runs its countdown out and is closed by its close button.
    void WatchAdvert()
    {
        ASSERT_TRUE(Engine::AdOverlay::IsPresenting());
        GameWorld::Frames(6 * 60);
        std::optional<Engine::Vector2> close = Engine::AdOverlay::CloseButtonScreenPosition();
        ASSERT_TRUE(close);
        Tap(*close);
        EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
    }
    void Shoot(const std::string& name)
    {
        std::filesystem::create_directories(APP_SHOTS_DIR);
        world.SaveScreenshot(std::string(APP_SHOTS_DIR) + "/" + name + ".png");
    }
    // The player's record as the local data store writes it.
    nlohmann::json Saved()
    {
        world.run->Project()->Resolve<Kelvane::Scripts::LocalData::HandleLocalDataServices>()->StoreAllToLocal();
        return nlohmann::json::parse(world.preferences->GetString("LD-UserLocalData"));
    }
    int SavedCoins() { return Saved()["CoinArchived"].get<int>(); }
    int SavedFrontier() { return Saved()["ClassicModeData"]["MaxUnlockLevel"].get<int>(); }
    int ClassicReward(int id) const
    {
        return world.run->Project()->Resolve<BlueprintLocal::ClassicLevelDataBlueprint>()->GetDataById(id).CoinReward;
    }

    GameWorld world{GameWorld::Options{true, 1}};
    std::unique_ptr<GameSceneFlow> flow;
};

const std::vector<std::pair<std::string, float>> WinningCorridor = {{"player", -2}, {"target", 1}};
const std::vector<std::pair<std::string, float>> LosingCorridor = {{"player", -2}, {"hole", 0}};

TEST_F(GameSceneFlowTest, AWonLevelPaysItsRewardByNext)
{
    Play(Corridor(1, 5, WinningCorridor));
    const int coins = SavedCoins();
    EXPECT_EQ(flow->gameScreen->View->LevelTxt()->GetText(), "Level 1");
    Stroke({{-2, 0}, {1.3f, 0}}, 260);
    auto win = flow->WaitForTop<WinPopupPresenter>();
    ASSERT_TRUE(win);
    Shoot("flow-win");
    EXPECT_EQ(win->PlusCoin(), ClassicReward(1));
    Tap(win->View->NextBtn(), 150);
    EXPECT_EQ(SavedCoins(), coins + ClassicReward(1));
    EXPECT_EQ(SavedFrontier(), 2);
    EXPECT_EQ(world.state->CurrentLevelData->LevelID, 2);
    EXPECT_EQ(flow->Wins(), 1);
    EXPECT_EQ(flow->screens->CurrentActiveScreen().Value(), flow->gameScreen);
    EXPECT_EQ(flow->gameScreen->View->LevelTxt()->GetText(), "Level 2");
}

TEST_F(GameSceneFlowTest, AWonLevelClaimedByAdvertPaysTheMultipliedRewardOnce)
{
    Play(Corridor(1, 5, WinningCorridor));
    const int coins = SavedCoins();
    Stroke({{-2, 0}, {1.3f, 0}}, 260);
    auto win = flow->WaitForTop<WinPopupPresenter>();
    ASSERT_TRUE(win);
    const int multiplied = ClassicReward(1) * win->MultiCoin();
    Tap(win->View->ClaimBtn(), 0);
    Shoot("flow-win-claim-advert");
    WatchAdvert();
    GameWorld::Frames(150);
    Shoot("flow-win-claimed");
    EXPECT_EQ(SavedCoins(), coins + multiplied);
    EXPECT_EQ(SavedFrontier(), 2);
    GameWorld::Frames(120);
    EXPECT_EQ(SavedCoins(), coins + multiplied) << "paid once";
}

TEST_F(GameSceneFlowTest, ALostLevelIsReplayed)
{
    Play(Corridor(1, 5, LosingCorridor));
    const int coins = SavedCoins();
    Stroke({{-2, 0}, {0, 0}}, 260);
    auto lose = flow->WaitForTop<LosePopupPresenter>();
    ASSERT_TRUE(lose);
    Shoot("flow-lose");
    Tap(lose->View->ReplayBtn(), 40);
    EXPECT_EQ(SavedCoins(), coins);
    EXPECT_EQ(SavedFrontier(), 1);
    EXPECT_EQ(world.state->CurrentLevelData->LevelID, 1);
    GameWorld::Frames(120);
    EXPECT_EQ(flow->Losses(), 1);
    EXPECT_EQ(flow->screens->CurrentActiveScreen().Value(), flow->gameScreen);
}

TEST_F(GameSceneFlowTest, ALostLevelIsSkippedByAdvert)
{
    Play(Corridor(1, 5, LosingCorridor));
    const int coins = SavedCoins();
    Stroke({{-2, 0}, {0, 0}}, 260);
    auto lose = flow->WaitForTop<LosePopupPresenter>();
    ASSERT_TRUE(lose);
    Tap(lose->View->SkipBtn(), 0);
    WatchAdvert();
    GameWorld::Frames(40);
    EXPECT_EQ(SavedCoins(), coins);
    EXPECT_EQ(SavedFrontier(), 2);
    EXPECT_EQ(world.state->CurrentLevelData->LevelID, 2);
}

// Three seconds on the clock and no stroke: 00:00 four seconds after the build, then the lose popup.
TEST_F(GameSceneFlowTest, ATimedLevelIsLostWhenItsClockRunsOut)
{
    auto record = Corridor(1, 5, WinningCorridor);
    record.Timer = 3;
    Play(record);
    const int coins = SavedCoins();
    EXPECT_EQ(flow->gameScreen->View->ClockTxt()->GetText(), "00:03");
    GameWorld::Frames(2 * 60);
    Shoot("flow-clock");
    auto lose = flow->WaitForTop<LosePopupPresenter>();
    ASSERT_TRUE(lose);
    EXPECT_EQ(flow->gameScreen->View->ClockTxt()->GetText(), "00:00");
    EXPECT_EQ(flow->Losses(), 1);
    Shoot("flow-clock-lose");
    Tap(lose->View->ReplayBtn(), 40);
    EXPECT_EQ(SavedCoins(), coins);
    EXPECT_EQ(SavedFrontier(), 1);
}

// A bonus level: a coin on every cell (the one under the boy is his at once), its notice, then the walk to the
// far end; the last coin ends it, x5 on what was collected.
TEST_F(GameSceneFlowTest, ABonusLevelEndsAtItsLastCoin)
{
    auto record = Corridor(1, 5, {{"player", -2}});
    record.CoinReward = 5;
    const int coins = SavedCoins();
    Play(record, true);
    ASSERT_TRUE(flow->gameScreen->View->BonusNotify()->ActiveInHierarchy());
    EXPECT_EQ(flow->gameScreen->View->LevelTxt()->GetText(), "Level Bonus");
    Shoot("flow-bonus-notice");
    Tap(flow->gameScreen->View->PlayBtnForBonus(), 2);
    ASSERT_FALSE(flow->gameScreen->View->BonusNotify()->ActiveInHierarchy());
    Stroke({{-2, 0}, {2, 0}}, 160);
    EXPECT_EQ(flow->Wins(), 0) << "four coins of five";
    auto win = flow->WaitForTop<WinPopupPresenter>();
    ASSERT_TRUE(win);
    Shoot("flow-bonus-win");
    const int collected = 5 * world.run->Project()->Resolve<BlueprintLocal::MiscParamBlueprint>()->CollectCoinToAdd;
    EXPECT_EQ(win->MultiCoin(), 5);
    EXPECT_EQ(win->PlusCoin(), collected);
    EXPECT_EQ(SavedCoins(), coins + 5) << "each coin picked up counts at once";
    Tap(win->View->NextBtn(), 150);
    EXPECT_EQ(SavedCoins(), coins + 5 + collected);
    EXPECT_EQ(SavedFrontier(), 1);
    EXPECT_EQ(flow->Wins(), 1);
}

} // namespace
