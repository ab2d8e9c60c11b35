/*
 * Pins down the array helpers: comparison and hashing by content, picking the element with the
 * largest or smallest key, building arrays, and writing one line of a two-dimensional grid. Most
 * checks are about the edges, such as empty input, null elements, keys that are not numbers, ties
 * and indexes just out of range. The grid helpers take x as the first index and y as the second,
 * for Array2D and nested fixed arrays alike.
 */
#include "framework/utils/Array2D.h"
#include "framework/utils/ArrayExtensions.h"
#include "framework/utils/ArrayUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Utils;

namespace {
struct Item {
    std::string name;
    double key = 0;
};
} // namespace

TEST(ArrayExtensions, EqualityAndContentHash)
{
    struct Case {
        std::vector<int> a, b;
        bool equal;
    };
    const Case cases[] = {{{1, 2}, {1, 2}, true}, {{}, {}, true}, {{1, 2}, {2, 1}, false}, {{1}, {1, 1}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayExtensions::ArrayEquals(c.a, c.b), c.equal) << c.a.size() << " vs " << c.b.size();
        if (c.equal) {
            EXPECT_EQ(ArrayExtensions::GetArrayHashCode(c.a), ArrayExtensions::GetArrayHashCode(c.b));
        }
    }

    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(std::vector<int>{}), 0);
    // The hash starts from the length; each element then multiplies it by 314159 and adds its own
    // hash. For {7} that is 1 * 314159 + 7 = 314166, and an empty array stays at 0.
    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(std::array{7}), 314166);
    // Starting from 2, the first step gives 2 * 314159 + 1 = 628319 and the second 197392068723,
    // whose low 32 bits read as a signed number are -176426893.
    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(std::vector{1, 2}), -176426893); // wraps in 32 bits

    std::vector<std::string> words{"lantern", "fall"};
    // The copy has its own storage, so equal hashes show that the text counts and not the address.
    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(words), ArrayExtensions::GetArrayHashCode(std::vector(words)));
    std::vector<std::shared_ptr<int>> withNull{nullptr};
    EXPECT_EQ(ArrayExtensions::GetArrayHashCode(withNull), 1 * 314159); // a null element hashes to 0
}

TEST(ArrayExtensions, ArgMaxArgMinAndMinimum)
{
    Item a{"a", 1}, b{"b", 3}, c{"c", 3}, x{"x", 5}, y{"y", 1}, n{"n", std::nan("")};
    // Reads the item without a null check, so the helpers must pass over null elements before
    // asking for a key.
    auto key = [](const Item* item) { return item->key; };
    auto name = [](const Item* item) { return item ? item->name : std::string("null"); };
    struct Case {
        std::vector<Item*> items;
        std::string max, min;
    };
    const Case cases[] = {
        {{&a, &b, &c}, "b", "a"},      // ties keep the earliest
        {{}, "null", "null"},          // empty: the default value
        {{nullptr, &x}, "x", "x"},     // a leading null gives way
        {{&x, nullptr, &y}, "x", "y"}, // a null in the middle never wins
        {{&n, &a, &b}, "b", "a"},      // a first key that is not a number gives way to numbers
        {{&a, &n, &b}, "b", "a"},      // and never wins by comparison
        {{nullptr, nullptr}, "null", "null"},
    };
    for (const auto& cs : cases) {
        EXPECT_EQ(name(ArrayExtensions::MaxObj(cs.items, key)), cs.max) << cs.items.size();
        EXPECT_EQ(name(ArrayExtensions::MinObj(cs.items, key)), cs.min) << cs.items.size();
    }

    // 32-bit keys; values whose keys sit at the bottom of the range still give an element of the array.
    std::array<int, 3> values{4, 9, 2};
    EXPECT_EQ(ArrayExtensions::MaxObj(values, [](int v) { return static_cast<float>(v); }), 9);
    EXPECT_EQ(ArrayExtensions::MinObj(values, [](int v) { return static_cast<float>(v); }), 2);
    // With every key at minus infinity, a search that began from that value and asked for
    // something greater would find nothing. The first element, 4, has to come back instead.
    auto lowest = [](int) { return -std::numeric_limits<double>::infinity(); };
    EXPECT_EQ(ArrayExtensions::MaxObj(values, lowest), 4);

    // MinIndex returns the smallest element itself, not its position: here 3, while the position
    // would be 1. An empty array gives the default value.
    EXPECT_EQ(ArrayExtensions::MinIndex(std::vector{5, 3, 3}), 3);
    EXPECT_EQ(ArrayExtensions::MinIndex(std::vector<int>{}), 0);
    auto three = std::make_shared<int>(3), five = std::make_shared<int>(5), other3 = std::make_shared<int>(3);
    // Elements are ordered by the values pointed to, but the result is compared by pointer, so
    // other3 would not pass although it also holds 3.
    EXPECT_EQ(ArrayExtensions::MinIndex(std::vector{five, three, other3}), three); // ties keep the earliest
    EXPECT_THROW(ArrayExtensions::MinIndex(std::vector<std::shared_ptr<int>>{five, nullptr}),
                 Engine::NullReferenceException);

    int visits = 0;
    ArrayExtensions::ForEachIndex(values, [&](int value, int position) { visits += value * (position + 1); });
    // Positions count from 0, so the sum is 4 * 1 + 9 * 2 + 2 * 3 = 28.
    EXPECT_EQ(visits, 4 + 18 + 6);
    void (*missing)(int) = nullptr;
    EXPECT_THROW(ArrayExtensions::ForEach(values, missing), Engine::NullReferenceException);
}

