/*
 * Covers the small helpers for lists, sets, maps, queues and stacks, along with lazy shuffling and
 * UUID text. The checks centre on what a caller could easily get wrong: what a returned true
 * means, whether an index pads or fails, whether equality or identity decides, and what is left in
 * a container after a failure. Helpers that can be given a null collection are also called with
 * one.
 */
#include "framework/utils/CollectionExtensions.h"
#include "framework/utils/DictionaryExtensions.h"
#include "framework/utils/Extension/ListExtension.h"
#include "framework/utils/QueueExtensions.h"
#include "framework/utils/SetExtensions.h"
#include "framework/utils/StackExtensions.h"
#include "framework/utils/Uuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Kelvane::Scripts::Utilities::Utils;

namespace {
// Compares by value, so two records with the same id are equal yet remain separate objects. The
// identity tests depend on that difference.
struct Record {
    int id = 0;
    bool operator==(const Record&) const = default;
};
} // namespace

TEST(CollectionExtensions, AddNotNullSkipsNullAndKeepsDuplicates)
{
    std::vector<Record> records;
    EXPECT_FALSE(CollectionExtensions::AddNotNull(records, std::optional<Record>{}));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(CollectionExtensions::AddNotNull(records, std::optional<Record>{Record{7}}));
    EXPECT_TRUE(CollectionExtensions::AddNotNull(records, Record{7}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().id, 7);

    auto shared = std::make_shared<Record>();
    std::vector<std::shared_ptr<Record>> pointers;
    EXPECT_FALSE(CollectionExtensions::AddNotNull(pointers, std::shared_ptr<Record>{}));
    EXPECT_TRUE(CollectionExtensions::AddNotNull(pointers, shared));
    EXPECT_TRUE(CollectionExtensions::AddNotNull(pointers, shared));
    EXPECT_EQ(pointers.size(), 2u);

    std::set<int> set; // a set's own add decides about repeats
    EXPECT_TRUE(CollectionExtensions::AddNotNull(set, 1));
    // The result says that the value was not null, not that the set grew: it is true here although
    // the size stays 1.
    EXPECT_TRUE(CollectionExtensions::AddNotNull(set, 1));
    EXPECT_EQ(set.size(), 1u);
}

TEST(CollectionExtensions, AddNotNullOnMissingCollection)
{
    std::vector<Record>* missing = nullptr;
    // A null value is turned down before the collection is touched, so no error arises here. With
    // a real value the missing collection is needed, and the call throws.
    EXPECT_FALSE(CollectionExtensions::AddNotNull(missing, std::optional<Record>{}));
    EXPECT_THROW(CollectionExtensions::AddNotNull(missing, Record{1}), Engine::NullReferenceException);
}

TEST(CollectionExtensions, ContainmentAndIndexHelpers)
{
    std::vector<int> list{1, 2};
    EXPECT_FALSE(CollectionExtensions::AddUnique(list, 2));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(CollectionExtensions::AddUnique(list, 3));
    EXPECT_EQ(list.size(), 3u);

    const std::vector<int> none;
    // An empty second list makes ContainsAll true, since nothing is absent, and ContainsAny false,
    // since nothing can match.
    EXPECT_TRUE(CollectionExtensions::ContainsAll(list, none));
    EXPECT_FALSE(CollectionExtensions::ContainsAny(list, none));
    EXPECT_TRUE(CollectionExtensions::ContainsAll(list, std::vector{3, 1}));
    EXPECT_FALSE(CollectionExtensions::ContainsAll(list, std::vector{3, 4}));
    EXPECT_TRUE(CollectionExtensions::ContainsAny(std::set{5, 3}, std::vector{9, 3}));

    EXPECT_FALSE(CollectionExtensions::HasIndex(list, -1));
    EXPECT_FALSE(CollectionExtensions::HasIndex(list, 3));
    EXPECT_TRUE(CollectionExtensions::HasIndex(list, 2));

    EXPECT_EQ(CollectionExtensions::IndexOrDefault(list, 5, 9), 9);
    // Without a fallback argument the element type's default is returned, which is 0 for int.
    EXPECT_EQ(CollectionExtensions::IndexOrDefault(list, 5), 0);
    EXPECT_EQ(CollectionExtensions::IndexOrDefault(list, 1, 9), 2);
    EXPECT_EQ(CollectionExtensions::IndexOrDefault(std::set{4, 8}, 1), 8); // enumeration order
}

TEST(CollectionExtensions, InsertAtIndexPadsAndOverwrites)
{
    std::vector<int> empty;
    // Index 2 lies past the end of an empty list, so positions 0 and 1 are filled with default
    // values before 7 is stored.
    CollectionExtensions::InsertAtIndex(empty, 2, 7);
    EXPECT_EQ(empty, (std::vector{0, 0, 7}));

    std::vector<int> list{1, 2, 3};
    // Despite its name, the call replaces the element at an existing index and shifts nothing: the
    // 2 is gone and the length is still 3.
    CollectionExtensions::InsertAtIndex(list, 1, 9);
    EXPECT_EQ(list, (std::vector{1, 9, 3}));
    EXPECT_THROW(CollectionExtensions::InsertAtIndex(list, -1, 5), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(list, (std::vector{1, 9, 3}));
}

TEST(SetExtensions, RangesUnionAndFirst)
{
    std::set<int> set{1};
    SetExtensions::AddRange(set, std::vector{1, 2, 3});
    // The 4 was never in the set, and removing it is simply ignored.
    SetExtensions::RemoveRange(set, std::vector{3, 4});
    EXPECT_EQ(set, (std::set{1, 2}));

    auto hash = SetExtensions::MakeHashSet(std::vector{1, 2}, std::set{2, 3}, std::vector<int>{});
    EXPECT_EQ(hash, (std::unordered_set{1, 2, 3}));
    EXPECT_TRUE(SetExtensions::MakeHashSet<int>().empty());

    std::unordered_set<int> empty;
    // Caught by hand because the message is checked as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        SetExtensions::First(empty);
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No elements.");
    }
    EXPECT_EQ(SetExtensions::First(std::set{5, 6}), 5);
}

TEST(SetExtensions, ElementAtAndIdentityIndexOf)
{
    std::vector<Record> records{{1}, {2}, {3}};
    // The result is a pointer to the element, with null for an index outside the collection, so it
    // is tested before being followed.
    ASSERT_NE(SetExtensions::EnumerableElementAt(records, 2), nullptr);
    EXPECT_EQ(SetExtensions::EnumerableElementAt(records, 2)->id, 3);
    EXPECT_EQ(SetExtensions::EnumerableElementAt(records, 3), nullptr);
    EXPECT_EQ(SetExtensions::EnumerableElementAt(records, -1), nullptr);

    Record copy = records[1];
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(records, records[1]), 1);
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(records, copy), -1); // equal, but another object

    auto a = std::make_shared<Record>(Record{1});
    auto b = std::make_shared<Record>(Record{1});
    std::vector<std::shared_ptr<Record>> pointers{a, b};
    // The record behind a equals the one behind b, so a search by value would stop at 0. Answer 1
    // shows that the addresses of the objects are compared.
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(pointers, *b), 1);
    std::vector<Record*> raw{a.get()};
    EXPECT_EQ(SetExtensions::EnumerableIndexOf(raw, *b), -1);
}

