/*
 * Checks that the user and review records survive a trip through the preference store: their
 * starting values, their exact JSON text, and what a load makes of partial, odd or damaged text. A
 * test builds a HandleLocalDataServices over the fixture's in-memory store, either empty or seeded
 * with raw JSON under an "LD-" key, and loads records from it. Edits made through the loaded
 * pointers are written when StoreAllToLocal runs, so that call has to come before the saved values
 * are copied into a second store that plays the next launch.
 */
#include "engine/core/Log.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "game/model/localdata/MonsterModeData.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/localdata/UserLocalData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace GameData;
using Kelvane::Scripts::LocalData::HandleLocalDataServices;
using Kelvane::Scripts::LocalData::LocalDataJson;
using Kelvane::Scripts::LocalData::LocalDataRecord;

// A record that stops meeting the concept fails here with one clear error, before the Load calls
// below are instantiated.
static_assert(LocalDataRecord<UserLocalData>);
static_assert(LocalDataRecord<ReviewAppLocalData>);

namespace {

// All six ID lists of a new user record hold this value, so the tests compare against it to tell a
// default list from a stored one.
const std::vector<int> kOne{1};

class PlayerRecords : public ::testing::Test {
protected:
    // Held by the fixture as well as by the services object, so a test can still inspect what was
    // written after that object is gone.
    std::shared_ptr<Engine::MemoryPreferenceStore> prefs = std::make_shared<Engine::MemoryPreferenceStore>();