TEST(ArrayUtil, MakeNewAndSecondLast)
{
    // Each slot gets an object of its own; one shared object in all three slots would fail the
    // inequality checks. Plain values such as int come out as zero.
    auto objects = ArrayUtil::MakeNew<std::shared_ptr<std::string>>(3);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_TRUE(objects[0] && objects[1] && objects[2]);
    EXPECT_NE(objects[0], objects[1]);
    EXPECT_NE(objects[1], objects[2]);
    EXPECT_EQ(ArrayUtil::MakeNew<int>(3), (std::vector{0, 0, 0}));
    EXPECT_TRUE(ArrayUtil::MakeNew<int>(0).empty());
    EXPECT_THROW(ArrayUtil::MakeNew<int>(-1), Engine::OverflowException);

    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ArrayUtil::SecondLast(list), 2);
    std::array<int, 1> single{1};
    EXPECT_THROW(ArrayUtil::SecondLast(single), Engine::ArgumentOutOfRangeException);
}

TEST(ArrayUtil, LineWrites)
{
    Array2D<int> grid(2, 3); // x in [0, 2), y in [0, 3)
    // Fixes x and writes every y, which is one inner list of the expected grid. SetValuesAtY fixes
    // y instead and writes one cell in each inner list.
    ArrayUtil::SetValuesAtX(grid, 1, 5);
    EXPECT_EQ(grid, (Array2D<int>{{0, 0, 0}, {5, 5, 5}}));
    ArrayUtil::SetValuesAtY(grid, 2, 7);
    EXPECT_EQ(grid, (Array2D<int>{{0, 0, 7}, {5, 5, 7}}));

    const Array2D<int> before = grid;
    // Index 2 is one past the last x, and -1 lies below the range. The comparison with the earlier
    // copy shows that a refused write changes no cell.
    EXPECT_THROW(ArrayUtil::SetValuesAtX(grid, 2, 9), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ArrayUtil::SetValuesAtY(grid, -1, 9), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(grid, before);

    // Grids of one line, and nested fixed arrays.
    Array2D<int> row(1, 4);
    ArrayUtil::SetValuesAtY(row, 3, 1);
    EXPECT_EQ(row, (Array2D<int>{{0, 0, 0, 1}}));
    std::array<std::array<char, 2>, 3> nested{};
    ArrayUtil::SetValuesAtX(nested, 2, 'z');
    EXPECT_EQ(nested[2][0], 'z');
    EXPECT_EQ(nested[2][1], 'z');
    EXPECT_EQ(nested[1][0], '\0');
    // The index 1 is still valid because x has two values; the line it names is just empty.
    Array2D<int> noColumns(2, 0);
    ArrayUtil::SetValuesAtX(noColumns, 1, 5); // nothing to store, nothing fails

    // The inner lists must all have the same length, here 2 against 1.
    EXPECT_THROW((Array2D<int>{{1, 2}, {3}}), Engine::ArgumentException);
    EXPECT_THROW(grid(0, 3), Engine::ArgumentOutOfRangeException);
}
