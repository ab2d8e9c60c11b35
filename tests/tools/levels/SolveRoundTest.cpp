#include "tools/levels/SolveRound.h"

#include "tests/tools/levels/LevelFixtures.h"
#include "tools/levels/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Lanternfall::Levels;
using namespace Lanternfall::Levels::Testing;

namespace {

// Level 1 is a corridor; level 2's target is walled in (a rule is broken: the boy cannot walk to it); level 3
// can be walked but not in the two seconds of its clock, so no script of it proves.
const char* Designs = R"(level 1
+--+--+--+
|P     T |
+--+--+--+

level 2
+--+--+--+
|P    |T |
+--+--+--+

level 3 timer=2
+--+--+--+--+--+--+
|P              T |
+--+--+--+--+--+--+
)";

class SolveRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("solve_round_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        set.tables = LevelSetTables::Load(TablesFolder());
        std::vector<BlueprintLocal::LevelDataRecord> records;
        for (const auto& design : LevelDesigns::Parse(Designs, "designs")) {
            records.push_back(LevelDesigns::ToRecord(design));
        }
        set.classic = LevelTable::Parse(LevelDesigns::TableText(records, false), LevelTable::Kind::Classic, "t");
        request.solutions = folder.string();
        request.jobs = 2;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    StoredSolution Listed(int level, const std::string& digest) const
    {
        StoredSolution solution;
        solution.level = level;
        solution.script = SolutionStore::ScriptName(LevelTable::Kind::Classic, level);
        solution.digest = digest;
        return solution;
    }
    std::string Script(int level) const
    {
        return TextFile::Read((folder / SolutionStore::ScriptName(LevelTable::Kind::Classic, level)).string());
    }

    std::filesystem::path folder;
    LevelSet set;
    SolveRequest request;
};

// Only what proves is written: a level that breaks a rule and a level without a proven way get no script,
// and what the store held for them before goes, even a script listed for the level as it is now.
TEST_F(SolveRoundTest, TheStoreKeepsProvenSolutionsOnly)
{
    const std::string corridor = R"([{"frame": 75, "type": "down", "x": 540, "y": 960},
 {"frame": 80, "type": "up", "x": 540, "y": 960}])";
    SolutionStore::Write(request.solutions,
                         {Listed(1, set.classic[0].digest), Listed(2, "old"), Listed(3, set.classic[2].digest)},
                         {corridor, corridor, corridor});

    auto outcomes = SolveRound::Run(set, request);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].proven);
    EXPECT_FALSE(outcomes[0].kept) << "a stored script that does not win is searched again";
    EXPECT_FALSE(outcomes[1].proven);
    EXPECT_NE(outcomes[1].message.find("has problems"), std::string::npos) << outcomes[1].message;
    EXPECT_FALSE(outcomes[2].proven);
    EXPECT_NE(outcomes[2].message.find("no proven solution"), std::string::npos) << outcomes[2].message;

    auto index = SolutionStore::ReadIndex(request.solutions);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].level, 1);
    EXPECT_EQ(index[0].digest, set.classic[0].digest);
    EXPECT_EQ(index[0].summary.winFrame, outcomes[0].summary.winFrame);
    EXPECT_NE(Script(1), corridor);
    EXPECT_FALSE(std::filesystem::exists(folder / "classic_002.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "classic_003.json"));
}

// A stored solution of an unchanged level that still proves is kept as it is; --only and --fresh search again.
TEST_F(SolveRoundTest, AStillProvenSolutionIsKeptUnlessTheLevelIsSearchedAgain)
{
    set.classic.erase(set.classic.begin() + 1, set.classic.end());
    ASSERT_TRUE(SolveRound::Run(set, request).at(0).proven);
    const std::string first = Script(1);
    // A script that proves, but is not the one the search finds: kept only while nothing asks for a search.
    const std::string later = [&] {
        auto entries = Engine::InputScript::Parse(first, "first").Entries();
        for (auto& entry : entries) {
            entry.frame = *entry.frame + 30;
        }
        return StrokeScript::ToJson(entries);
    }();
    TextFile::Write((folder / "classic_001.json").string(), later);

    auto kept = SolveRound::Run(set, request);
    EXPECT_TRUE(kept.at(0).kept);
    EXPECT_EQ(Script(1), later);

    request.only = {"classic:1"};
    EXPECT_FALSE(SolveRound::Run(set, request).at(0).kept);
    EXPECT_EQ(Script(1), first);

    TextFile::Write((folder / "classic_001.json").string(), later);
    request.only.clear();
    request.fresh = true;
    EXPECT_FALSE(SolveRound::Run(set, request).at(0).kept);
    EXPECT_EQ(Script(1), first);
}

} // namespace