    // What a restart finds: a new store over what the last flush made durable.
    std::shared_ptr<Engine::MemoryPreferenceStore> Restarted() const
    {
        auto next = std::make_shared<Engine::MemoryPreferenceStore>();
        // Only saved values are copied. A value that was set but not flushed is lost here, just as
        // it would be at a real restart.
        for (const auto& [key, value] : prefs->SavedValues()) {
            // std::get throws if the saved value is not a string, so a record stored as another
            // type fails the test instead of being skipped.
            next->SetString(key, std::get<std::string>(value));
        }
        return next;
    }
};

TEST_F(PlayerRecords, ANeverStoredUserRecordHoldsTheStartingValues)
{
    HandleLocalDataServices store(prefs);
    auto user = store.Load<UserLocalData>();
    EXPECT_FALSE(user->IsNoAds);
    EXPECT_EQ(user->ClassicModeData.MaxUnlockLevel, 1);
    EXPECT_EQ(user->ClassicModeData.LastLevelContainGift, 0);
    EXPECT_EQ(user->ClassicModeData.NearestAheadLevelContainGift, 0);
    EXPECT_EQ(user->ClassicModeData.GameMode(), GameMode::Classic);
    EXPECT_EQ(user->SettingData, (UserSettingData{true, true, true, true}));
    EXPECT_EQ(user->CurrentMode, GameMode::Classic);
    EXPECT_EQ(user->CoinArchived, 0);
    // The loop runs over pointers, so the lists are compared in place rather than copied.
    for (const auto* list : {&user->UnlockedDecorationIDList, &user->LockedDecorationIDList, &user->UnlockedThemeIDList,
                             &user->LockedThemeIDList, &user->OwnedDecorationIDList, &user->OwnedThemeIDList}) {
        EXPECT_EQ(*list, kOne);
    }
    EXPECT_EQ(user->CurrentDecorationID, 1);
    EXPECT_EQ(user->CurrentThemeID, 1);
    EXPECT_FALSE(user->lastTimeGetDailyReward.has_value());

    auto review = store.Load<ReviewAppLocalData>();
    EXPECT_EQ(*review, ReviewAppLocalData{});
    EXPECT_FALSE(review->IsReview);
    EXPECT_EQ(review->TimeShowReview, 0);
    EXPECT_TRUE(review->LevelShowedRatePopup.empty());
}

TEST_F(PlayerRecords, AFreshUserRecordIsStoredWithItsModeAsGameModeZero)
{
    // The whole text is compared, so renaming, reordering or dropping a field fails here. Such a
    // change would also affect records already on players' devices. The adjacent raw strings join
    // into one line with no spaces between them.
    EXPECT_EQ(
        LocalDataJson::Write(UserLocalData{}),
        R"({"IsNoAds":false,)"
        R"("ClassicModeData":{"MaxUnlockLevel":1,"LastLevelContainGift":0,"NearestAheadLevelContainGift":0,"GameMode":0},)"
        R"("SettingData":{"SoundOn":true,"MusicOn":true,"VibrateOn":true,"DefaultInput":true},)"
        R"("CurrentMode":0,"CoinArchived":0,"UnlockedDecorationIDList":[1],"LockedDecorationIDList":[1],)"
        R"("CurrentDecorationID":1,"UnlockedThemeIDList":[1],"LockedThemeIDList":[1],"CurrentThemeID":1,)"
        R"("OwnedDecorationIDList":[1],"OwnedThemeIDList":[1],"lastTimeGetDailyReward":null})");
    // The mode number follows from the record's type: the same three level fields are written with
    // GameMode 1 here and 0 inside the user record.
    EXPECT_EQ(LocalDataJson::Write(MonsterModeData{}),
              R"({"MaxUnlockLevel":1,"LastLevelContainGift":0,"NearestAheadLevelContainGift":0,"GameMode":1})");
}

TEST_F(PlayerRecords, TheThreeRecordsWrittenOnPauseReadBackEqual)
{
    // Declared outside the block because the store and its records go out of scope before the
    // comparison.
    UserLocalData expectedUser;
    ReviewAppLocalData expectedReview;
    {
        HandleLocalDataServices store(prefs);
        auto user = store.Load<UserLocalData>();
        user->IsNoAds = true;
        user->ClassicModeData.MaxUnlockLevel = 4;
        user->ClassicModeData.LastLevelContainGift = 2;
        user->ClassicModeData.NearestAheadLevelContainGift = 5;
        user->SettingData.MusicOn = false;
        user->CurrentMode = GameMode::Time;
        user->CoinArchived = 1234;
        // The repeated 3 shows that a list is kept as written and not reduced to distinct IDs.
        user->UnlockedDecorationIDList = {1, 3, 3};
        user->LockedDecorationIDList = {1, 2};
        user->CurrentDecorationID = 3;
        user->UnlockedThemeIDList = {1, 4};
        // An empty list has to come back empty. If the reader took it for a missing one, the
        // default {1} would return.
        user->LockedThemeIDList = {};
        user->CurrentThemeID = 4;
        user->OwnedDecorationIDList = {1, 3};
        user->OwnedThemeIDList = {1, 4};
        user->lastTimeGetDailyReward = "2024-05-21";
        auto review = store.Load<ReviewAppLocalData>();
        review->IsReview = true;
        review->TimeShowReview = 2;
        review->LevelShowedRatePopup = {3, 5};
        // These are copies of the values, not of the pointers, so they stay independent of the
        // store that is about to write.
        expectedUser = *user;
        expectedReview = *review;
        // Loaded without being changed: loading is enough for StoreAllToLocal to write it, which
        // makes the third key counted below.
        store.Load<Kelvane::Scripts::LocalData::KelvaneLocalData>();
        store.StoreAllToLocal();
    }
    // Three records go out with a single flush, so the count is 1 and not 3.
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_EQ(prefs->SavedValues().size(), 3u);

    HandleLocalDataServices restarted(Restarted());
    EXPECT_EQ(*restarted.Load<UserLocalData>(), expectedUser);
    EXPECT_EQ(*restarted.Load<ReviewAppLocalData>(), expectedReview);
}

TEST_F(PlayerRecords, AStoredListReplacesTheDefaultList)
{
    // Two lists are given and the rest of the record is left out, which separates "stored as
    // empty" from "not stored".
    prefs->SetString("LD-UserLocalData", R"({"UnlockedThemeIDList":[1,3],"OwnedThemeIDList":[]})");
    prefs->SetString("LD-ReviewAppLocalData", R"({"LevelShowedRatePopup":[4,4]})");
    HandleLocalDataServices store(prefs);
    auto user = store.Load<UserLocalData>();
    EXPECT_EQ(user->UnlockedThemeIDList, (std::vector<int>{1, 3}));
    EXPECT_TRUE(user->OwnedThemeIDList.empty());
    EXPECT_EQ(user->LockedThemeIDList, kOne); // not in the text: the default stays
    EXPECT_EQ(store.Load<ReviewAppLocalData>()->LevelShowedRatePopup, (std::vector<int>{4, 4}));
}

TEST_F(PlayerRecords, AStoredClassicModeOtherThanZeroIsIgnored)
{
    // Two mode numbers with different fates: the 2 inside ClassicModeData is dropped, while
    // CurrentMode 1 is honoured and reads as Monster.
    prefs->SetString("LD-UserLocalData", R"({"ClassicModeData":{"MaxUnlockLevel":3,"GameMode":2},"CurrentMode":1})");
    HandleLocalDataServices store(prefs);
    auto user = store.Load<UserLocalData>();
    EXPECT_EQ(user->ClassicModeData.GameMode(), GameMode::Classic);
    EXPECT_EQ(user->ClassicModeData.MaxUnlockLevel, 3);
    EXPECT_EQ(user->CurrentMode, GameMode::Monster);
    store.StoreAllToLocal();
    // Writing the record back replaces the stored 2 with 0 and keeps the level 3 that was read.
    EXPECT_NE(prefs->GetString("LD-UserLocalData")
                  .find(R"("MaxUnlockLevel":3,"LastLevelContainGift":0,)"
                        R"("NearestAheadLevelContainGift":0,"GameMode":0})"),
              std::string::npos);
}

TEST_F(PlayerRecords, ACorruptUserRecordStartsOverAndKeepsTheStoredText)
{
    // CoinArchived holds text where a number belongs. The theme list after it is well formed, yet
    // it is given up too: the record falls back to its defaults as a whole, not field by field.
    const std::string damaged = R"({"CoinArchived":"many","UnlockedThemeIDList":[1,3]})";
    prefs->SetString("LD-UserLocalData", damaged);
    HandleLocalDataServices store(prefs);
    Engine::LogCapture log;
    EXPECT_EQ(*store.Load<UserLocalData>(), UserLocalData{});
    // An ASSERT, because the next line indexes the first error and needs it to exist.
    ASSERT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
    EXPECT_NE(log.Lines(Engine::LogType::Error)[0].find("CoinArchived"), std::string::npos);
    bool kept = false;
    for (const auto& key : prefs->Keys()) {
        // The end of the backup key is not fixed here, so the keys are searched by prefix; rfind
        // with position 0 matches only at the start.
        kept |= key.rfind("LD-UserLocalData.corrupt-", 0) == 0 && prefs->GetString(key) == damaged;
    }
    EXPECT_TRUE(kept);
}

} // namespace
