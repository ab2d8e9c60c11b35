// The daily-reward mission screen drawn over the shipped assets: a card tap spends every card, draws one reward
// id and swaps the grid for the reward view; openings never stack their listeners; the draw follows the table's
// weights. The frame of the covered grid is kept as mission-screen.png under the build folder.
#include "game/ui/mission/MissionScreenPresenter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "tests/game/ui/GameUiStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

using UI::Screen::MissionScreenPresenter;
using UI::Screen::MissionScreenView;

namespace {

// The console lines that are a bare number: the drawn reward ids.
std::vector<std::string> Draws(const Engine::LogCapture& log)
{
    // Checks the mission screen's one-time card pick through what it leaves behind: the drawn id
    // in the log, the state of the cards and the listener counts. The presenter writes the drawn
    // id as a bare number, so a log capture started before the tap, filtered down to such lines,
    // gives the number of draws and their values. The screen tests open the screen through the
    // manager and tap its buttons, while the draw tests call RandomRewardType on a presenter that
    // is never opened.
    std::vector<std::string> draws;
    for (const std::string& line : log.Lines(Engine::LogType::Message)) {
        // Empty lines are ruled out first because all_of is true for an empty range. The minus is
        // let through so that a negative id would show up as a draw too. The unsigned char
        // parameter keeps isdigit within its defined range.
        const bool number = !line.empty() && std::all_of(line.begin(), line.end(),
                                                         [](unsigned char c) { return std::isdigit(c) || c == '-'; });
        if (number) {
            draws.push_back(line);
        }
    }
    return draws;
}

class MissionScreenTest : public GameUiTesting::GameUiTest {
protected:
    void RegisterViews() override { MissionScreenView::RegisterType(); }

