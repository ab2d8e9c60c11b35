/*
 * Checks the solution store on a real folder in the temp directory: what Write puts down, what
 * ReadIndex gives back, and which files a second Write removes. Each test gets its own folder from
 * the fixture, which is deleted before and after it. One test follows good data through two
 * writes; the other feeds an index and a path that must be refused.
 */
#include "tools/levels/SolutionStore.h"

#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Lanternfall::Levels;

namespace {

class SolutionStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("solutions_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short skips TearDown, so leftovers may exist here. The folder is not
        // created again: the first test leaves that to Write.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static StoredSolution Solution(LevelTable::Kind kind, int level)
    {
        StoredSolution solution;
        solution.kind = kind;
        solution.level = level;
        solution.script = SolutionStore::ScriptName(kind, level);
        solution.digest = "D" + std::to_string(level);
        // Filled by position: the second value is winFrame (312 for level 12), the third
        // targetSeconds and the last timedCrossings.
        solution.summary = {2, 300 + level, 4.25, 3, 1, 2};
        return solution;
    }

    std::filesystem::path folder;
};

TEST_F(SolutionStoreTest, TheIndexReadsBackAndScriptsOfLevelsNoLongerListedGo)
{
    EXPECT_EQ(SolutionStore::ScriptName(LevelTable::Kind::Classic, 7), "classic_007.json");
    EXPECT_EQ(SolutionStore::ScriptName(LevelTable::Kind::Bonus, 12), "bonus_after_012.json");

    const std::vector<StoredSolution> both{Solution(LevelTable::Kind::Classic, 7),
                                           Solution(LevelTable::Kind::Bonus, 12)};
    SolutionStore::Write(folder.string(), both, {"[7]\n", "[12]\n"});
    std::ofstream(folder / "notes.txt") << "kept";
    auto read = SolutionStore::ReadIndex(folder.string());
    // ASSERT rather than EXPECT, because read[1] below needs two entries.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].kind, LevelTable::Kind::Bonus);
    EXPECT_EQ(read[1].level, 12);
    EXPECT_EQ(read[1].script, "bonus_after_012.json");
    EXPECT_EQ(read[1].digest, "D12");
    EXPECT_EQ(read[1].summary.winFrame, 312);
    EXPECT_DOUBLE_EQ(read[1].summary.targetSeconds, 4.25);
    EXPECT_EQ(read[1].summary.timedCrossings, 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "classic_007.json"));

    // The second write lists level 7 alone, so the bonus script must go while notes.txt, which was
    // never a script, stays.
    SolutionStore::Write(folder.string(), {both[0]}, {"[7]\n"});
    EXPECT_EQ(SolutionStore::ReadIndex(folder.string()).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "bonus_after_012.json"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

TEST_F(SolutionStoreTest, AnIndexThatNamesAPathIsRefused)
{
    std::filesystem::create_directories(folder);
    // Written by hand, since ScriptName yields plain file names only. The temporary stream closes
    // at the end of the statement, before the index is read.
    std::ofstream(folder / SolutionStore::IndexName)
        << R"({"levels": [{"table": "ClassicLevelData", "level": 1, "script": "../escape.json", "digest": "x",
               "strokes": 1, "winFrame": 1, "targetSeconds": 1, "coins": 0, "lights": 0, "timedCrossings": 0}]})";
    EXPECT_THROW(SolutionStore::ReadIndex(folder.string()), Engine::FormatException);
    EXPECT_THROW(SolutionStore::ReadIndex((folder / "missing").string()), Engine::IOException);
}

} // namespace
