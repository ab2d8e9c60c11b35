// The debug scenes' preference helpers: a set is saved at once; a get gives the default for an absent key and for
// a value of another form.
#include "game/publishing/testscene/GameManager.h"

#include "engine/storage/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

// Both tests run the preference helpers over a fresh in-memory store, which counts its saves and
// knows whether changes are unsaved. The first writes through the helpers and reads back through
// them; the second writes to the store directly, so that the helpers only read.
TEST(GameManagerTest, EverySetIsSavedAtOnceAndReadsBack)
{
    Engine::MemoryPreferenceStore store;
    GameManager::SetStringPref(store, GameManager::SOUND, GameManager::OFF);
    EXPECT_FALSE(store.HasUnsavedChanges());
    GameManager::SetIntPref(store, GameManager::KEY_RATE_APP, 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    GameManager::SetFloatPref(store, "volume", 0.5f);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.SaveCount(), 3);

    // The defaults differ from the stored values (ON against OFF, 0 against 1, 1 against 0.5), so
    // a get that fell back to its default would fail here.
    EXPECT_EQ(GameManager::GetStringPref(store, GameManager::SOUND, GameManager::ON), "OFF");
    EXPECT_EQ(GameManager::GetIntPref(store, GameManager::KEY_RATE_APP, 0), 1);
    EXPECT_FLOAT_EQ(GameManager::GetFloatPref(store, "volume", 1), 0.5f);
}

TEST(GameManagerTest, AnAbsentKeyOrAValueOfAnotherFormGivesTheDefault)
{
    Engine::MemoryPreferenceStore store;
    // Digits held as a string: the int and float gets must still give 7 and 1.5, not 12.
    store.SetString("text", "12");
    store.SetInt("number", 3);
    store.SetFloat("fraction", 0.25f);
    EXPECT_EQ(GameManager::GetStringPref(store, "absent", "ON"), "ON");
    EXPECT_EQ(GameManager::GetStringPref(store, "number", "ON"), "ON");
    EXPECT_EQ(GameManager::GetIntPref(store, "absent", 7), 7);
    EXPECT_EQ(GameManager::GetIntPref(store, "text", 7), 7);
    EXPECT_EQ(GameManager::GetIntPref(store, "fraction", 7), 7);
    EXPECT_FLOAT_EQ(GameManager::GetFloatPref(store, "number", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(GameManager::GetFloatPref(store, "text", 1.5f), 1.5f);
    EXPECT_EQ(store.SaveCount(), 0) << "reading saves nothing";
}

} // namespace
