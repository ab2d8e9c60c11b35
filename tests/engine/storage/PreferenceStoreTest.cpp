/*
 * Checks the PreferenceStore contract by running the same typed tests on the memory and the SQLite
 * store, then checks the save bookkeeping that only the memory store exposes. Each parameter
 * carries a factory, and the fixture calls it with a new temporary folder, so the shared tests see
 * nothing but the base interface and start with an empty store.
 */
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

using namespace Engine;

namespace {

// The typed behaviour every store shares, run against each implementation.
struct StoreKind {
    // Becomes the suffix of the generated test names, so it must be unique and made of characters
    // the test library allows in a name.
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path& folder)> make;
};

class EveryStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lf-prefs-XXXXXX";
        folder = ::mkdtemp(pattern);
        store = GetParam().make(folder);
    }
    void TearDown() override
    {
        // The store goes first, so that a database file is closed before its folder is removed.
        store.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(EveryStore, ValuesAreTypedAndAWrongTypeReadsAsTheDefault)
{
    store->SetString("name", "Lantern");
    store->SetInt("level", 42);
    store->SetFloat("volume", 0.25f);

    EXPECT_EQ(store->GetString("name"), "Lantern");
    EXPECT_EQ(store->GetInt("level"), 42);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);

    // Another type's getter sees the caller's default, as for an absent key.
    EXPECT_EQ(store->GetInt("name", -1), -1);
    // There is no conversion between number types: an int of 42 read as a float gives the default
    // 9.5, not 42.
    EXPECT_EQ(store->GetFloat("level", 9.5f), 9.5f);
    EXPECT_EQ(store->GetString("volume", "none"), "none");
    EXPECT_EQ(store->GetString("absent", "dflt"), "dflt");
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);

    // Setting another type replaces the value and its type.
    store->SetInt("name", 7);
    EXPECT_EQ(store->GetInt("name"), 7);
    EXPECT_EQ(store->GetString("name", "gone"), "gone");
    EXPECT_TRUE(store->HasKey("name"));
    // An empty string is a value, not an absent key.
    store->SetString("empty", "");
    store->SetInt("", 5); // the empty key is a key like any other
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "dflt"), "");
    EXPECT_EQ(store->GetInt(""), 5);
}

TEST_P(EveryStore, DeleteKeyAndDeleteAll)
{
    store->SetString("a", "1");
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that was never set is allowed and leaves the other keys alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->Keys().empty());
    // The store must stay usable after DeleteAll, and a later value must not bring old keys back.
    store->SetFloat("c", 1.5f);
    store->Save();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EveryStore,
    ::testing::Values(StoreKind{"Memory", [](const auto&) { return std::make_unique<MemoryPreferenceStore>(); }},
                      StoreKind{"Sqlite",
                                [](const std::filesystem::path& folder) {
                                    return std::make_unique<SqlitePreferenceStore>((folder / "prefs.db").string());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryPreferenceStore, CountsSavesAndKeepsWhatARestartWouldSee)
{
    MemoryPreferenceStore store;
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetString("LD-UserLocalData", "{}");
    EXPECT_TRUE(store.HasUnsavedChanges());
    // SavedValues shows the state of the last Save, so a value just set is not in it yet.
    EXPECT_TRUE(store.SavedValues().empty());
    store.Save();
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetInt("KEY_RATE_APP", 1);
    store.DeleteKey("LD-UserLocalData");
    // Going back to the saved state undoes both kinds of change: the new key vanishes and the
    // deleted one returns. It does not count as a save, so the count stays at 1.
    store.DiscardUnsaved();
    EXPECT_EQ(store.GetString("LD-UserLocalData"), "{}");
    EXPECT_FALSE(store.HasKey("KEY_RATE_APP"));
    EXPECT_EQ(store.SaveCount(), 1);
}

} // namespace
