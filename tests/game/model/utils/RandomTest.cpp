/*
 * Tests weighted picks and the plain random helpers. GetValueAt takes the draw as an argument, so
 * its rule is checked with exact numbers; GetRandomValue and GetRandomDirection draw for
 * themselves and are checked by their share over many draws. The range and list helpers are
 * checked by what their results may and may not contain.
 */
#include "game/model/utils/RandomUtil.h"
#include "game/model/utils/RandomWithProbabilityUtil.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

using Utils::RandomUtil;
using Utils::RandomWithProbabilityUtil;
using Selection = RandomWithProbabilityUtil::RandomSelection;

namespace {

// The running sum decides: the first entry whose sum reaches the draw wins.
TEST(RandomWithProbabilityUtilTest, TheFirstEntryWhoseRunningSumReachesTheDrawIsPicked)
{
    // The running sums are 0.2 and 1.0.
    const std::array<Selection, 2> pick{Selection(5, 0.2f), Selection(7, 0.8f)};
    // The running sums are 0.6, 1.2 and 1.8, so a draw of at most 1 is settled by the second entry
    // and 3 is out of reach.
    const std::array<Selection, 3> heavy{Selection(1, 0.6f), Selection(2, 0.6f), Selection(3, 0.6f)};
    struct Case {
        // A view only; the arrays above must outlive the cases.
        std::span<const Selection> selections;
        float r;
        int expected;
    };
    // A draw equal to a sum still belongs to that entry: 0.2 gives 5, while 0.2001 moves on to 7.
    for (const Case& c : {Case{pick, 0.0f, 5}, Case{pick, 0.2f, 5}, Case{pick, 0.2001f, 7}, Case{pick, 1.0f, 7},
                          Case{heavy, 0.61f, 2}, Case{heavy, 1.0f, 2}}) {
        EXPECT_EQ(RandomWithProbabilityUtil::GetValueAt(c.selections, c.r), c.expected) << "r = " << c.r;
    }
}

TEST(RandomWithProbabilityUtilTest, WeightsThatNeverReachTheDrawLogAndGiveMinusOne)
{
    Engine::LogCapture log;
    const std::array<Selection, 2> shortSum{Selection(5, 0.2f), Selection(7, 0.3f)};
    // The sum ends at 0.5, short of 0.9.
    EXPECT_EQ(RandomWithProbabilityUtil::GetValueAt(shortSum, 0.9f), -1);
    // With no entries even a draw of 0 finds nothing.
    EXPECT_EQ(RandomWithProbabilityUtil::GetValueAt({}, 0.0f), -1);
    EXPECT_EQ(log.Lines(Engine::LogType::Error),
              (std::vector<std::string>(2, RandomWithProbabilityUtil::SumTooSmallMessage)));
}

// Over a seeded source the picks follow the weights (loosely: 20000 draws, two points either way).
TEST(RandomWithProbabilityUtilTest, SeededDrawsFollowTheWeights)
{
    // A fixed seed makes the shares below come out the same on each run.
    Engine::Random::InitState(1234);
    const std::array<Selection, 3> weights{Selection(1, 0.1f), Selection(2, 0.3f), Selection(3, 0.6f)};
    std::map<int, int> counts;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        ++counts[RandomWithProbabilityUtil::GetRandomValue(weights)];
    }
    EXPECT_EQ(counts.count(-1), 0u);
    for (const Selection& s : weights) {
        // 0.02 of 20000 is 400 draws, so value 1, expected 2000 times, may come up 1600 to 2400
        // times.
        EXPECT_NEAR(counts[s.value] / double(draws), s.probability, 0.02) << "value " << s.value;
    }

    int straight = 0;
    for (int i = 0; i < draws; ++i) {
        const Engine::Vector3 d = RandomWithProbabilityUtil::GetRandomDirection({1, 0, 0});
        // The result is the given direction or one of its two perpendiculars, never the reverse.
        EXPECT_TRUE(d == Engine::Vector3(1, 0, 0) || d == Engine::Vector3(0, 1, 0) || d == Engine::Vector3(0, -1, 0));
        straight += d == Engine::Vector3(1, 0, 0) ? 1 : 0;
    }
    // Straight on is expected in 8000 of the 20000 draws, give or take 400.
    EXPECT_NEAR(straight / double(draws), 0.4, 0.02);
}

// Every value of the range but the excluded ones comes up, the range may start below zero, and a range with
// nothing left is refused.
TEST(RandomUtilTest, ValuesExceptTheExcludedOnesCoverTheRestOfTheRange)
{
    struct Case {
        std::vector<int> exclude;
        // `max` is exclusive: 0 to 5 without 1 and 3 leaves 0, 2 and 4.
        int min, max;
        std::set<int> expected;
    };
    // The last case excludes a value outside the range, which must change nothing.
    for (const Case& c : {Case{{1, 3}, 0, 5, {0, 2, 4}}, Case{{-1}, -3, 1, {-3, -2, 0}}, Case{{9}, 2, 4, {2, 3}}}) {
        std::set<int> seen;
        // At most three values remain in a case, so 400 draws are plenty for each to turn up.
        for (int i = 0; i < 400; ++i) {
            seen.insert(RandomUtil::GetRandomValueExceptValues(c.exclude, c.min, c.max));
        }
        EXPECT_EQ(seen, c.expected) << "[" << c.min << ", " << c.max << ")";
    }
    // The range from 4 up to 5 holds only 4, and that is excluded.
    EXPECT_THROW(RandomUtil::GetRandomValueExcept(4, 4, 5), Engine::ArgumentException);
}

TEST(RandomUtilTest, NoValueStaysThreeTimesInARowAfterAllocation)
{
    // The input has runs of four and three equal values, at both ends too, so it breaks the rule
    // before the call.
    std::vector<int> values{2, 2, 2, 2, 1, 1, 1, 0, 2, 2, 2};
    RandomUtil::AllocateMemberInArray(values, 0, 3);
    ASSERT_EQ(values.size(), 11u);
    // Starts at 2 because each step looks back at the two values before it.
    for (size_t i = 2; i < values.size(); ++i) {
        EXPECT_FALSE(values[i - 2] == values[i - 1] && values[i - 1] == values[i]) << "at " << i;
        EXPECT_TRUE(values[i] >= 0 && values[i] < 3);
    }
    EXPECT_EQ(RandomUtil::GetIndexesOfValueFromArray({4, 1, 4, 4}, 4), (std::vector<int>{0, 2, 3}));
    // An empty list gives 0 instead of throwing.
    EXPECT_EQ(RandomUtil::GetRandomValueInList({}), 0);
}

} // namespace
