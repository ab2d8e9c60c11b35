#include "framework/utils/Array2D.h"
#include "framework/utils/ArrayExtensions.h"
#include "framework/utils/ArrayUtil.h"
#include "framework/utils/ListExtensions.h"
#include "framework/utils/ListUtil.h"
#include "framework/utils/SetExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Utils;

namespace {

// An input that records how it is used: how many elements were read and how many of its iterators are
// alive (0 once every walk over it has been closed). With no values it is endless and yields 0, 1, 2, ...
struct Probe {
    std::vector<int> values;
    bool endless = false;
    int reads = 0;
    long long furthest = -1; // the furthest position read
    int liveIterators = 0;
};

class ProbeRange {
public:
    class Iterator {
    public:
        using value_type = int;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(Probe* probe, std::size_t position) : probe(probe), position(position) { ++probe->liveIterators; }
        Iterator(const Iterator& other) : probe(other.probe), position(other.position)
        {
            if (probe) {
                ++probe->liveIterators;
            }
        }
        Iterator& operator=(const Iterator& other)
        {
            Iterator copy(other);
            std::swap(probe, copy.probe);
            std::swap(position, copy.position);
            return *this;
        }
        ~Iterator()
        {
            if (probe) {
                --probe->liveIterators;
            }
        }
        int operator*() const
        {
            ++probe->reads;
            probe->furthest = std::max(probe->furthest, static_cast<long long>(position));
            return probe->endless ? static_cast<int>(position) : probe->values[position];
        }
        Iterator& operator++()
        {
            ++position;
            return *this;
        }
        void operator++(int) { ++position; }
        bool operator==(std::default_sentinel_t) const { return !probe->endless && position >= probe->values.size(); }

    private:
        Probe* probe = nullptr;
        std::size_t position = 0;
    };

    explicit ProbeRange(Probe& probe) : probe(&probe) {}
    Iterator begin() const { return Iterator(probe, 0); }
    std::default_sentinel_t end() const { return {}; }

private:
    Probe* probe;
};

// Up to `limit` elements of one walk, stopping without asking for the element after the last one.
template <class S> auto Take(const S& sequence, std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    std::vector<typename S::value_type> taken;
    if (limit == 0) {
        return taken;
    }
    for (auto&& element : sequence) {
        taken.push_back(element);
        if (taken.size() == limit) {
            break;
        }
    }
    return taken;
}

struct Node {
    std::string name;
    std::vector<Node*> children;
};

struct Shape {
    virtual ~Shape() = default;
};
struct Circle : Shape {};

} // namespace

