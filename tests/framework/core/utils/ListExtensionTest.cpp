/*
 * Checks list helpers that insert at a possibly invalid index, pick or shuffle elements, and build
 * random lists. Random results are tested by properties such as size, range and distinctness
 * instead of exact sequences. Tests that rely on many draws seed the engine's shared generator
 * first, so their outcome repeats from run to run.
 */
#include "framework/core/utils/ListExtension.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using Kelvane::Scripts::Utilities::Extension::ListExtension;

namespace {

TEST(ListExtensionTest, TryInsertInsertsInsideTheListAndAppendsOtherwise)
{
    struct Case {
        std::vector<std::string> list;
        int index;
        std::vector<std::string> expected;
    };
    // An index equal to the size, here 2 into two elements, appends just as -1 and 99 do; 2 into
    // three elements inserts before "c".
    const Case cases[] = {
        {{"a", "b"}, -1, {"a", "b", "x"}},
        {{"a", "b"}, 2, {"a", "b", "x"}},
        {{"a", "b"}, 99, {"a", "b", "x"}},
        {{}, 0, {"x"}},
        {{"a"}, 0, {"x", "a"}},
        {{"a", "b", "c"}, 2, {"a", "b", "x", "c"}},
    };
    for (const Case& c : cases) {
        // Works on a copy because the helper changes the list it is given.
        std::vector<std::string> list = c.list;
        ListExtension::TryInsert(list, std::string("x"), c.index);
        EXPECT_EQ(list, c.expected) << "index " << c.index << " into " << c.list.size() << " elements";
    }
}

TEST(ListExtensionTest, PickRandomGivesDistinctElementsAndANewOrderPerWalk)
{
    Engine::Random::InitState(7);
    const std::vector<int> source{1, 2, 3};

    // More than there are: all three, each once.
    std::vector<int> all = ListExtension::PickRandom(source, 5).ToList();
    // The order is random, so sorting first turns the comparison into a check that nothing was
    // lost or repeated.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, source);

    auto two = ListExtension::PickRandom(source, 2).ToList();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    EXPECT_TRUE(ListExtension::PickRandom(source, 0).ToList().empty());
    EXPECT_TRUE(ListExtension::PickRandom(source, -3).ToList().empty());

    // Lazy: every walk of the same sequence draws again, and reads the source as it is then.
    std::vector<int> growing{1, 2, 3, 4, 5, 6};
    // The sequence reads the source on each walk, so the source has to outlive it.
    auto shuffled = ListExtension::ShuffleSource(growing);
    std::set<std::vector<int>> orders;
    // Six elements have 720 orders, so twenty equal walks would be a practical impossibility if
    // each one shuffled afresh.
    for (int walk = 0; walk < 20; ++walk) {
        orders.insert(std::vector<int>(shuffled.begin(), shuffled.end()));
    }
    EXPECT_GT(orders.size(), 1u);
    growing.push_back(7);
    EXPECT_EQ(shuffled.ToList().size(), 7u);
}

TEST(ListExtensionTest, PickingFromNothingIsAnError)
{
    const std::vector<int> empty;
    EXPECT_THROW(ListExtension::PickRandom(empty), Engine::InvalidOperationException);
    EXPECT_THROW(ListExtension::RandomElement(empty), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ListExtension::GetListRandom(empty, empty, 1), Engine::ArgumentOutOfRangeException);
    // With a count of zero nothing is drawn, so the empty source does no harm.
    EXPECT_TRUE(ListExtension::GetListRandom(empty, empty, 0).empty());

    const std::vector<std::string> one{"only"};
    EXPECT_EQ(ListExtension::PickRandom(one), "only");
    EXPECT_EQ(ListExtension::RandomElement(one), "only");
    EXPECT_EQ(ListExtension::PickRandom(std::vector<int>{4}), 4); // an rvalue source is kept inside
}

TEST(ListExtensionTest, RandomListsDrawFromTheirRanges)
{
    Engine::Random::InitState(11);
    const std::vector<int> ignored;
    std::vector<int> numbers = ListExtension::GetRandomListInt(ignored, 200, 3, 6);
    ASSERT_EQ(numbers.size(), 200u);
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 3);
    // The upper bound is exclusive: a range of 3 to 6 yields 3, 4 and 5. With 200 draws, both ends
    // are all but certain to appear.
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 5);

    const std::vector<char> seed{'a', 'b'};
    std::vector<char> picks = ListExtension::GetListRandom(ignored, seed, 50);
    ASSERT_EQ(picks.size(), 50u);
    EXPECT_TRUE(std::all_of(picks.begin(), picks.end(), [](char c) { return c == 'a' || c == 'b'; }));
    EXPECT_NE(std::count(picks.begin(), picks.end(), 'a'), 0); // with repetition, both appear
    EXPECT_NE(std::count(picks.begin(), picks.end(), 'b'), 0);
}

} // namespace