    std::shared_ptr<MissionScreenPresenter> Open()
    {
        auto mission = stage->Await(stage->manager->OpenScreen<MissionScreenPresenter>());
        stage->Settle();
        return mission;
    }
    // On a card, child 2 is the cover and child 3 the mark of a spent card.
    static Engine::GameObject& Child(Engine::Button& card, int index)
    {
        return card.transform().GetChild(index).gameObject();
    }
};

TEST_F(MissionScreenTest, ATappedCardSpendsEveryCardDrawsOneRewardAndShowsTheRewardView)
{
    auto mission = Open();
    MissionScreenView& view = *mission->View;
    ASSERT_EQ(view.SelectGridBtnList().size(), 6u);
    for (const auto& card : view.SelectGridBtnList()) {
        EXPECT_TRUE(Child(*card, 2).ActiveSelf()) << "covered";
        EXPECT_FALSE(Child(*card, 3).ActiveSelf()) << "not spent";
    }
    EXPECT_TRUE(view.SelectGridObj()->ActiveSelf());
    EXPECT_FALSE(view.RewardViewObj()->ActiveSelf());
    // Saved before the tap, which hides the grid.
    stage->device->SaveFramePng("mission-screen.png");

    // Starts after the opening, so a number logged while the screen opened is not taken for a
    // draw.
    Engine::LogCapture log;
    Engine::Button& tapped = *view.SelectGridBtnList()[4];
    stage->Tap(tapped.gameObject());
    const std::vector<std::string> draws = Draws(log);
    ASSERT_EQ(draws.size(), 1u) << "one draw, written as a bare number";
    EXPECT_TRUE(dailyRewards->contains(std::stoi(draws[0]))) << draws[0];
    EXPECT_TRUE(ClickPlaying());
    for (const auto& card : view.SelectGridBtnList()) {
        EXPECT_FALSE(card->Interactable());
        // Cards are compared by address: the tapped one, index 4, loses its cover and gets no
        // spent mark, while the other five keep the cover and gain the mark.
        EXPECT_EQ(Child(*card, 3).ActiveSelf(), card.Get() != &tapped) << "the others show as spent";
        EXPECT_EQ(Child(*card, 2).ActiveSelf(), card.Get() != &tapped) << "the picked card is uncovered";
    }
    EXPECT_FALSE(view.SelectGridObj()->ActiveSelf());
    EXPECT_TRUE(view.RewardViewObj()->ActiveSelf());
    // The draw and the reward view leave the balance untouched.
    EXPECT_EQ(player->CoinArchived, 0) << "the reward is not granted";
    stage->Step(3);
    stage->device->SaveFramePng("mission-reward.png");
}

TEST_F(MissionScreenTest, OpeningsNeverStackTheirListenersAndBackClosesTheScreen)
{
    auto mission = Open();
    // The status is Closed right after the tap; Settle then lets the closing finish before the
    // screen is opened again.
    stage->Tap(mission->View->BackBtn()->gameObject());
    EXPECT_EQ(mission->GetScreenStatus(), ScreenFlowTests::ScreenStatus::Closed);
    stage->Settle();
    Open();
    Open(); // an opening while open binds again
    Engine::Button& card = *mission->View->SelectGridBtnList()[0];
    // Three openings have happened by now, two of them without a close in between, and each
    // listener must still be there once.
    EXPECT_EQ(card.OnClick().ListenerCount(), 2) << "the pick and the click sound";
    EXPECT_EQ(mission->View->BackBtn()->OnClick().ListenerCount(), 2);

    Engine::LogCapture log;
    stage->Tap(card.gameObject());
    // The same rule seen from its effect: a pick bound twice would write two numbers.
    EXPECT_EQ(Draws(log).size(), 1u);

    stage->Tap(mission->View->BackBtn()->gameObject());
    stage->Settle();
    // Closing takes off the click sounds as well as the actions, hence 0.
    EXPECT_EQ(card.OnClick().ListenerCount(), 0) << "a closed screen leaves its buttons clean";
    EXPECT_EQ(mission->View->BackBtn()->OnClick().ListenerCount(), 0);
}

// The draw alone: the table's weights and a missing id.
TEST(MissionRewardDrawTest, TheDrawFollowsTheTableWeights)
{
    // The weights add up to 50 + 30 + 20 = 100, so each one reads as a percentage.
    auto table = GameUiTesting::TableOf<BlueprintLocal::DailyRewardDataBlueprint>(
        std::string("ID,RewardType,RewardValue,Prob\n1,Coin,50,50\n2,Coin,100,30\n3,Coin,200,20\n"));
    // The draw needs just the table, so the other dependencies are null; opening this presenter
    // would be another matter.
    MissionScreenPresenter mission(nullptr, nullptr, nullptr, nullptr, table, nullptr);
    // A fixed seed makes each run draw the same sequence.
    Engine::Random::InitState(27);
    std::map<int, int> counts;
    constexpr int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        ++counts[mission.RandomRewardType()];
    }
    // Checked before the lookups below, because operator[] on the map adds an entry for an id that
    // was never drawn.
    EXPECT_EQ(counts.size(), 3u);
    // With 6000 draws the standard deviation of a share is at most about 0.0065, so 0.03 leaves
    // more than four of them as margin.
    EXPECT_NEAR(counts[1] / double(draws), 0.5, 0.03);
    EXPECT_NEAR(counts[2] / double(draws), 0.3, 0.03);
    EXPECT_NEAR(counts[3] / double(draws), 0.2, 0.03);
}

TEST(MissionRewardDrawTest, AMissingIdIsLoggedAndLeftOut)
{
    // Two records numbered 1 and 3: the draw looks at ids 1 and 2, and id 2 is missing.
    auto table = GameUiTesting::TableOf<BlueprintLocal::DailyRewardDataBlueprint>(
        std::string("ID,RewardType,RewardValue,Prob\n1,Coin,50,100\n3,Coin,200,100\n"));
    MissionScreenPresenter mission(nullptr, nullptr, nullptr, nullptr, table, nullptr);
    Engine::LogCapture log;
    // Id 1 carries the full weight of 100, so the result is certain whatever the random number. Id
    // 3 is outside the ids looked at.
    EXPECT_EQ(mission.RandomRewardType(), 1);
    EXPECT_EQ(log.Count("none with ID 2"), 1u);
    // Id 1 alone brings the sum to a full 100, so leaving out the missing id must not raise this
    // message.
    EXPECT_EQ(log.Count("input's probabilities sums to less than 1"), 0u);
}

} // namespace
