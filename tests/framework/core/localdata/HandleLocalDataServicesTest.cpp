/*
 * Checks a store that keeps one live object per record class and saves it as JSON text in a
 * preference store. Load reads the text under the class's key or falls back to defaults, and later
 * loads return the same object. Save registers an object or, when forced, writes it at once;
 * StoreAllToLocal writes all live records and flushes. The tests compare the stored text, the live
 * objects and the log, including masked credentials and the backups made of unreadable values. A
 * second store over the same preferences stands for a new launch.
 */
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "framework/core/localdata/KelvaneLocalData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kelvane::Scripts::LocalData;
using Engine::LogCapture;
using Engine::LogType;
using Engine::MemoryPreferenceStore;

namespace LocalDataTest {

// A record with a default list and a nested list of objects holding a credential.
struct Session {
    // Optional, so that a missing token is written as null and can be told from an empty one.
    std::optional<std::string> AccessToken;
    std::string Label;
    template <class M> static void JsonMembers(M& m)
    {
        m.Member("AccessToken", &Session::AccessToken).Member("Label", &Session::Label);
    }
};

// The class name forms the storage key, here LD-ListRecord. Session has none because it is only
// stored inside this record.
struct ListRecord {
    static constexpr std::string_view ClassName = "ListRecord";
    // Not empty by default, so a read that appends to the list differs from one that replaces it.
    std::vector<int> Ids{1};
    std::vector<Session> Sessions;
    int Count = 5;
    template <class M> static void JsonMembers(M& m)
    {
        m.Member("Ids", &ListRecord::Ids).Member("Sessions", &ListRecord::Sessions).Member("Count", &ListRecord::Count);
    }
};

// A record that cannot be written.
struct BrokenRecord {
    static constexpr std::string_view ClassName = "BrokenRecord";
    template <class M> static void JsonMembers(M& m)
    {
        // The getter runs only when the record is written, so loading this record works and the
        // failure comes in the middle of StoreAllToLocal.
        m.WriteOnly("Value", [](const BrokenRecord&) -> int { throw std::runtime_error("cannot write"); });
    }
};

// Another class that names itself like KelvaneLocalData.
struct Impostor {
    // The same name leads to the same storage key, although the type is a different one.
    static constexpr std::string_view ClassName = "KelvaneLocalData";
    int Value = 0;
    template <class M> static void JsonMembers(M& m) { m.Member("Value", &Impostor::Value); }
};

} // namespace LocalDataTest

using namespace LocalDataTest;

namespace {

const std::string kKey = "LD-KelvaneLocalData";

class LocalDataStore : public ::testing::Test {
protected:
    // Declared before `store`, which is initialised from it; members are constructed in the order
    // of declaration.
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    HandleLocalDataServices store{prefs};

    // Gives each credential its own recognisable text, so a test can tell which one leaked into a
    // log line. The user name and the expiration time are plain values that should stay readable.
    static void FillTokens(KelvaneLocalData& data)
    {
        data.UserDataLogin.LastLogin = TypeLogIn::Google;
        data.UserDataLogin.FacebookLogin.AccessToken = "fb-access-secret";
        data.UserDataLogin.GoogleLogin.AccessToken = "google-access-secret";
        data.UserDataLogin.GoogleLogin.UserName = "Ann";
        data.ServerToken.RefreshToken = "refresh-secret";
        data.ServerToken.JwtToken = "jwt-secret";
        data.ServerToken.ExpirationTime = 1893456000123;
        data.ServerToken.WalletAddress = "0xabc";
    }
};

TEST_F(LocalDataStore, FirstLaunchGivesTheDefaultsAndWritesNothing)
{
    auto data = store.Load<KelvaneLocalData>();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IndexSettingRecord.MasterVolume.Value());
    EXPECT_FALSE(data->IndexSettingRecord.MuteMusic.Value());
    EXPECT_FALSE(data->IndexSettingRecord.MuteSound.Value());
    EXPECT_EQ(data->IndexSettingRecord.MusicValue.Value(), 1.0f);
    EXPECT_EQ(data->IndexSettingRecord.SoundValue.Value(), 1.0f);
    EXPECT_EQ(data->ServerToken.ExpirationTime, 0);
    EXPECT_FALSE(data->ServerToken.JwtToken.has_value());
    EXPECT_EQ(data->UserDataLogin.LastLogin, TypeLogIn::None);
    EXPECT_FALSE(data->BlueprintModel.BlueprintDownloadUrl.has_value());
    // Loading alone leaves no trace in the preferences: no key, no flush and no pending change.
    EXPECT_FALSE(prefs->HasKey(kKey));
    EXPECT_EQ(prefs->SaveCount(), 0);
    EXPECT_FALSE(prefs->HasUnsavedChanges());
}

