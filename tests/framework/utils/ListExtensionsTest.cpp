/*
 * Checks list, map and set helpers on small hand-made containers, giving each helper ordinary
 * input next to the inputs that tend to break it: empty, null, duplicate, tied or out of range.
 * The tests share no containers, so they can run in any order. Inside one test the statements do
 * build on each other, because a container changed by one call is the input of the next. The small
 * types at the top exist to make a helper's behaviour visible, such as which copy was made or
 * whether a lookup happened.
 */
#include "framework/utils/ListExtensions.h"
#include "framework/utils/ListUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Utils;

namespace {
// The virtual destructor makes the type polymorphic, so a Dog held through an Animal pointer can
// still be recognised at run time.
struct Animal {
    virtual ~Animal() = default;
    std::string name;
};
struct Dog : Animal {};

// The generation tells a real Clone call from a plain copy: a sheep with wool 3 and generation 0
// clones to wool 3 and generation 1.
struct Sheep {
    int wool = 0;
    int generation = 0;
    std::shared_ptr<Sheep> Clone() const { return std::make_shared<Sheep>(Sheep{wool, generation + 1}); }
};

// A map that fails when asked with a null key, to show that a helper never asks.
struct NullKeyRefusingMap : std::map<std::shared_ptr<int>, int> {
    // std::map::find is not virtual, so this one only hides it. The guard works as long as the
    // helper calls find through this type and not through a std::map reference.
    auto find(const std::shared_ptr<int>& key) const
    {
        if (!key) {
            throw std::logic_error("asked with a null key");
        }
        // The qualified name reaches the base version; a bare find would call this method again
        // without end.
        return std::map<std::shared_ptr<int>, int>::find(key);
    }
};
} // namespace

TEST(ListExtensions, AddsAndReplacements)
{
    std::set<std::shared_ptr<int>> set;
    // A null shared_ptr is a legal set element, so without the helper's check the set would now
    // hold one entry.
    ListExtensions::AddNonNull(set, std::shared_ptr<int>{});
    EXPECT_TRUE(set.empty());
    ListExtensions::AddNonNull(set, std::make_shared<int>(1));
    EXPECT_EQ(set.size(), 1u);

    std::map<std::string*, int> map;
    std::string key = "k";
    ListExtensions::AddNonNullKey(map, static_cast<std::string*>(nullptr), 1);
    EXPECT_TRUE(map.empty());
    ListExtensions::AddNonNullKey(map, &key, 1);
    // A second add under the same key throws and leaves the stored value at 1, unlike operator[],
    // which would overwrite it.
    EXPECT_THROW(ListExtensions::AddNonNullKey(map, &key, 2), Engine::ArgumentException);
    EXPECT_EQ(map.at(&key), 1);

    std::vector<int> list{1, 2, 2, 3};
    // The return value says whether the list grew: 3 is already there, 4 is appended, giving 1, 2,
    // 2, 3, 4.
    EXPECT_FALSE(ListExtensions::AddOnce(list, 3));
    EXPECT_TRUE(ListExtensions::AddOnce(list, 4));
    auto isTwo = [](int v) { return v == 2; };
    ListExtensions::AddOrReplace(list, 9, isTwo);
    EXPECT_EQ(list, (std::vector{1, 9, 2, 3, 4})); // only the first match
    // With no match the value goes to the end, so the list becomes 1, 9, 2, 3, 4, 7.
    ListExtensions::AddOrReplace(list, 7, [](int v) { return v > 100; });
    EXPECT_EQ(list.back(), 7);

    // The replacement above left a single 2. The first call removes it, and the second finds
    // nothing and changes nothing.
    EXPECT_TRUE(ListExtensions::RemoveFirst(list, isTwo));
    EXPECT_FALSE(ListExtensions::RemoveFirst(list, isTwo));
    EXPECT_EQ(list, (std::vector{1, 9, 3, 4, 7}));
}

