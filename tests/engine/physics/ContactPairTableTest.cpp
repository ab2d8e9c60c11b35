#include "engine/physics/detail/ContactPairTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

using Engine::Detail::ContactPairKey;
using Engine::Detail::ContactPairTable;

// The touching-pair table against a plain map, through growth and many erasures (the backward
// shift of an erasure must keep every other pair findable).
TEST(ContactPairTable, MatchesAMapThroughInsertsAndErasures)
{
    ContactPairTable table;
    std::map<std::pair<uint64_t, uint64_t>, int> expected;
    std::mt19937 random(12345);
    // Few distinct ids, so pairs repeat, collide and come back after being erased.
    std::uniform_int_distribution<uint64_t> id(1, 40);
    for (int i = 0; i < 20000; ++i) {
        uint64_t a = id(random), b = id(random);
        ContactPairKey key{std::min(a, b), std::max(a, b) + 1};
        auto reference = expected.find({key.a, key.b});
        if (random() % 3 == 0) {
            table.Erase(key);
            if (reference != expected.end()) {
                expected.erase(reference);
            }
        } else {
            bool added = false;
            auto& state = table.FindOrAdd(key, added);
            EXPECT_EQ(added, reference == expected.end());
            ++state.fixturePairs;
            ++expected[{key.a, key.b}];
        }
        ASSERT_EQ(table.Size(), expected.size()) << "after operation " << i;
    }
    for (auto& [key, count] : expected) {
        auto* state = table.Find({key.first, key.second});
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->fixturePairs, count);
    }
    size_t visited = 0;
    table.ForEach([&](const ContactPairKey& key, const auto&) {
        EXPECT_TRUE(expected.contains({key.a, key.b}));
        ++visited;
    });
    EXPECT_EQ(visited, expected.size());
    table.EraseIf([](const ContactPairKey& key, const auto&) { return key.a % 2 == 0; });
    for (auto& [key, count] : expected) {
        EXPECT_EQ(table.Contains({key.first, key.second}), key.first % 2 != 0);
    }
}