TEST(LazySequences, ArrayAndGridWalks)
{
    struct Case {
        std::vector<char> input;
        std::vector<char> curve;
    };
    const Case cases[] = {{{'a', 'b', 'c', 'd', 'e'}, {'a', 'c', 'e', 'd', 'b'}},
                          {{'a', 'b', 'c', 'd'}, {'a', 'c', 'd', 'b'}},
                          {{'a'}, {'a'}},
                          {{}, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Take(ArrayExtensions::CurveOrder(c.input)), c.curve) << c.input.size() << " elements";
    }

    Array2D<int> grid{{1, 2}, {3, 4}};
    EXPECT_EQ(Take(ArrayExtensions::XYIter(grid)), (std::vector{1, 2, 3, 4}));
    EXPECT_TRUE(Take(ArrayExtensions::XYIter(Array2D<int>(3, 0))).empty());
    EXPECT_TRUE(Take(ArrayExtensions::XYIter(Array2D<int>(0, 3))).empty());

    Array2D<int> wide{{1, 2, 3}, {4, 5, 6}}; // 2 x 3
    EXPECT_EQ(Take(ArrayUtil::ValuesAtX(wide, 1)), (std::vector{4, 5, 6}));
    EXPECT_EQ(Take(ArrayUtil::ValuesAtY(wide, 2)), (std::vector{3, 6}));
    std::array<std::array<int, 1>, 3> column{{{7}, {8}, {9}}}; // a grid of one column
    EXPECT_EQ(Take(ArrayUtil::ValuesAtY(column, 0)), (std::vector{7, 8, 9}));
    EXPECT_EQ(Take(ArrayUtil::ValuesAtX(column, 2)), (std::vector{9}));

    // A bad coordinate fails when the first element is asked for, not when the walk is built.
    auto outside = ArrayUtil::ValuesAtX(wide, 2);
    EXPECT_THROW(Take(outside), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(Take(ArrayUtil::ValuesAtY(wide, -1)), Engine::ArgumentOutOfRangeException);

    // The walks read the array in place: a write before the walk reaches a position shows.
    std::vector<int> live{1, 2, 3};
    auto walk = ListUtil::List(live);
    auto it = walk.begin();
    EXPECT_EQ(*it, 1);
    live[2] = 30;
    ++it;
    ++it;
    EXPECT_EQ(*it, 30);

    int a = 1, b = 2;
    std::vector<int*> pointers{nullptr, &a, nullptr, &b};
    EXPECT_EQ(Take(ListUtil::NonNull(pointers)), (std::vector<int*>{&a, &b}));
}

TEST(LazySequences, ListBuilders)
{
    EXPECT_EQ(Take(ListExtensions::EnsureMinLength(std::vector{1, 2}, 4)), (std::vector{1, 2, 0, 0}));
    EXPECT_EQ(Take(ListExtensions::EnsureMinLength(std::vector{1, 2}, 1)), (std::vector{1, 2}));
    EXPECT_EQ(Take(ListExtensions::EnsureMinLength(std::vector<int>{}, -3)), std::vector<int>{});

    const std::vector<char> letters{'a', 'b', 'c', 'd', 'e'};
    struct NthCase {
        long long n;
        std::vector<char> expected;
    };
    const NthCase nth[] = {{2, {'a', 'c', 'e'}},
                           {-2, {'a', 'c', 'e'}},
                           {1, letters},
                           {0, {'a'}}, // only position 0 is a multiple of 0
                           {std::numeric_limits<long long>::min(), {'a'}},
                           {7, {'a'}}};
    for (const auto& c : nth) {
        EXPECT_EQ(Take(ListExtensions::EveryNthElement(letters, c.n)), c.expected) << "n " << c.n;
    }

    std::string x = "x", y = "y";
    std::vector<std::string*> withNulls{&x, nullptr, &y, nullptr};
    EXPECT_EQ(Take(ListExtensions::NullIndices(withNulls)), (std::vector{1, 3}));
    EXPECT_TRUE(Take(ListExtensions::NullIndices(std::vector{1, 2})).empty());

    std::vector<std::shared_ptr<Shape>> shapes{std::make_shared<Circle>(), std::make_shared<Shape>(), nullptr};
    auto types = ListExtensions::Types(shapes);
    auto type = types.begin();
    EXPECT_EQ(*type, std::type_index(typeid(Circle)));
    ++type;
    EXPECT_EQ(*type, std::type_index(typeid(Shape)));
    EXPECT_THROW(++type, Engine::NullReferenceException); // the null element, when its turn comes

    EXPECT_EQ(Take(ListUtil::GetPrevAndCurrentPairs(std::vector{1, 2, 3})),
              (std::vector<PrevAndCurrent<int>>{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(Take(ListUtil::GetPrevAndCurrentPairs(std::vector{5})), (std::vector<PrevAndCurrent<int>>{{0, 5}}));
    EXPECT_TRUE(Take(ListUtil::GetPrevAndCurrentPairs(std::vector<int>{})).empty());

    auto key = [](const std::pair<char, int>& e) { return e.second; };
    using Keyed = std::vector<std::pair<char, int>>;
    EXPECT_EQ(Take(ListUtil::TakeSame(Keyed{{'a', 5}, {'b', 5}, {'c', 7}, {'d', 5}}, key)),
              (Keyed{{'a', 5}, {'b', 5}}));
    EXPECT_EQ(Take(ListUtil::TakeSame(Keyed{{'a', 5}, {'b', 7}}, key)), (Keyed{{'a', 5}}));
    EXPECT_EQ(Take(ListUtil::TakeSame(Keyed{{'a', 5}}, key)), (Keyed{{'a', 5}}));
    EXPECT_TRUE(Take(ListUtil::TakeSame(Keyed{}, key)).empty());
    std::vector<int> numbers{1, 2, 3};
    auto nullKey = [](int) -> std::shared_ptr<int> { return nullptr; };
    EXPECT_EQ(Take(ListUtil::TakeSame(numbers, nullKey)), (std::vector{1})); // a null first key ends the run
}

TEST(LazySequences, SetBuilders)
{
    EXPECT_EQ(Take(SetExtensions::IgnoreRepeats(std::vector<std::string>{"a", "a", "b", "b", "a"})),
              (std::vector<std::string>{"a", "b", "a"}));
    // A leading run of default values is kept once, like any other run.
    EXPECT_EQ(Take(SetExtensions::IgnoreRepeats(std::vector{0, 0, 1, 1})), (std::vector{0, 1}));
    // Every element after a null comes; a null after an element is simply not equal to it.
    int v = 1;
    std::vector<int*> pointers{nullptr, nullptr, &v, &v, nullptr};
    EXPECT_EQ(Take(SetExtensions::IgnoreRepeats(pointers)), (std::vector<int*>{nullptr, nullptr, &v, nullptr}));

    std::map<int, std::vector<char>> groups{{1, {'a', 'b', 'c'}}, {2, {'d', 'e'}}};
    std::vector<char> asked;
    auto allowed = [&](char first) {
        asked.push_back(first);
        return first == 'a' ? 2 : 5;
    };
    EXPECT_EQ(Take(SetExtensions::LimitGroups(groups, allowed)), (std::vector{'a', 'b', 'd', 'e'}));
    EXPECT_EQ(asked, (std::vector{'a', 'd'}));

    std::map<int, std::vector<char>> skipped{{1, {'a'}}, {2, {'b', 'c'}}, {3, {'d'}}};
    EXPECT_EQ(Take(SetExtensions::LimitGroups(skipped, [](char c) { return c == 'b' ? 0 : 1; })),
              (std::vector{'a', 'd'}));

    std::vector<std::pair<int, std::vector<char>>> withEmpty{{1, {'a'}}, {2, {}}};
    auto limited = SetExtensions::LimitGroups(withEmpty, [](char) { return 1; });
    auto it = limited.begin();
    EXPECT_EQ(*it, 'a');
    EXPECT_THROW(++it, Engine::InvalidOperationException);
    EXPECT_TRUE(it == limited.end()); // a failed step finishes the walk
}

TEST(LazySequences, DepthFirstTraversal)
{
    Node a1{"A1", {}}, a2{"A2", {}}, a{"A", {&a1, &a2}}, b{"B", {}}, root{"R", {&a, &b}};
    int fetches = 0;
    auto children = [&](Node* node) {
        ++fetches;
        return node->children;
    };
    auto walk = ListUtil::DepthFirstTraversal(&root, children);
    EXPECT_EQ(fetches, 0);

    std::vector<std::pair<std::string, int>> visited;
    for (const auto& entry : walk) {
        visited.emplace_back(entry.Node->name, entry.Level);
    }
    const std::vector<std::pair<std::string, int>> expected{{"R", 0}, {"A", 1}, {"A1", 2}, {"A2", 2}, {"B", 1}};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(fetches, 5); // once per node

    visited.clear();
    for (const auto& entry : walk) { // a second walk starts afresh
        visited.emplace_back(entry.Node->name, entry.Level);
    }
    EXPECT_EQ(visited, expected);

    fetches = 0;
    ASSERT_EQ(Take(walk, 1).size(), 1u);
    EXPECT_EQ(fetches, 0); // stopping after the root never fetches its children

    // A null child list ends that branch.
    auto pruned = ListUtil::DepthFirstTraversal(
        &root, [](Node* node) -> const std::vector<Node*>* { return node->name == "A" ? nullptr : &node->children; });
    std::vector<std::string> names;
    for (const auto& entry : pruned) {
        names.push_back(entry.Node->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"R", "A", "B"}));

    // An endless graph: the consumer decides where to stop.
    auto doubling = ListUtil::DepthFirstTraversal(1, [](int n) { return std::vector{2 * n, 2 * n + 1}; });
    EXPECT_EQ(Take(doubling, 4), (std::vector<TraversalNode<int>>{{1, 0}, {2, 1}, {4, 2}, {8, 3}}));
}

TEST(LazySequences, NothingRunsUntilAskedAndEndlessInputsYieldTheirHead)
{
    Probe endless{{}, true};
    ProbeRange source(endless);
    auto nth = ListExtensions::EveryNthElement(source, 3);
    auto repeats = SetExtensions::IgnoreRepeats(source);
    auto padded = ListExtensions::EnsureMinLength(source, 2);
    auto pairs = ListUtil::GetPrevAndCurrentPairs(source);
    auto same = ListUtil::TakeSame(source, [](int) { return 0; });
    EXPECT_EQ(endless.reads, 0);
    EXPECT_EQ(endless.liveIterators, 0);

    EXPECT_EQ(Take(nth, 4), (std::vector{0, 3, 6, 9}));
    EXPECT_EQ(Take(repeats, 3), (std::vector{0, 1, 2}));
    EXPECT_EQ(Take(padded, 3), (std::vector{0, 1, 2}));
    EXPECT_EQ(Take(pairs, 2), (std::vector<PrevAndCurrent<int>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(Take(same, 5), (std::vector{0, 1, 2, 3, 4}));
    EXPECT_LT(endless.furthest, 10);
    EXPECT_EQ(endless.liveIterators, 0); // every early stop closed its walk over the input

    // Two walks of one sequence are independent.
    auto first = nth.begin();
    auto second = nth.begin();
    ++first;
    EXPECT_EQ(*first, 3);
    EXPECT_EQ(*second, 0);
}

TEST(LazySequences, StopsReadingWhereTheRuleEndsAndClosesTheInput)
{
    Probe keys{{5, 5, 7, 5}};
    ProbeRange source(keys);
    EXPECT_EQ(Take(ListUtil::TakeSame(source, [](int k) { return k; })), (std::vector{5, 5}));
    EXPECT_EQ(keys.furthest, 2); // the 7 that breaks the run is read, nothing after it
    EXPECT_EQ(keys.liveIterators, 0);

    Probe repeats{{1, 1, 2}};
    ProbeRange repeated(repeats);
    auto filtered = SetExtensions::IgnoreRepeats(repeated);
    {
        auto it = filtered.begin();
        EXPECT_EQ(*it, 1);
        EXPECT_EQ(repeats.liveIterators, 1);
    }
    EXPECT_EQ(repeats.liveIterators, 0); // ending the walk early closed the input

    // A failing step closes the input before the failure reaches the consumer.
    Probe failing{{1, 2, 3}};
    ProbeRange failingSource(failing);
    auto throwing = ListUtil::TakeSame(failingSource, [](int k) {
        if (k == 2) {
            throw std::runtime_error("no key");
        }
        return 0;
    });
    auto it = throwing.begin();
    EXPECT_EQ(*it, 1);
    EXPECT_THROW(++it, std::runtime_error);
    EXPECT_EQ(failing.liveIterators, 0);
    EXPECT_TRUE(it == throwing.end());
}

TEST(LazySequences, MissingInputs)
{
    std::vector<int>* missing = nullptr;
    // The filter and the projection refuse a missing input at once ...
    EXPECT_THROW(ListExtensions::EveryNthElement(missing, 2), Engine::ArgumentNullException);
    EXPECT_THROW(ListExtensions::Types(missing), Engine::ArgumentNullException);
    // ... the other builders when the first element is asked for.
    auto curve = ArrayExtensions::CurveOrder(missing);
    auto repeats = SetExtensions::IgnoreRepeats(missing);
    EXPECT_THROW(Take(curve), Engine::NullReferenceException);
    EXPECT_THROW(Take(repeats), Engine::NullReferenceException);

    std::vector<int> present{1, 2};
    EXPECT_EQ(Take(ListExtensions::EveryNthElement(&present, 1)), present);

    using Children = std::vector<int> (*)(int);
    auto walk = ListUtil::DepthFirstTraversal(1, Children{nullptr});
    auto it = walk.begin();
    EXPECT_EQ((*it).Node, 1);
    EXPECT_THROW(++it, Engine::NullReferenceException); // a missing callback is an error, not a call
}