TEST_F(LocalDataStore, TheStoredFormNamesMembersAndWritesEnumsAndObservablesAsDescribed)
{
    auto data = store.Load<KelvaneLocalData>();
    data->UserDataLogin.LastLogin = TypeLogIn::OTPCode;
    data->IndexSettingRecord.SoundValue.SetValue(0.8f);
    store.StoreAllToLocal();
    // The text is compared as a whole, so this also fixes the order of the members. The enum is
    // stored as its number (OTPCode is 3), an unset text as null, an observable as an object with
    // Value and HasValue, and the float 0.8f as 0.8 without the digits a conversion to double
    // would add.
    EXPECT_EQ(prefs->GetString(kKey),
              R"({"UserDataLogin":{"LastLogin":3,"FacebookLogin":{"UserName":null,"URLImage":null,"AccessToken":null},)"
              R"("GoogleLogin":{"UserName":null,"URLImage":null,"AccessToken":null}},)"
              R"("ServerToken":{"RefreshToken":null,"ExpirationTime":0,"JwtToken":null,"WalletAddress":null},)"
              R"("BlueprintModel":{"BlueprintDownloadUrl":null},)"
              R"("IndexSettingRecord":{"MasterVolume":{"Value":true,"HasValue":true},)"
              R"("MuteMusic":{"Value":false,"HasValue":true},"MuteSound":{"Value":false,"HasValue":true},)"
              R"("MusicValue":{"Value":1.0,"HasValue":true},"SoundValue":{"Value":0.8,"HasValue":true}}})");
}

