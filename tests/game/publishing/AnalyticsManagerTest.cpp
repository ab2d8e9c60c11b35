// The analytics vocabulary as it goes out through the publishing root: level events with their parameters as
// text, one parameter per event, and the time played.
#include "PublishingTestSupport.h"

#include <gmock/gmock.h>

namespace PublishingTesting {
namespace {

using Engine::AnalyticsEvent;
using ::testing::ElementsAre;

// Builds an expected event with exactly one parameter. The tests name std::string or int64_t for
// the value outright, so that it has the type the sent event must carry: 7 as text is not the same
// as the number 7.
AnalyticsEvent Event(std::string name, std::string parameter, Engine::AnalyticsValue value)
{
    return {std::move(name), {{std::move(parameter), std::move(value)}}};
}

class AnalyticsManagerTest : public PublishingWorld {
protected:
    void SetUp() override
    {
        // The base goes first: it creates the container, the SDKs and the bus that Build() binds
        // and starts. Build() then drops the start-up events, so each test counts from an empty
        // list.
        PublishingWorld::SetUp();
        Build();
    }
};

TEST_F(AnalyticsManagerTest, ALevelStartsWithItsNameThenTheLevelThenTheCoins)
{
    player->CoinArchived = 120;
    Playing(7);
    analyticsManager->LogLevelStart();
    Playing(4, true); // the bonus level played after classic level 4
    analyticsManager->LogLevelStart();
    // One start gives three events: a bare one named after the level, then level_start twice. For
    // the bonus level the suffix shows only in the name, level_4_bonus, while the level parameter
    // stays "4".
    EXPECT_THAT(analyticsSdk->Events(),
                ElementsAre(AnalyticsEvent{"level_7", {}}, Event("level_start", "level", std::string("7")),
                            Event("level_start", "current_gold", std::string("120")),
                            AnalyticsEvent{"level_4_bonus", {}}, Event("level_start", "level", std::string("4")),
                            Event("level_start", "current_gold", std::string("120"))));
}

TEST_F(AnalyticsManagerTest, AWinSendsTheLevelThenTheTimePlayedSinceTheStartOrThePreviousWin)
{
    Playing(3);
    analyticsManager->LogLevelStart();
    Advance(12.5);
    analyticsManager->LogLevelCompleted();
    Advance(4);
    analyticsManager->LogLevelCompleted(); // a second win counts from the first
    analyticsManager->LogLevelFail();
    // Skips the three events of LogLevelStart(): level_3, then level_start with the level and with
    // the coins.
    std::vector<AnalyticsEvent> results(analyticsSdk->Events().begin() + 3, analyticsSdk->Events().end());
    // The second win reports 4, not 16.5, because the first win restarts the count. The text
    // carries no trailing zeros, and a fail sends the level without a time.
    EXPECT_THAT(results, ElementsAre(Event("level_complete", "level", std::string("3")),
                                     Event("level_complete", "timeplayed", std::string("12.5")),
                                     Event("level_complete", "level", std::string("3")),
                                     Event("level_complete", "timeplayed", std::string("4")),
                                     Event("level_fail", "level", std::string("3"))));
}

TEST_F(AnalyticsManagerTest, NoLevelEventWhileNoLevelIsCurrent)
{
    // Playing() was not called, so the test has set no current level and each of the three calls
    // must send nothing.
    analyticsManager->LogLevelStart();
    analyticsManager->LogLevelCompleted();
    analyticsManager->LogLevelFail();
    EXPECT_TRUE(analyticsSdk->Events().empty());
}

TEST_F(AnalyticsManagerTest, TheCheckPointNeedsTheFrontierLevelWithinTheFirstTwenty)
{
    struct Case {
        int level;
        int frontier;
        bool sent;
    };
    // Level 4 with frontier 5 is a replay and sends nothing; 20 is the last level that counts, and
    // 21 fails even though it is the frontier.
    for (const Case& c : {Case{5, 5, true}, Case{4, 5, false}, Case{20, 20, true}, Case{21, 21, false}}) {
        SCOPED_TRACE(c.level);
        // Without this, Names() would still hold the event of an earlier case.
        analyticsSdk->Clear();
        player->ClassicModeData.MaxUnlockLevel = c.frontier;
        Playing(c.level);
        analyticsManager->LogCheckPoint();
        EXPECT_EQ(analyticsSdk->Names(),
                  c.sent ? std::vector<std::string>{"level_" + std::to_string(c.level)} : std::vector<std::string>{});
    }
}

TEST_F(AnalyticsManagerTest, VirtualCurrencyEventsGoOutThreeTimesOneFactEach)
{
    analyticsManager->LogEarnVirtualCurrency("coin", 50, "win");
    analyticsManager->LogSpendVirtualCurrency("coin", 30, "pencil");
    // The amount goes out as a number, unlike the level and coin values of the level events, which
    // are text.
    EXPECT_THAT(analyticsSdk->Events(),
                ElementsAre(Event("earn_virtual_currency", "virtual_currency_name", std::string("coin")),
                            Event("earn_virtual_currency", "value", int64_t{50}),
                            Event("earn_virtual_currency", "source", std::string("win")),
                            Event("spend_virtual_currency", "virtual_currency_name", std::string("coin")),
                            Event("spend_virtual_currency", "value", int64_t{30}),
                            Event("spend_virtual_currency", "item_name", std::string("pencil"))));
}

} // namespace
} // namespace PublishingTesting