TEST(DictionaryExtensions, GetOrAddCallsFactoryOnlyWhenMissing)
{
    std::map<std::string, int> map{{"a", 1}};
    int calls = 0;
    auto factory = [&] {
        ++calls;
        return 5;
    };
    EXPECT_EQ(DictionaryExtensions::GetOrAdd(map, "a", factory), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(DictionaryExtensions::GetOrAdd(map, "b", factory), 5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(map.size(), 2u);

    // A factory that throws leaves no entry behind for its key, so the map still holds only a and
    // b.
    EXPECT_THROW(DictionaryExtensions::GetOrAdd(map, "c", []() -> int { throw std::runtime_error("no"); }),
                 std::runtime_error);
    EXPECT_EQ(map.size(), 2u);
}

TEST(QueueAndStackExtensions, RangesAndDequeue)
{
    std::queue<std::string> queue;
    QueueExtensions::AddRange(queue, std::vector<std::string>{"a", "b", "c"});
    // Asking for zero elements is allowed and takes nothing, so the next call still begins with a.
    EXPECT_TRUE(QueueExtensions::DequeueIntoList(queue, 0).empty());
    EXPECT_EQ(QueueExtensions::DequeueIntoList(queue, 2), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front(), "c");

    // Asking for more than the queue holds fails before anything is taken out.
    EXPECT_THROW(QueueExtensions::DequeueIntoList(queue, 2), Engine::InvalidOperationException);
    EXPECT_EQ(queue.size(), 1u);

    std::stack<int> stack;
    int array[] = {1, 2, 3};
    // Elements are pushed in array order, which leaves the last one, 3, on top.
    StackExtensions::PushRange(stack, array);
    EXPECT_EQ(stack.top(), 3);
    EXPECT_EQ(stack.size(), 3u);
}

// A list passed by name is only referred to, so it must outlive the shuffled sequence. Walking the
// sequence twice draws a new order each time.
TEST(ListExtension, ShuffleIsLazyAndEachWalkIsAFreshPermutation)
{
    std::vector<int> items(40);
    for (int i = 0; i < 40; ++i) {
        items[i] = i;
    }
    auto shuffled = Extension::ListExtension::Shuffle(items);
    items.push_back(40); // read at enumeration, not at the call

    std::vector<int> first(shuffled.begin(), shuffled.end());
    std::vector<int> second(shuffled.begin(), shuffled.end());
    // is_permutation with three iterators reads as many elements of items as first holds, so the
    // size is settled beforehand: 40 values plus the late one.
    ASSERT_EQ(first.size(), 41u);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), items.begin()));
    EXPECT_TRUE(std::is_permutation(second.begin(), second.end(), items.begin()));
    EXPECT_NE(first, second); // 41! orders: a repeat is practically impossible

    std::vector<int>* missing = nullptr;
    // The null check happens in the call itself and does not wait for a walk.
    EXPECT_THROW(Extension::ListExtension::Shuffle(missing), Engine::ArgumentNullException);

    // A temporary list is kept by the result, so it can still be walked after this statement ends.
    auto owned = Extension::ListExtension::Shuffle(std::vector<int>{1, 2, 3});
    std::vector<int> walked(owned.begin(), owned.end());
    EXPECT_TRUE(std::is_permutation(walked.begin(), walked.end(), std::vector{1, 2, 3}.begin()));
}

TEST(Uuid, VersionFourTextForm)
{
    auto wellFormed = [](const std::string& text) {
        // The length is tested first so that positions 14 and 19 exist when they are read.
        // Position 14 holds the version digit; position 19 holds the variant, whose top two bits
        // are 10 in binary, which leaves 8, 9, a or b.
        if (text.size() != 36 || text[14] != '4' || std::string("89ab").find(text[19]) == std::string::npos) {
            return false;
        }
        for (size_t i = 0; i < text.size(); ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            // True means a wrong character: something other than a dash at the four dash
            // positions, or anything but a lower-case hex digit elsewhere.
            if (dash ? text[i] != '-' : std::string("0123456789abcdef").find(text[i]) == std::string::npos) {
                return false;
            }
        }
        return true;
    };
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string text = Uuid::NewV4Text();
        EXPECT_TRUE(wellFormed(text)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}