// The record is written to the database file, every object is dropped, and a new store over the
// reopened file reads an equal record.
TEST(LocalDataRestart, ARecordWrittenReadsBackEqualAfterTheProcessStateIsDropped)
{
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/lf-localdata-XXXXXX";
    std::filesystem::path folder = ::mkdtemp(pattern);
    const std::string file = (folder / "prefs.db").string();
    std::string written;
    {
        // The store and the preferences die at the end of this block, so the second block can get
        // its values only from the file.
        auto prefs = std::make_shared<Engine::SqlitePreferenceStore>(file);
        HandleLocalDataServices store(prefs);
        auto data = store.Load<KelvaneLocalData>();
        data->UserDataLogin.LastLogin = TypeLogIn::Facebook;
        data->UserDataLogin.FacebookLogin = LoginModel{"Bo", "https://img.example/bo.png", "token-1"};
        // The expiration time is 2^53 + 1, which a double can't hold: read through floating point
        // it would come back as 9007199254740992.
        data->ServerToken = ServerToken{"refresh-1", 9007199254740993, "jwt-1", "wallet"};
        data->BlueprintModel.BlueprintDownloadUrl = "https://cdn.example/blueprints.zip";
        data->IndexSettingRecord.MasterVolume.SetValue(false);
        data->IndexSettingRecord.MuteSound.SetValue(true);
        data->IndexSettingRecord.MusicValue.SetValue(0.25f);
        // Unlike 0.25, 0.8 has no exact binary form, so this value tests that a float survives the
        // trip through decimal text.
        data->IndexSettingRecord.SoundValue.SetValue(0.8f);
        store.StoreAllToLocal();
        written = LocalDataJson::Write(*data);
    }
    {
        auto prefs = std::make_shared<Engine::SqlitePreferenceStore>(file);
        HandleLocalDataServices store(prefs);
        auto data = store.Load<KelvaneLocalData>();
        // Comparing the written forms covers every stored member at once; the checks below name
        // the ones most likely to go wrong.
        EXPECT_EQ(LocalDataJson::Write(*data), written);
        EXPECT_EQ(data->UserDataLogin.LastLogin, TypeLogIn::Facebook);
        EXPECT_EQ(data->UserDataLogin.FacebookLogin.AccessToken, "token-1");
        EXPECT_FALSE(data->UserDataLogin.GoogleLogin.UserName.has_value());
        EXPECT_EQ(data->ServerToken.ExpirationTime, 9007199254740993);
        EXPECT_EQ(data->ServerToken.JwtToken, "jwt-1");
        EXPECT_FALSE(data->IndexSettingRecord.MasterVolume.Value());
        EXPECT_TRUE(data->IndexSettingRecord.MuteSound.Value());
        EXPECT_EQ(data->IndexSettingRecord.MusicValue.Value(), 0.25f);
        EXPECT_EQ(data->IndexSettingRecord.SoundValue.Value(), 0.8f);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(LocalDataStore, EveryLoadGivesTheSameLiveObjectAndItsChangesAreWritten)
{
    auto first = store.Load<KelvaneLocalData>();
    auto second = store.Load<KelvaneLocalData>();
    EXPECT_EQ(first.get(), second.get());
    first->BlueprintModel.BlueprintDownloadUrl = "https://cdn.example/b.zip";
    EXPECT_EQ(second->BlueprintModel.BlueprintDownloadUrl, "https://cdn.example/b.zip");
    store.StoreAllToLocal();
    // A new store has no live objects yet, so it has to read what StoreAllToLocal wrote.
    HandleLocalDataServices next(prefs);
    EXPECT_EQ(next.Load<KelvaneLocalData>()->BlueprintModel.BlueprintDownloadUrl, "https://cdn.example/b.zip");
}

TEST_F(LocalDataStore, SaveRegistersTheFirstObjectAndNeverReplacesALiveOne)
{
    auto saved = std::make_shared<ListRecord>();
    store.Save(saved);
    EXPECT_EQ(store.Load<ListRecord>().get(), saved.get());
    EXPECT_FALSE(prefs->HasKey("LD-ListRecord")); // without force nothing is written yet

    auto other = std::make_shared<ListRecord>();
    other->Count = 99;
    // A record of this class is already live, so this unforced save is dropped without an error
    // and Load keeps returning the first object.
    store.Save(other);
    EXPECT_EQ(store.Load<ListRecord>().get(), saved.get());
    // Null is refused with an exception before anything is registered or written.
    EXPECT_THROW(store.Save(std::shared_ptr<ListRecord>()), Engine::ArgumentNullException);
}

TEST_F(LocalDataStore, AForcedSaveOfAnotherObjectWritesItNowAndTheNextStoreAllWritesTheLiveOne)
{
    auto live = store.Load<ListRecord>();
    auto other = std::make_shared<ListRecord>();
    other->Count = 99;

    // Force writes and flushes the object passed in, but it does not become the live one.
    store.Save(other, true);
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    EXPECT_EQ(std::get<std::string>(prefs->SavedValues().at("LD-ListRecord")), LocalDataJson::Write(*other));

    store.StoreAllToLocal();
    // The forced text with Count 99 is overwritten here by the live record with its 5, so a forced
    // save of a foreign object lasts only until the next full store.
    EXPECT_EQ(prefs->GetString("LD-ListRecord"), LocalDataJson::Write(*live));
    EXPECT_EQ(store.Load<ListRecord>().get(), live.get());
}

TEST_F(LocalDataStore, AForcedSaveLogsTheRecordWithEveryCredentialMaskedAndStoresItInFull)
{
    auto data = store.Load<KelvaneLocalData>();
    FillTokens(*data);
    LogCapture log;
    store.Save(data, true);

    auto lines = log.Lines(LogType::Message);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    // rfind with position 0 can match only at the start, so this tests the beginning of the line.
    EXPECT_EQ(line.rfind("Save LD-KelvaneLocalData: {", 0), 0u) << line;
    for (const char* secret : {"fb-access-secret", "google-access-secret", "refresh-secret", "jwt-secret"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(line.find(R"("RefreshToken":"***")"), std::string::npos);
    EXPECT_NE(line.find(R"("JwtToken":"***")"), std::string::npos);
    // Masking goes by member: names and times next to the tokens stay readable in the log.
    EXPECT_NE(line.find(R"("UserName":"Ann")"), std::string::npos);
    EXPECT_NE(line.find(R"("ExpirationTime":1893456000123)"), std::string::npos);

    // Only the logged copy is masked. If the mask reached the stored text, the tokens would be
    // lost at the next launch.
    const std::string stored = std::get<std::string>(prefs->SavedValues().at(kKey));
    for (const char* secret : {"fb-access-secret", "google-access-secret", "refresh-secret", "jwt-secret"}) {
        EXPECT_NE(stored.find(secret), std::string::npos) << secret;
    }
}

TEST(LocalDataLog, CredentialsAreMaskedAtAnyDepthInEveryLoggedCopy)
{
    ListRecord record;
    // Two sessions with a token around one without, so that masking is tested in each element of
    // the list and not just in the first.
    record.Sessions = {Session{"deep-secret-1", "a"}, Session{std::nullopt, "b"}, Session{"deep-secret-2", "c"}};
    const std::string text = LocalDataJson::ToLogText(record);
    EXPECT_EQ(text.find("deep-secret"), std::string::npos) << text;
    EXPECT_NE(text.find(R"({"AccessToken":"***","Label":"a"})"), std::string::npos) << text;
    // A missing token stays null and is not masked, so the log still shows whether there was one.
    EXPECT_NE(text.find(R"({"AccessToken":null,"Label":"b"})"), std::string::npos) << text;

    KelvaneLocalData data;
    data.UserDataLogin.FacebookLogin.AccessToken = "fb-secret";
    data.ServerToken.JwtToken = "jwt-secret";
    const std::string logged = LocalDataJson::ToLogText(data);
    EXPECT_EQ(logged.find("fb-secret"), std::string::npos);
    EXPECT_EQ(logged.find("jwt-secret"), std::string::npos);
}

TEST_F(LocalDataStore, StoreAllWritesEveryLiveRecordFlushesOnceAndLogsOnce)
{
    store.Load<KelvaneLocalData>();
    store.Load<ListRecord>()->Count = 7;
    store.Save(std::make_shared<ListRecord>()); // ListRecord is already live: ignored
    LogCapture log;
    store.StoreAllToLocal();
    // One flush covers both records.
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_EQ(log.Count("Save Data To File"), 1u);
    EXPECT_TRUE(prefs->SavedValues().contains(kKey));
    EXPECT_TRUE(prefs->SavedValues().contains("LD-ListRecord"));
    // The ignored save added no third record.
    EXPECT_EQ(store.LiveRecordCount(), 2u);
}

// A record that cannot be written must not cost the others their write or the flush.
TEST_F(LocalDataStore, ARecordThatCannotBeWrittenIsLoggedAndTheOthersAreStillWrittenAndFlushed)
{
    // Loaded only to make it live; there is no stored text for it, so it starts from its defaults.
    store.Load<BrokenRecord>();
    store.Load<ListRecord>()->Count = 8;
    LogCapture log;
    store.StoreAllToLocal();
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
    // The error names the key, which tells the maintainer which record failed.
    EXPECT_TRUE(log.Contains("LD-BrokenRecord"));
    EXPECT_EQ(prefs->SaveCount(), 1);
    // Expects the default list, no sessions and the changed Count of 8, so the healthy record was
    // written with its current values.
    EXPECT_EQ(LocalDataJson::Write(ListRecord{{1}, {}, 8}),
              std::get<std::string>(prefs->SavedValues().at("LD-ListRecord")));
    EXPECT_EQ(log.Count("Save Data To File"), 1u);
}

// JSON holds only UTF-8: a text with a stray byte is written with the replacement character instead of
// failing the write of every record.
TEST_F(LocalDataStore, ATextThatIsNotUtf8IsStillWritten)
{
    // The byte 0xFF occurs nowhere in valid UTF-8, so the encoder can't pass it on as it is.
    store.Load<KelvaneLocalData>()->UserDataLogin.GoogleLogin.UserName = std::string("An\xff") + "n";
    store.StoreAllToLocal();
    HandleLocalDataServices next(prefs);
    // EF BF BD is the UTF-8 form of the replacement character U+FFFD; the letters around the stray
    // byte are kept.
    EXPECT_EQ(next.Load<KelvaneLocalData>()->UserDataLogin.GoogleLogin.UserName, "An\xEF\xBF\xBDn");
}

// One stored text and the check of the record read from it; the name shows up in the trace when a
// check fails.
struct ReadCase {
    const char* name;
    const char* stored;
    std::function<void(const KelvaneLocalData&)> check;
};

TEST_F(LocalDataStore, StoredTextsReadAsTheirMembersWithDefaultsForWhatIsMissing)
{
    // These texts are incomplete or unusual but readable. Each one names only some of the members,
    // and the checks look at both what was given and what had to keep its default. A number such
    // as 12.0 passes for an integer because its fraction is zero.
    const ReadCase cases[] = {
        {"observable bool from its Value", R"({"IndexSettingRecord":{"MasterVolume":{"Value":false,"HasValue":true}}})",
         [](const KelvaneLocalData& d) {
             EXPECT_FALSE(d.IndexSettingRecord.MasterVolume.Value());
             EXPECT_EQ(d.IndexSettingRecord.SoundValue.Value(), 1.0f);
         }},
        {"HasValue is ignored", R"({"IndexSettingRecord":{"MuteMusic":{"Value":true,"HasValue":false}}})",
         [](const KelvaneLocalData& d) { EXPECT_TRUE(d.IndexSettingRecord.MuteMusic.Value()); }},
        {"no IndexSettingRecord keeps the defaults", R"({"ServerToken":{"ExpirationTime":42}})",
         [](const KelvaneLocalData& d) {
             EXPECT_TRUE(d.IndexSettingRecord.MasterVolume.Value());
             EXPECT_EQ(d.IndexSettingRecord.MusicValue.Value(), 1.0f);
             EXPECT_EQ(d.ServerToken.ExpirationTime, 42);
             EXPECT_FALSE(d.ServerToken.JwtToken.has_value());
         }},
        {"members in any order, unknown members ignored",
         R"({"Extra":[1,2],"BlueprintModel":{"BlueprintDownloadUrl":"u"},"UserDataLogin":{"LastLogin":2}})",
         [](const KelvaneLocalData& d) {
             EXPECT_EQ(d.BlueprintModel.BlueprintDownloadUrl, "u");
             EXPECT_EQ(d.UserDataLogin.LastLogin, TypeLogIn::Google);
         }},
        {"a whole number written with a fraction", R"({"ServerToken":{"ExpirationTime":12.0}})",
         [](const KelvaneLocalData& d) { EXPECT_EQ(d.ServerToken.ExpirationTime, 12); }},
        {"null texts and a null nested record", R"({"ServerToken":{"JwtToken":null},"BlueprintModel":null})",
         [](const KelvaneLocalData& d) {
             EXPECT_FALSE(d.ServerToken.JwtToken.has_value());
             EXPECT_FALSE(d.BlueprintModel.BlueprintDownloadUrl.has_value());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto prefs = std::make_shared<MemoryPreferenceStore>();
        prefs->SetString(kKey, c.stored);
        // Every case needs its own store: the fixture's would hand out the live record of the
        // first case again.
        HandleLocalDataServices fresh(prefs);
        LogCapture log;
        c.check(*fresh.Load<KelvaneLocalData>());
        // No error line means the text was really read and not replaced by defaults as damaged.
        EXPECT_TRUE(log.Lines(LogType::Error).empty());
    }
}

TEST_F(LocalDataStore, AStoredListReplacesTheDefaultList)
{
    prefs->SetString("LD-ListRecord", R"({"Ids":[1,3],"Sessions":[{"Label":"x"}]})");
    auto record = store.Load<ListRecord>();
    // Appending to the default {1} would give {1, 1, 3}.
    EXPECT_EQ(record->Ids, (std::vector<int>{1, 3}));
    ASSERT_EQ(record->Sessions.size(), 1u);
    EXPECT_EQ(record->Sessions[0].Label, "x");
    // Count is not in the text, so it keeps its default.
    EXPECT_EQ(record->Count, 5);

    auto emptied = std::make_shared<MemoryPreferenceStore>();
    emptied->SetString("LD-ListRecord", R"({"Ids":[]})");
    // A list that is present but empty empties the default; only a missing member keeps it.
    EXPECT_TRUE(HandleLocalDataServices(emptied).Load<ListRecord>()->Ids.empty());
}

TEST_F(LocalDataStore, AnEmptyStoredValueGivesANewRecordWithItsDefaults)
{
    prefs->SetString(kKey, "");
    LogCapture log;
    auto data = store.Load<KelvaneLocalData>();
    EXPECT_TRUE(data->IndexSettingRecord.MasterVolume.Value());
    // Such a value does not count as damage: nothing is logged.
    EXPECT_TRUE(log.Entries().empty());
    // The record's own key is still the only one, so no backup was made.
    EXPECT_EQ(prefs->Keys(), std::vector<std::string>{kKey});
}

// A damaged record is logged, replaced by the defaults, and its text kept under a backup key; the log
// line never quotes the text (it may hold tokens).
TEST_F(LocalDataStore, ACorruptStoredValueIsLoggedReplacedByDefaultsAndKeptUnderABackupKey)
{
    // Covers each stage at which reading can fail: the JSON syntax, the outermost value, and the
    // type or range of a single member. Where the text holds a token, the checks below can see
    // whether it slips into the log.
    const char* corrupt[] = {
        R"({"ServerToken":{"JwtToken":"jwt-secret", "ExpirationTime":)",        // cut short
        "not json at all jwt-secret",                                           // not JSON
        R"(["jwt-secret"])",                                                    // JSON, not an object
        "null",                                                                 // JSON, not an object
        R"({"ServerToken":{"JwtToken":"jwt-secret","ExpirationTime":"soon"}})", // wrong member type
        R"({"ServerToken":{"JwtToken":"jwt-secret","ExpirationTime":1.5}})",    // not a whole number
        R"({"UserDataLogin":{"LastLogin":99999999999},"x":"jwt-secret"})",      // enum out of range
        R"({"IndexSettingRecord":{"MasterVolume":true},"x":"jwt-secret"})",     // observable not an object
    };
    std::vector<Engine::PreferenceValue> values(std::begin(corrupt), std::end(corrupt));
    // A number under the record's key (written by other code, or damaged) is as unreadable as a damaged text.
    values.emplace_back(7);
    values.emplace_back(0.5f);
    for (const Engine::PreferenceValue& text : values) {
        // The first alternative of the variant is the string; calling std::get on a number would
        // throw.
        SCOPED_TRACE(text.index() == 0 ? std::get<std::string>(text) : "a number");
        auto prefs = std::make_shared<MemoryPreferenceStore>();
        prefs->SetValue(kKey, text);
        prefs->Save();
        HandleLocalDataServices fresh(prefs);
        LogCapture log;
        auto data = fresh.Load<KelvaneLocalData>();

        // One bad member costs the whole record: it equals a newly made one, with nothing taken
        // from the readable part.
        EXPECT_EQ(LocalDataJson::Write(*data), LocalDataJson::Write(KelvaneLocalData{}));
        auto errors = log.Lines(LogType::Error);
        // Asserted and not just expected, because errors[0] is read right after it.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(kKey), std::string::npos);
        EXPECT_EQ(errors[0].find("jwt-secret"), std::string::npos) << errors[0];

        std::vector<std::string> backups;
        for (const auto& key : prefs->Keys()) {
            // The rest of a backup key is not fixed here, so backups are found by their prefix.
            if (key.rfind(HandleLocalDataServices::BackupKeyPrefix(kKey), 0) == 0) {
                backups.push_back(key);
            }
        }
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(prefs->GetValue(backups[0]), text) << "kept as it was, of its own kind";
        // The log names the backup key, so the kept value can be found again.
        EXPECT_NE(errors[0].find(backups[0]), std::string::npos);
        EXPECT_EQ(prefs->GetValue(kKey), text); // untouched until the next write

        // The defaults are now the live record, so a second Load does not read the damaged value
        // or back it up again.
        EXPECT_EQ(fresh.Load<KelvaneLocalData>().get(), data.get());
        fresh.StoreAllToLocal();
        // The next store replaces the damaged value with the defaults, and the backup is flushed
        // along with it.
        EXPECT_EQ(std::get<std::string>(prefs->SavedValues().at(kKey)), LocalDataJson::Write(KelvaneLocalData{}));
        EXPECT_EQ(prefs->SavedValues().at(backups[0]), text);
    }
}

TEST_F(LocalDataStore, TwoDamagedLoadsInOneSecondKeepBothTexts)
{
    // The clock stands still, so the time alone can't make the two backup keys different.
    Engine::Time::SetFakeUtcNow(Engine::Time::WallClock::time_point(std::chrono::seconds(1700000000)));
    for (const char* text : {"first damaged", "second damaged"}) {
        prefs->SetString(kKey, text);
        // A new store for each text, since one that already holds a live record would not read the
        // second.
        HandleLocalDataServices(prefs).Load<KelvaneLocalData>();
    }
    std::vector<std::string> kept;
    for (const auto& key : prefs->Keys()) {
        if (key.rfind(HandleLocalDataServices::BackupKeyPrefix(kKey), 0) == 0) {
            kept.push_back(prefs->GetString(key));
        }
    }
    // Sorted because the order of the keys says nothing about which text was damaged first.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged", "second damaged"}));
}

// The root's bindings: one store from the preference store, and the record bound to its live object.
TEST(LocalDataBinding, TheContainerBuildsTheStoreAndHandsOutItsLiveRecord)
{
    auto container = Engine::DiContainer::Create();
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    container->BindInstance<Engine::PreferenceStore>(prefs);
    // AsSingle gives one store for the whole container, and NonLazy has it built during Start
    // instead of at the first Resolve.
    container->Bind<HandleLocalDataServices>().AsSingle().NonLazy();
    // The record is not constructed by the container but fetched from the store. A separately
    // built one would never be written, as the store saves only its own live objects.
    container->Bind<KelvaneLocalData>()
        .FromResolveGetter<HandleLocalDataServices>(
            [](HandleLocalDataServices& store) { return store.Load<KelvaneLocalData>(); })
        .AsCached();
    container->Start();
    auto record = container->Resolve<KelvaneLocalData>();
    EXPECT_EQ(record.get(), container->Resolve<KelvaneLocalData>().get());
    // The same object by both routes, so changes made through an injected record are part of the
    // next StoreAllToLocal.
    EXPECT_EQ(record.get(), container->Resolve<HandleLocalDataServices>()->Load<KelvaneLocalData>().get());
    container->Dispose();
}

TEST_F(LocalDataStore, AnotherRecordClassWithTheSameNameCannotTakeTheLiveRecord)
{
    store.Load<KelvaneLocalData>();
    // Both classes share a key, so the store has to compare types as well; handing out the live
    // object as an Impostor would read memory of the wrong type.
    EXPECT_THROW(store.Load<Impostor>(), Engine::InvalidOperationException);
}

} // namespace
