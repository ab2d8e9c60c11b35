/*
 * Runs SqlitePreferenceStore on real files and checks what a later opening of the same path finds,
 * with a second instance playing the part of a restart. Changes stay inside an instance until Save
 * writes them together, and most tests probe that boundary: by leaving changes unsaved, by killing
 * a child process, or by holding the database lock from another connection. The remaining ones
 * spoil the file or its folder and check that the store still works and logs one line about it.
 * The fixture only chooses a path; the database appears when a store is constructed on it.
 */
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lf-sqlite-XXXXXX";
        folder = ::mkdtemp(pattern);
        path = (folder / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Gives -1 when the file cannot be examined, which equals no real mode. The mask 07777 also
    // keeps the set-id and sticky bits, so a match with 0600 shows that those are off too.
    static int Mode(const std::string& file)
    {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
    }
    static std::string ReadAll(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void WriteAll(const fs::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Finds the main files that were put aside. A kept write-ahead log has the same prefix, for
    // example "prefs.db.corrupt-20250101-030405-wal", and is left out so that one incident counts
    // as one copy.
    std::vector<fs::path> CorruptCopies() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const bool sideFile = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test.
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && !sideFile) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path folder;
    std::string path;
};

TEST_F(SqliteStore, SavedValuesSurviveARestartExactly)
{
    // The explicit length keeps the zero byte and the b after it; built from the literal alone the
    // string would end at "a".
    const std::string withNul("a\0b", 3);
    const std::string large(1 << 20, 'x');
    {
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        // Quotes and SQL inside a value must come back as plain text, which fails if values are
        // ever pasted into a statement instead of bound to it.
        store.SetString("text", "Grüße \"quoted\" ' ; DROP TABLE preferences; --");
        store.SetString("nul", withNul);
        store.SetString("large", large);
        store.SetString("empty", "");
        store.SetString("", "empty key");
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        // The extreme floats catch a lossy format: denorm_min is the smallest positive float and
        // would vanish if rounded. NaN needs care of its own, because SQLite stores a NaN bound as
        // a double as NULL.
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("third", 1.0f / 3.0f);
        store.SetString("deleted", "soon");
        store.Save();
        // The key is deleted after a first Save, so its row is already in the file and the second
        // Save has to remove it.
        store.DeleteKey("deleted");
        store.SetInt("text-to-int", 1);
        store.Save();
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_TRUE(store.LastSaveSucceeded());
    }
    SqlitePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetString("text"), "Grüße \"quoted\" ' ; DROP TABLE preferences; --");
    EXPECT_EQ(reopened.GetString("nul"), withNul);
    EXPECT_EQ(reopened.GetString("large"), large);
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "dflt"), "");
    EXPECT_EQ(reopened.GetString(""), "empty key");
    EXPECT_EQ(reopened.GetInt("min"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("max"), INT_MAX);
    EXPECT_EQ(reopened.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(reopened.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN never equals itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_EQ(reopened.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_FALSE(reopened.HasKey("deleted"));
    EXPECT_EQ(reopened.GetInt("text-to-int"), 1);
    // Twelve keys were set before the first Save; one was deleted and "text-to-int" was added, so
    // the total is twelve again.
    EXPECT_EQ(reopened.Keys().size(), 12u);
}

TEST_F(SqliteStore, OnlySavedChangesReachTheFileAndDeleteAllIsOneSave)
{
    SqlitePreferenceStore first(path);
    first.SetString("kept", "yes");
    first.SetInt("gone", 5);
    first.Save();
    first.SetString("unsaved", "lost");
    EXPECT_TRUE(first.HasUnsavedChanges());
    {
        // The first store is still open here, so this reading also shows that two instances can
        // use one file at the same time.
        SqlitePreferenceStore second(path);
        EXPECT_EQ(second.GetString("kept"), "yes");
        EXPECT_FALSE(second.HasKey("unsaved"));
    }
    first.DeleteAll();
    first.SetFloat("after", 2.5f);
    {
        SqlitePreferenceStore third(path);
        // The two keys are "kept" and "gone": neither the deletion nor "after" has reached the
        // file.
        EXPECT_EQ(third.Keys().size(), 2u); // DeleteAll is not durable before Save
    }
    first.Save();
    SqlitePreferenceStore fourth(path);
    EXPECT_EQ(fourth.Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(fourth.GetFloat("after"), 2.5f);
}

// A child process saves, changes more and dies without saving; the parent finds
// exactly the saved state and a sound database.
TEST_F(SqliteStore, AProcessKilledBeforeSaveLosesOnlyTheUnsavedChanges)
{
    // Both ways of dying skip the store's destructor: SIGKILL cannot be handled, and _exit runs
    // neither destructors nor exit handlers. A store that saved on destruction would thus not hide
    // a difference.
    for (bool bySignal : {true, false}) {
        fs::remove(path);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The store is built after the fork, because an SQLite connection must not be carried
            // from a parent into its child.
            SqlitePreferenceStore store(path);
            store.SetString("saved", "one");
            store.SetInt("count", 1);
            store.Save();
            // The unsaved changes are of three kinds, an overwrite, a new key and a deletion, and
            // each is checked in the parent.
            store.SetString("saved", "two");
            store.SetString("unsaved", "x");
            store.DeleteKey("count");
            if (bySignal) {
                ::raise(SIGKILL);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms that the child ended in the intended way, by signal in the first pass and by a
        // normal exit in the second.
        EXPECT_EQ(bySignal, WIFSIGNALED(status));

        LogCapture capture;
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(capture.Entries().empty()) << "the database must open cleanly";
        EXPECT_EQ(store.GetString("saved"), "one");
        EXPECT_EQ(store.GetInt("count"), 1);
        EXPECT_FALSE(store.HasKey("unsaved"));
    }
}

// Kills a child in the middle of a stream of saves: every save writes one
// generation number to all keys, so any mix of generations would show a torn save.
TEST_F(SqliteStore, AKillDuringSavesLeavesOneWholeSave)
{
    // Fifty values of about 2000 characters make roughly 100 KB for each save, which spreads it
    // over many database pages and gives a kill a real chance to land inside one.
    constexpr int Keys = 50;
    for (int round = 0; round < 6; ++round) {
        fs::remove(path);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SqlitePreferenceStore store(path);
            const std::string padding(2000, 'p');
            // The loop has no end; the child stops only when the parent kills it.
            for (int generation = 1;; ++generation) {
                for (int k = 0; k < Keys; ++k) {
                    store.SetString("key" + std::to_string(k), std::to_string(generation) + padding);
                }
                store.SetInt("generation", generation);
                store.Save();
                // The byte is sent only after the first Save has returned, so the parent cannot
                // kill the child before one whole generation is in the file. The check for a
                // generation of at least 1 depends on this.
                if (generation == 1) {
                    char byte = 1;
                    (void)!::write(ready[1], &byte, 1);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the first save is done. The parent has closed its own write end, so if the
        // child dies early the read returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // The waits are 5, 18, 31, 44, 57 and 70 ms, so that the rounds hit different moments in
        // the stream of saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 13 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        LogCapture capture;
        SqlitePreferenceStore store(path);
        ASSERT_TRUE(capture.Entries().empty()) << "round " << round;
        int generation = store.GetInt("generation", -1);
        ASSERT_GE(generation, 1);
        for (int k = 0; k < Keys; ++k) {
            std::string value = store.GetString("key" + std::to_string(k));
            // The digits before the first p are the generation: "17ppp..." yields "17". Every key
            // must agree with the separate generation value, whichever save was the last to
            // complete.
            ASSERT_EQ(value.substr(0, value.find('p')), std::to_string(generation)) << "round " << round;
        }
    }
}

TEST_F(SqliteStore, TheFileIsPrivateWhateverTheUmaskAndAnOlderFileIsNarrowed)
{
    // With a umask of 0 nothing is taken away from the mode a file is created with, so the private
    // modes below must come from the store itself.
    mode_t old = ::umask(0);
    {
        SqlitePreferenceStore store(path);
        store.SetString("token", "secret");
        store.Save();
        EXPECT_EQ(Mode(path), 0600);
        // The side files are checked while the store is open, since SQLite normally removes them
        // when the last connection closes. They exist only in write-ahead mode, hence the test for
        // existence.
        for (const char* side : {"-wal", "-shm"}) {
            if (fs::exists(path + side)) {
                EXPECT_EQ(Mode(path + side), 0600) << side;
            }
        }
    }
    ::umask(old);
    // The file is widened to what an older one might have. Opening it is enough to narrow it
    // again; no Save is involved.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    SqlitePreferenceStore reopened(path);
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(reopened.GetString("token"), "secret");
}

TEST_F(SqliteStore, AMissingFolderIsCreatedPrivate)
{
    std::string nested = (folder / "a" / "b" / "prefs.db").string();
    SqlitePreferenceStore store(nested);
    store.SetInt("x", 1);
    store.Save();
    EXPECT_TRUE(store.LastSaveSucceeded());
    // Both levels were missing, and each must be private, not just the innermost one.
    EXPECT_EQ(Mode((folder / "a").string()), 0700);
    EXPECT_EQ(Mode((folder / "a" / "b").string()), 0700);
}

// Each kind of bad file gives one error line, a fresh working store, and the old
// bytes kept beside it.
TEST_F(SqliteStore, AnUnreadableDatabaseIsKeptAsideAndAFreshStoreStarts)
{
    // A spoiler gets the store's path and must leave a bad file there, with nothing holding it
    // open.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& file) {
             std::string bytes;
             for (int i = 0; i < 10000; ++i) {
                 // A fixed formula gives the same bytes on each run. They start with 0 and 138, so
                 // they cannot pass for SQLite's header text.
                 bytes += static_cast<char>((i * 7919) % 251);
             }
             WriteAll(file, bytes);
         }},
        {"a torn header",
         [](const std::string& file) {
             {
                 // The inner block closes the store before the bytes are read, so what is altered
                 // is a finished database file.
                 SqlitePreferenceStore store(file);
                 store.SetString("a", "b");
                 store.Save();
             }
             std::string bytes = ReadAll(file);
             // An SQLite file starts with a 16-byte signature. The replacement is also 16 bytes
             // long, so the size and all later content stay as they were.
             bytes.replace(0, 16, "not a database!!");
             WriteAll(file, bytes);
         }},
        {"damaged pages",
         [](const std::string& file) {
             {
                 SqlitePreferenceStore store(file);
                 for (int i = 0; i < 200; ++i) {
                     store.SetString("key" + std::to_string(i), std::string(300, 'v'));
                 }
                 store.Save();
             }
             std::string bytes = ReadAll(file);
             ASSERT_GT(bytes.size(), 12000u);
             // The first 4096 bytes stay intact, so the file still has a valid SQLite header and
             // the damage shows only when the content is examined. From there on every seventh
             // byte is overwritten.
             for (size_t i = 4096; i < bytes.size(); i += 7) {
                 bytes[i] = static_cast<char>(0xA5);
             }
             WriteAll(file, bytes);
         }},
        {"another program's database",
         [](const std::string& file) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             // This is a sound database with a table of the store's own table name but foreign
             // columns, so it must be refused for its layout rather than for damage.
             ASSERT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences "
                                    "VALUES ('theirs', x'00')",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        {"another program's write-ahead log beside the file",
         [](const std::string& file) {
             {
                 SqlitePreferenceStore store(file);
                 store.SetString("player", "data");
                 store.Save();
             }
             // A database of someone else's in write-ahead mode, whose log is copied while it is open (so
             // it still holds the pages), and left beside the store's file.
             const std::string foreign = file + ".other";
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "PRAGMA journal_mode=WAL; CREATE TABLE things (name TEXT); INSERT INTO things "
                                    "VALUES ('theirs')",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             // The log has to be copied before the close: when the last connection closes, SQLite
             // moves the log's pages into the database and deletes the log.
             fs::copy_file(foreign + "-wal", file + "-wal");
             sqlite3_close(db);
             for (const char* suffix : {"", "-wal", "-shm"}) {
                 fs::remove(foreign + suffix);
             }
         }},
    };
    Time::SetFakeUtcNow(Time::WallClock::time_point(std::chrono::seconds(1735700645))); // 2025-01-01 03:04:05
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied between cases. With the clock standing still, a copy kept by the
        // previous case would take the expected name and force a numbered one.
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::remove(entry.path());
        }
        c.spoil(path);
        // The bytes are read before the store is constructed, because that moves the bad file away
        // and puts a new database in its place.
        const std::string original = ReadAll(path);
        const bool withLog = fs::exists(path + "-wal");
        const std::string originalLog = withLog ? ReadAll(path + "-wal") : std::string();

        LogCapture capture;
        SqlitePreferenceStore store(path);
        auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].type, LogType::Error);
        const std::string kept = path + ".corrupt-20250101-030405";
        EXPECT_NE(entries[0].text.find(path + " is not a readable preference database"), std::string::npos)
            << entries[0].text;
        EXPECT_NE(entries[0].text.find("kept as " + kept), std::string::npos) << entries[0].text;

        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_EQ(CorruptCopies(), std::vector<fs::path>{kept});
        EXPECT_TRUE(ReadAll(kept) == original) << "the kept copy differs from the bad file";
        // A log belongs to its database by name, so it must be moved along under the same new
        // name, and none may appear where there was none. Left behind, it would lie beside the
        // fresh database.
        EXPECT_EQ(fs::exists(kept + "-wal"), withLog);
        if (withLog) {
            EXPECT_TRUE(ReadAll(kept + "-wal") == originalLog) << "the kept log differs from the one refused";
        }

        store.SetString("fresh", "works");
        store.Save();
        EXPECT_TRUE(store.LastSaveSucceeded());
        // A second instance reads the value, so the fresh store is shown to write to the file and
        // not only to memory.
        EXPECT_EQ(SqlitePreferenceStore(path).GetString("fresh"), "works");
    }
    Time::SetFakeUtcNow(std::nullopt);
}

TEST_F(SqliteStore, ASecondCorruptionInTheSameSecondKeepsBothCopies)
{
    Time::SetFakeUtcNow(Time::WallClock::time_point(std::chrono::seconds(1735700645)));
    WriteAll(path, std::string(5000, 'A'));
    {
        SqlitePreferenceStore store(path);
    }
    // Overwrites the fresh database that the first opening created, while the clock still shows
    // the same second, so both copies want the same name.
    WriteAll(path, std::string(5000, 'B'));
    {
        SqlitePreferenceStore store(path);
    }
    Time::SetFakeUtcNow(std::nullopt);
    EXPECT_TRUE(ReadAll(path + ".corrupt-20250101-030405") == std::string(5000, 'A'));
    // The second copy gets the suffix "-2" and the first keeps its content, so an earlier rescue
    // is never overwritten.
    EXPECT_TRUE(ReadAll(path + ".corrupt-20250101-030405-2") == std::string(5000, 'B'));
}

TEST_F(SqliteStore, AFileThatCannotBeOpenedLeavesAWorkingMemoryStore)
{
    // A regular file stands where a folder is needed, so neither creating the folder nor opening
    // the database can succeed, even for root.
    WriteAll(folder / "not-a-folder", "x");
    const std::string impossible = (folder / "not-a-folder" / "prefs.db").string();
    LogCapture capture;
    SqlitePreferenceStore store(impossible);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_NE(capture.Entries()[0].text.find("cannot open " + impossible), std::string::npos);
    EXPECT_NE(capture.Entries()[0].text.find("memory only"), std::string::npos);
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("x", 3);
    EXPECT_EQ(store.GetInt("x"), 3);
    store.Save();
    // A memory store reports its saves as failed, so a caller can tell that nothing is durable.
    // The entry count below stays at 1: the failed Save adds no line to the one from opening.
    EXPECT_FALSE(store.LastSaveSucceeded());
    EXPECT_EQ(capture.Entries().size(), 1u);
}

// The message gives the real cause of a file that cannot be created (sysfs refuses new files even to root),
// not the result of a check made after it.
TEST_F(SqliteStore, AFileThatCannotBeCreatedNamesTheRealCause)
{
    const std::string refused = "/sys/fs/lanternfall-prefs.db";
    // The test first tries the same creation itself to learn which error this machine gives, so no
    // particular cause is assumed.
    int fd = ::open(refused.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // errno is copied at once, because any later call may change it.
    const int cause = errno;
    // Without a refusal there is nothing to test: either the file could be created, and is removed
    // again, or the folder itself does not exist.
    if (fd >= 0 || cause == ENOENT) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(refused.c_str());
        }
        GTEST_SKIP() << "this machine lets the file be created";
    }
    LogCapture capture;
    SqlitePreferenceStore store(refused);
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_NE(capture.Entries()[0].text.find(std::string("(") + std::strerror(cause) + ")"), std::string::npos)
        << capture.Entries()[0].text;
}

TEST_F(SqliteStore, AFailedSaveKeepsItsChangesForTheNextSave)
{
    SqlitePreferenceStore store(path);
    store.SetString("a", "1");
    store.Save();

    // Another connection holds the write lock past the store's busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the store's
    // Save cannot get it and fails when its wait runs out.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("a", "2");
    store.SetInt("b", 3);
    LogCapture capture;
    store.Save();
    EXPECT_FALSE(store.LastSaveSucceeded());
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(capture.Count("saving to " + path + " failed"), 1u);
    // Frees the lock without having changed anything, so the later values can come only from the
    // store.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again before this Save. It has to write a = 2 and b = 3 from the changes that
    // the failed attempt kept pending.
    store.Save();
    EXPECT_TRUE(store.LastSaveSucceeded());
    SqlitePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetString("a"), "2");
    EXPECT_EQ(reopened.GetInt("b"), 3);
}

} // namespace