TEST(ListExtensions, GetOrAdd)
{
    std::vector<std::shared_ptr<Animal>> animals{nullptr};
    int made = 0;
    auto create = [&] {
        ++made;
        auto dog = std::make_shared<Dog>();
        dog->name = "rex";
        return std::shared_ptr<Animal>(dog);
    };
    // Null counts as a match here, which also keeps the lambda from reading the name of the null
    // entry.
    auto named = [](const std::shared_ptr<Animal>& a) { return !a || a->name == "rex"; };
    auto& rex = ListExtensions::GetOrAdd(animals, named, create); // the first match is null: a new one is made
    EXPECT_EQ(rex->name, "rex");
    EXPECT_EQ(animals.size(), 2u);
    // The null entry is refused this time, so the search goes on to index 1 and the factory is not
    // run again; made stays 1.
    auto rexAgain = ListExtensions::GetOrAdd(
        animals, [](const auto& a) { return a && a->name == "rex"; }, create);
    EXPECT_EQ(rexAgain, animals[1]);
    EXPECT_EQ(made, 1);

    // A list of values appends when nothing matches, instead of handing out a default that is not in it.
    std::vector<int> numbers{1, 2};
    EXPECT_EQ(ListExtensions::GetOrAdd(
                  numbers, [](int v) { return v > 5; }, [] { return 6; }),
              6);
    EXPECT_EQ(numbers, (std::vector{1, 2, 6}));
    EXPECT_EQ(ListExtensions::GetOrAdd(numbers, [](int v) { return v == 2; }), 2);
    EXPECT_EQ(numbers.size(), 3u);

    std::vector<std::shared_ptr<Animal>> empty;
    auto& fresh = ListExtensions::GetOrAdd(empty, [](const auto&) { return false; });
    EXPECT_NE(fresh, nullptr); // a new instance by the parameterless constructor
    EXPECT_EQ(empty.size(), 1u);

    EXPECT_THROW(ListExtensions::GetOrAdd(
                     numbers, [](int) { return false; }, []() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(numbers.size(), 3u); // nothing appended when create fails
}

TEST(ListExtensions, SearchesAndReads)
{
    const std::vector<int> list{4, 8, 15};
    EXPECT_EQ(ListExtensions::FirstIndex(list, [](int v) { return v > 5; }), 1);
    EXPECT_EQ(ListExtensions::FirstIndex(list, [](int v) { return v > 50; }), -1);
    // std::list has no random access, so the helper has to count positions while it walks.
    EXPECT_EQ(ListExtensions::IndexOf(std::list{1, 2, 3}, [](int v) { return v == 3; }), 2);
    EXPECT_EQ(ListExtensions::IndexOf(std::list<int>{}, [](int) { return true; }), -1);

    auto cat = std::make_shared<Animal>();
    auto dog = std::make_shared<Dog>();
    std::vector<std::shared_ptr<Animal>> animals{nullptr, cat, dog};
    // The search passes over the null entry. Dog is found at index 2, while Animal stops at index
    // 1, because the cat is the first element that fits.
    EXPECT_EQ(ListExtensions::FirstOfTypeOrDefault<Dog>(animals), dog);
    EXPECT_EQ(ListExtensions::FirstOfTypeOrDefault<Animal>(animals), cat);
    std::vector<Animal*> raw{cat.get()};
    EXPECT_EQ(ListExtensions::FirstOfTypeOrDefault<Dog>(raw), nullptr);

    EXPECT_EQ(ListExtensions::GetAtIndexOrDefault(list, 2), 15);
    // Index 3 is one past the end and -1 lies before the start; both give the value type's default
    // instead of throwing.
    EXPECT_EQ(ListExtensions::GetAtIndexOrDefault(list, 3), 0);
    EXPECT_EQ(ListExtensions::GetAtIndexOrDefault(list, -1), 0);
    int array[] = {1, 2};
    EXPECT_EQ(ListExtensions::GetAtIndexOrDefault(array, 1), 2);

    NullKeyRefusingMap map;
    auto key = std::make_shared<int>(1);
    map[key] = 5;
    EXPECT_EQ(ListExtensions::GetOrDefault(map, key), 5);
    // shared_ptr keys compare by address, so a new pointer to an equal 1 is a different key and
    // yields the default.
    EXPECT_EQ(ListExtensions::GetOrDefault(map, std::make_shared<int>(1)), 0);
    EXPECT_EQ(ListExtensions::GetOrDefault(map, std::shared_ptr<int>{}), 0); // the map is not asked

    // The fixed seed makes the generator repeat itself from run to run. With even draws, one given
    // word would be missed by all 60 with a chance of (2/3)^60, about 3 in 100 billion.
    std::mt19937 random(7);
    std::vector<std::string> words{"a", "b", "c"};
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        drawn.insert(ListExtensions::Random(words, random));
    }
    EXPECT_EQ(drawn.size(), 3u);
    std::vector<std::string> none;
    EXPECT_THROW(ListExtensions::Random(none, random), Engine::ArgumentOutOfRangeException);

    EXPECT_EQ(ListExtensions::Count(std::set{1, 2, 3}), 3);
    EXPECT_EQ(ListExtensions::Count(ListUtil::List(list)), 3); // walked: a lazy sequence has no count
}

TEST(ListExtensions, WholeListHelpers)
{
    EXPECT_EQ(ListExtensions::AllSame(std::vector{2, 2, 2}), std::make_pair(true, 2));
    // The second half of the pair means something only when the first is true; otherwise it is the
    // default. An empty list counts as not all the same.
    EXPECT_EQ(ListExtensions::AllSame(std::vector{2, 3}), std::make_pair(false, 0));
    EXPECT_EQ(ListExtensions::AllSame(std::vector<int>{}), std::make_pair(false, 0));

    std::vector<std::shared_ptr<Sheep>> flock{std::make_shared<Sheep>(Sheep{3, 0})};
    auto clones = ListExtensions::Clone(flock);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_NE(clones[0], flock[0]);
    EXPECT_EQ(clones[0]->wool, 3);
    EXPECT_EQ(clones[0]->generation, 1);
    // A null element cannot be cloned, and the helper throws rather than carry the null over.
    flock.push_back(nullptr);
    EXPECT_THROW(ListExtensions::Clone(flock), Engine::NullReferenceException);

    auto [even, odd] = ListExtensions::SplitOnPredicate(std::vector{1, 2, 3, 4}, [](int v) { return v % 2 == 0; });
    EXPECT_EQ(even, (std::vector{2, 4}));
    EXPECT_EQ(odd, (std::vector{1, 3}));

    std::vector<std::pair<int, char>> zipped;
    ListExtensions::ZipApply(std::vector{1, 2, 3}, std::vector{'a', 'b'},
                             [&](int l, char r) { zipped.emplace_back(l, r); });
    EXPECT_EQ(zipped, (std::vector<std::pair<int, char>>{{1, 'a'}, {2, 'b'}}));

    // When the left side ends first, the right side is not moved again.
    std::vector<int> right{10, 20, 30};
    int rightSteps = 0;
    // The comma expression counts the call and returns 0. The key is the same each time, so the
    // run would cover all of the right side if it were walked to the end.
    auto counted = ListUtil::TakeSame(right, [&](int) { return ++rightSteps, 0; }); // one key per step
    int calls = 0;
    ListExtensions::ZipApply(std::vector{1}, counted, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 1);
    // Moving both sides before testing the left one would compute a second key and make this 2.
    EXPECT_EQ(rightSteps, 1);

    std::deque<int> visited;
    // Value and index are packed into one number: 6 at index 1 gives 6 * 10 + 1 = 61.
    ListExtensions::ForEachIndex(std::vector{5, 6}, [&](int v, int i) { visited.push_back(v * 10 + i); });
    EXPECT_EQ(visited, (std::deque{50, 61}));
}

TEST(ListExtensions, ArgMinMaxMinimumAndMedian)
{
    struct Keyed {
        char name;
        double key;
    };
    Keyed a{'a', 1}, b{'b', 3}, c{'c', 3}, x{'x', 1}, n{'n', 5};
    // One key returns double and the other float, so the helpers are tried with both key types.
    // Neither accepts null, so the helper must skip null elements before asking for a key.
    auto key = [](const Keyed* k) { return k->key; };
    auto keyF = [](const Keyed* k) { return static_cast<float>(k->key); };
    // b and c tie at 3, and the earlier one wins.
    EXPECT_EQ(ListExtensions::MaxObj(std::vector{&a, &b, &c}, key), &b);
    EXPECT_EQ(ListExtensions::MaxObj(std::vector<Keyed*>{}, key), nullptr);
    EXPECT_EQ(ListExtensions::MaxObj(std::vector<Keyed*>{nullptr, &x}, keyF), &x);
    EXPECT_EQ(ListExtensions::MaxObj(std::vector<Keyed*>{&x, nullptr, &n}, key), &n);
    Keyed twoA{'p', 2}, twoB{'q', 2};
    EXPECT_EQ(ListExtensions::MinObj(std::vector{&twoA, &twoB}, keyF), &twoA);

    const std::vector<int> list{5, 3, 3, 9};
    EXPECT_EQ(ListExtensions::MinIndex(list), 3);
    // The value 3 stands at indices 1 and 2; the first is reported.
    EXPECT_EQ(ListExtensions::MinIndex(list, [](int l, int r) { return l - r; }), 1);
    EXPECT_EQ(ListExtensions::MinIndex(std::vector<int>{}, [](int l, int r) { return l - r; }), -1);
    // This comparer returns a std::strong_ordering, not an int, so the helper has to take both
    // kinds of result.
    EXPECT_EQ(ListExtensions::MinIndex(list, [](int l, int r) { return r <=> l; }), 3); // a descending comparer

    std::vector<int> unsorted{4, 1, 3, 2};
    // Sorted, the values are 1, 2, 3, 4 and the middle index is 4 / 2 = 2, which holds 3. The
    // input itself must keep its order.
    EXPECT_EQ(ListExtensions::Median(unsorted, false), 3); // the upper middle
    EXPECT_EQ(unsorted, (std::vector{4, 1, 3, 2}));
    EXPECT_EQ(ListExtensions::Median(std::vector{1, 2, 3}, true), 2);
    EXPECT_EQ(ListExtensions::Median(std::vector<int>{}, false), 0);
    std::vector<double> withNaN{3.0, std::nan(""), 1.0, 2.0, std::nan("")};
    // The order is NaN, NaN, 1, 2, 3, so index 2 holds 1. With NaN last it would hold 3.
    EXPECT_EQ(ListExtensions::Median(withNaN, false), 1.0); // NaN sorts first
    auto one = std::make_shared<int>(1), two = std::make_shared<int>(2);
    // Null sorts first and the rest by the value pointed to, giving null, one, two. Ordering by
    // address could give another middle.
    EXPECT_EQ(ListExtensions::Median(std::vector<std::shared_ptr<int>>{two, nullptr, one}, false), one);
}

TEST(ListUtil, IsSortedAscending)
{
    struct Case {
        std::vector<int> values;
        bool sorted;
    };
    // Empty and single-element lists count as sorted, and equal neighbours do not break the order.
    const Case cases[] = {{{}, true},        {{5}, true},     {{1, 2, 2, 3}, true},
                          {{-1, -2}, false}, {{3, 1}, false}, {{0, 0}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListUtil::IsSortedAscending(c.values), c.sorted) << c.values.size() << " values";
    }
    auto one = std::make_shared<int>(1), two = std::make_shared<int>(2);
    // A null in front is accepted as smaller than a value, but a null that follows a value makes
    // the comparison throw.
    EXPECT_TRUE(ListUtil::IsSortedAscending(std::vector<std::shared_ptr<int>>{nullptr, two, two}));
    EXPECT_FALSE(ListUtil::IsSortedAscending(std::vector{two, one}));
    EXPECT_THROW(ListUtil::IsSortedAscending(std::vector<std::shared_ptr<int>>{one, nullptr}),
                 Engine::NullReferenceException);
}
