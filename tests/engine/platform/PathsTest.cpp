/*
 * Checks how the engine picks its data, log, preferences, asset and resource locations, and what
 * it does when the data folder cannot be used. Tests steer the lookup through environment
 * variables or explicit setters, then compare path strings, folder modes and log entries with
 * files built under the fixture's temporary folder. The chosen folders are static state in Paths,
 * so a setting lasts until the next setter or reset, and a case that needs a fresh warning has to
 * reset first.
 */
#include "PlatformFixture.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using PathsTest = PlatformTest;

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
// private folder with st_mode 040700 gives 0700. A path that cannot be examined gives -1, which
// matches no real mode.
int Mode(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

void Write(const fs::path& file, const std::string& text)
{
    // An ofstream does not create missing folders, so the parents come first. The temporary stream
    // closes at the end of its statement, so the text is on disk when the function returns.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST_F(PathsTest, TheDataFolderFollowsXdgAndIsCreatedPrivate)
{
    // Neither xdg nor its subfolder exists yet. One DataFolder call has to create both levels, and
    // both must be 0700.
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    EXPECT_EQ(Paths::DataFolder(), (temp / "xdg" / "lanternfall").string());
    EXPECT_EQ(Mode(temp / "xdg"), 0700);
    EXPECT_EQ(Mode(temp / "xdg" / "lanternfall"), 0700);
    EXPECT_EQ(Paths::PersistentDataPath(), Paths::DataFolder());

    // The XDG rules ignore a relative XDG_DATA_HOME.
    ScopedEnv relative("XDG_DATA_HOME", "relative/path");
    // HOME points into the temporary folder so that the fallback never touches the real home. The
    // paths are not reset in between, so DataFolder has to notice the changed environment by
    // itself. The guards unwind in reverse order, which brings back the first XDG value before the
    // original one.
    ScopedEnv home("HOME", (temp / "home").c_str());
    EXPECT_EQ(Paths::DataFolder(), (temp / "home" / ".local" / "share" / "lanternfall").string());
    EXPECT_EQ(Mode(temp / "home" / ".local" / "share" / "lanternfall"), 0700);
}

TEST_F(PathsTest, TheDataDirOptionReplacesTheDataFolderForEverythingWritten)
{
    ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
    Paths::SetDataFolder((temp / "custom" / "data").string());
    EXPECT_EQ(Paths::DataFolder(), (temp / "custom" / "data").string());
    EXPECT_EQ(Paths::PersistentDataPath(), (temp / "custom" / "data").string());
    EXPECT_EQ(Paths::PreferencesFilePath(), (temp / "custom" / "data" / "preferences.db").string());
    EXPECT_EQ(Paths::LogFilePath(), (temp / "custom" / "data" / "logs" / "lanternfall.log").string());
    EXPECT_EQ(Mode(temp / "custom" / "data" / "logs"), 0700);
    // The override must bypass the XDG folder completely, not create it as a side effect.
    EXPECT_FALSE(fs::exists(temp / "xdg"));

    // A relative folder is taken relative to where the game started.
    Paths::SetDataFolder("rel-data");
    EXPECT_EQ(Paths::DataFolder(), (fs::current_path() / "rel-data").string());
    // This folder lies in the working directory, outside temp, so TearDown would not remove it.
    fs::remove_all(fs::current_path() / "rel-data");

    Paths::SetDataFolder("");
    EXPECT_EQ(Paths::DataFolder(), (temp / "xdg" / "lanternfall").string());
}

TEST_F(PathsTest, AnUnusableDataFolderIsReportedOnceWithItsRealCause)
{
    Write(temp / "file", "x");
    struct Case {
        std::string folder;
        std::string cause;
    };
    // In the first case the requested folder is itself a regular file, in the second a file stands
    // where its parent should be. Both messages must name the file that blocks the way, not the
    // deeper path that was asked for.
    std::vector<Case> cases{{(temp / "file").string(), (temp / "file").string() + " is not a folder"},
                            {(temp / "file" / "data").string(), (temp / "file").string() + " is not a folder"}};
    // A folder that is there but takes no files (sysfs refuses them even to root).
    std::string probe = "/sys/fs/.lanternfall-probe-XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable buffer. If it succeeds,
    // the folder does take files: the probe is removed and the case is left out.
    int fd = ::mkstemp(probe.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    } else if (fs::is_directory("/sys/fs")) {
        cases.push_back({"/sys/fs", "cannot create files in /sys/fs (" + std::string(std::strerror(errno)) + ")"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The warning is given once per folder setting, so without this reset a later case could
        // inherit the state of the one before.
        Paths::ResetForTests();
        Paths::SetDataFolder(c.folder);
        LogCapture capture;
        EXPECT_FALSE(Paths::DataFolderUsable());
        Paths::DataFolder();
        Paths::LogFilePath();
        Paths::PreferencesFilePath();
        // This is an ASSERT because the lines below index the first entry and must not run on an
        // empty list.
        ASSERT_EQ(capture.Entries().size(), 1u) << "one line for the folder, whatever asks for it";
        EXPECT_EQ(capture.Entries()[0].type, LogType::Warning);
        EXPECT_NE(capture.Entries()[0].text.find(c.cause), std::string::npos) << capture.Entries()[0].text;
        EXPECT_NE(capture.Entries()[0].text.find("in memory"), std::string::npos);
        // Writers into it skip their writes quietly; a file elsewhere is not theirs to skip.
        EXPECT_TRUE(Paths::IsInUnusableDataFolder(c.folder + "/sdk/analytics.jsonl"));
        EXPECT_FALSE(Paths::IsInUnusableDataFolder((temp / "elsewhere" / "x.json").string()));
        // The sibling shares the folder's text as a prefix but is not inside it, so the match has
        // to end at a path separator: /sys/fs-other/x.json is not in /sys/fs.
        EXPECT_FALSE(Paths::IsInUnusableDataFolder(c.folder + "-other/x.json"));
        EXPECT_EQ(capture.Entries().size(), 1u);
    }
    Paths::ResetForTests();
    Paths::SetDataFolder((temp / "fine").string());
    EXPECT_TRUE(Paths::DataFolderUsable());
    EXPECT_FALSE(Paths::IsInUnusableDataFolder((temp / "fine" / "sdk" / "analytics.jsonl").string()));
    // is_empty throws for a path that does not exist, so this also shows that the usable folder
    // was created.
    EXPECT_TRUE(fs::is_empty(temp / "fine")) << "the write check leaves nothing behind";
}

TEST_F(PathsTest, AssetFoldersComeFromTheEnvironmentOrBesideTheExecutable)
{
    {
        // The inner scope ends the override before the searches below.
        ScopedEnv assets("LANTERNFALL_ASSETS", (temp / "pkg").c_str());
        EXPECT_EQ(Paths::AssetsFolder(), (temp / "pkg").string());
        EXPECT_EQ(Paths::StreamingAssetsPath(), (temp / "pkg" / "StreamingAssets").string());
        EXPECT_EQ(Paths::ResourcesFolder(), (temp / "pkg" / "Resources").string());
    }
    // Relies on the test program being built into a folder of this name.
    EXPECT_EQ(fs::path(Paths::ExecutableFolder()).filename(), "platform");

    // An installed game finds ../share/lanternfall/assets; a build tree the
    // source tree's assets above it.
    fs::create_directories(temp / "usr" / "bin");
    fs::create_directories(temp / "usr" / "share" / "lanternfall" / "assets");
    Write(temp / "usr" / "share" / "lanternfall" / "assets" / "catalog.json", "{}");
    EXPECT_EQ(Paths::FindAssetsBeside((temp / "usr" / "bin").string()),
              (temp / "usr" / "share" / "lanternfall" / "assets").string());
    // From app the search climbs through debug and build to src. The nearer build/assets holds no
    // catalog.json, so it is passed over in favour of src/assets, which has one.
    fs::create_directories(temp / "src" / "build" / "debug" / "app");
    fs::create_directories(temp / "src" / "build" / "assets"); // a build folder of that name is skipped
    Write(temp / "src" / "assets" / "catalog.json", "{}");
    EXPECT_EQ(Paths::FindAssetsBeside((temp / "src" / "build" / "debug" / "app").string()),
              (temp / "src" / "assets").string());
    // Deep enough that the upward search never reaches the real temp folder.
    fs::path elsewhere = temp / "a" / "b" / "c" / "d" / "e" / "elsewhere" / "bin";
    fs::create_directories(elsewhere);
    EXPECT_EQ(Paths::FindAssetsBeside(elsewhere.string()), "");
}

TEST_F(PathsTest, ResourceNamesThatCouldLeaveTheResourcesFolderAreRefused)
{
    Write(temp / "secret.txt", "outside");
    Write(temp / "assets" / "Resources" / "BlueprintData" / "MiscParam.csv", "Name,Value\n");
    Write(temp / "assets" / "Resources" / "notes.txt", "hello");
    Write(temp / "assets" / "Resources" / "exact.json", "{}");
    Write(temp / "assets" / "Resources" / "a..b" / "c", "dots inside a name");
    // A folder carrying a text file's extension, so that looking up the name without the extension
    // meets something that exists but cannot be read as text.
    fs::create_directories(temp / "assets" / "Resources" / "folder.txt");
    Paths::SetAssetsFolder((temp / "assets").string());

    // Names are judged by their form, not by what they lead to: "./notes" would resolve to an
    // existing file and is still refused, as are empty segments, backslashes and control
    // characters.
    const char* refused[] = {"",
                             "/etc/passwd",
                             "../secret",
                             "BlueprintData/../../secret",
                             "..",
                             ".",
                             "./notes",
                             "a//b",
                             "BlueprintData/",
                             "..\\secret",
                             "a\\b",
                             "notes\n",
                             "x\ty"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Paths::IsValidResourceName(name));
        // A malformed name throws, while a well-formed name with no file gives nullopt further
        // down, so callers can tell the two apart.
        EXPECT_THROW(Paths::ReadResourceText(name), ArgumentException);
    }
    // The name may omit the extension: MiscParam finds the .csv file and notes the .txt file,
    // while exact.json matches as written.
    EXPECT_EQ(Paths::ReadResourceText("BlueprintData/MiscParam"), "Name,Value\n");
    EXPECT_EQ(Paths::ReadResourceText("notes"), "hello");
    EXPECT_EQ(Paths::ReadResourceText("exact.json"), "{}");
    // Two dots are refused only as a whole segment, so a folder called a..b stays reachable.
    EXPECT_EQ(Paths::ReadResourceText("a..b/c"), "dots inside a name");
    EXPECT_EQ(Paths::ReadResourceText("BlueprintData/Missing"), std::nullopt);
    EXPECT_EQ(Paths::ReadResourceText("folder"), std::nullopt); // a folder is not a text
}

} // namespace
