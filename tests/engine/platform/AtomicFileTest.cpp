#include "PlatformFixture.h"

#include "engine/platform/AtomicFile.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using AtomicFileTest = PlatformTest;

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that runs no process now: a child that has ended and been reaped.
pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(AtomicFileTest, AWriteReplacesTheWholeFilePrivatelyAndLeavesNothingBeside)
{
    const fs::path file = temp / "profile.json";
    ASSERT_EQ(AtomicFile::Write(file.string(), "a much longer first content"), "");
    ASSERT_EQ(AtomicFile::Write(file.string(), "short"), "");
    EXPECT_EQ(Read(file), "short");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600);
    EXPECT_EQ(Names(temp), std::vector<std::string>{"profile.json"});
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldContentAndNoTemporaryFile)
{
    // The target is a folder: the rename over it fails after the bytes were written.
    const fs::path folder = temp / "taken";
    fs::create_directories(folder / "inside");
    EXPECT_NE(AtomicFile::Write(folder.string(), "x"), "");
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(Names(temp), std::vector<std::string>{"taken"});

    const std::string missing = AtomicFile::Write((temp / "missing" / "file").string(), "x");
    EXPECT_NE(missing.find("cannot create"), std::string::npos) << missing;
}

// Temporary files of killed writers go at the next write; one of a writer still running (here the test's parent
// process) stays, and files that only look alike are not touched.
TEST_F(AtomicFileTest, LeftoversOfEndedWritersAreRemovedAndOthersKept)
{
    const fs::path file = temp / "schedule.json";
    const std::string prefix = AtomicFile::TemporaryPrefix(file.string());
    const std::string dead = prefix + std::to_string(EndedProcessId());
    const std::string running = prefix + std::to_string(::getppid());
    for (const std::string& name : {dead, running, prefix + "12x", (temp / "other.json.tmp-1").string()}) {
        std::ofstream(name) << "half a wri";
    }
    ASSERT_EQ(AtomicFile::Write(file.string(), "{}"), "");
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(prefix + "12x"));
    EXPECT_TRUE(fs::exists(temp / "other.json.tmp-1"));
    EXPECT_EQ(Read(file), "{}");
}

// A writer killed at random moments while it replaces a file again and again leaves, each time, one of the whole
// contents it wrote.
TEST_F(AtomicFileTest, AWriterKilledAtAnyMomentLeavesOneWholeContent)
{
    const fs::path file = temp / "store";
    const std::string a(256 * 1024, 'a');
    const std::string b(128 * 1024, 'b');
    ASSERT_EQ(AtomicFile::Write(file.string(), a), "");
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 12; ++round) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int i = 0;; ++i) {
                AtomicFile::Write(file.string(), i % 2 == 0 ? b : a);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        const std::string content = Read(file);
        EXPECT_TRUE(content == a || content == b) << "round " << round << ": " << content.size() << " bytes";
        AtomicFile::RemoveLeftovers(file.string());
        EXPECT_EQ(Names(temp), std::vector<std::string>{"store"}) << "round " << round;
    }
}

} // namespace
