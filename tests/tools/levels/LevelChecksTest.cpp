/*
 * Feeds small text drawings of levels to the level checks and looks for phrases in the list of
 * problems that comes back. Single levels go through Problems, which parses a design and checks it
 * against the shipped tables; the set test makes its table rows by hand with Entry. An empty list
 * means that a level passed. The shipped tables are read from the assets folder on first use, so
 * these tests need those files on disk.
 */
#include "tests/tools/levels/LevelFixtures.h"

#include <gtest/gtest.h>

using namespace Lanternfall::Levels;
using namespace Lanternfall::Levels::Testing;

namespace {

// Text that does not parse throws here instead of adding to the list, so a case must be drawn well
// enough to reach the checks.
std::vector<std::string> Problems(const std::string& design, bool bonus = false)
{
    return LevelChecks::Level(Level(design), bonus, Tables());
}

// Matches a fragment in any entry, so a design that breaks several rules still passes, and neither
// the order nor the number of problems is pinned.
bool Mentions(const std::vector<std::string>& problems, const std::string& text)
{
    for (const auto& problem : problems) {
        if (problem.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(LevelChecks, ASoundLevelHasNoProblems)
{
    EXPECT_TRUE(Problems(R"(level 1
+--+--+--+
|P  a  B |
+  +AA+  +
|1  H  1 |
+  +  +  +
|X  T  F^|
+--+--+--+
)")
                    .empty());
}

TEST(LevelChecks, EachRuleOfALevelNamesWhatIsWrong)
{
    struct Case {
        const char* design;
        bool bonus;
        const char* problem;
    };
    // Each design breaks the rule its fragment names. F> in the last column points at the outer
    // wall, while F< in the same cell fires along the row to the boy at P. The two "cannot be
    // reached" cases differ in the cause: a wall beside P in one, H standing in the way in the
    // other. The last picture is one column of six rows.
    const Case cases[] = {
        {"level 1\n+--+--+\n|P    |\n+--+--+\n", false, "exactly one target"},
        {"level 1\n+--+--+--+\n|P  T  P |\n+--+--+--+\n", false, "exactly one boy"},
        {"level 1\n+--+--+--+\n|P  1  T |\n+--+--+--+\n", false, "teleport_1 needs exactly one partner"},
        {"level 1\n+--+--+--+\n|P  T  a |\n+--+--+--+\n", false, "button_1 opens no gate"},
        {"level 1\n+--+--+--+\n|P  T BB |\n+--+--+--+\n", false, "the gates 2 have no button"},
        {"level 1\n+--+--+--+\n|P  T  F>|\n+--+--+--+\n", false, "faces a wall"},
        {"level 1\n+--+--+--+\n|P  T  F<|\n+--+--+--+\n", false, "the boy starts in the lane"},
        {"level 1\n+--+--+--+\n|P  *  T |\n+--+--+--+\n", false, "tutorial levels only"},
        {"level 1\n+--+--+--+\n|P |H  T |\n+--+--+--+\n", false, "cannot be reached"},
        {"level 1\n+--+--+--+\n|P  H  T |\n+--+--+--+\n", false, "cannot be reached"},
        {"level 1 character=robot\n+--+--+\n|P  T |\n+--+--+\n", false, "no theme record"},
        {"level 1 coins=0\n+--+--+\n|P  T |\n+--+--+\n", false, "wins no coins"},
        {"bonus 1\n+--+--+\n|P  T |\n+--+--+\n", true, "needs a clock"},
        {"bonus 1 timer=10 gift=Theme\n+--+--+\n|P  T |\n+--+--+\n", true, "carries no gift"},
        {"level 1\n+--+\n|P |\n+  +\n|  |\n+  +\n|  |\n+  +\n|  |\n+  +\n|  |\n+  +\n|T |\n+--+\n", false,
         "does not fit a phone screen"},
    };
    for (const auto& c : cases) {
        auto problems = Problems(c.design, c.bonus);
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.design << (problems.empty() ? "no problem" : problems.front());
    }
}

TEST(LevelChecks, AGridThatIsNotSoundIsReportedBeforeAnythingElse)
{
    // An open outer edge, and an edge its two cells disagree on.
    auto level = Level("level 1\n+--+--+\n|P  T |\n+--+--+\n");
    // Flags run top, down, left, right. The first cell is open on its left, which is the outer
    // edge, and on its right, where the second cell has a wall.
    level.CellData[0].flags = {true, true, false, false};
    level.CellData[1].flags = {true, true, true, true};
    auto problems = LevelChecks::Level(level, false, Tables());
    EXPECT_TRUE(Mentions(problems, "open outer edge (left)"));
    EXPECT_TRUE(Mentions(problems, "shown by one of its cells only"));
    // The level still says 2 x 1, so one cell is now too few.
    level.CellData.pop_back();
    EXPECT_TRUE(Mentions(LevelChecks::Level(level, false, Tables()), "1 cells for a grid of 2 x 1"));
}

TEST(LevelChecks, ScreenFitFollowsTheNarrowestPhone)
{
    // A larger first number allows a larger second one: 3 takes 5 but not 6, and 5 takes 8 but not
    // 9. From 9 on the first number alone is too much, even with 4.
    EXPECT_TRUE(LevelChecks::FitsScreen(3, 5));
    EXPECT_FALSE(LevelChecks::FitsScreen(3, 6));
    EXPECT_TRUE(LevelChecks::FitsScreen(5, 8));
    EXPECT_FALSE(LevelChecks::FitsScreen(5, 9));
    EXPECT_TRUE(LevelChecks::FitsScreen(8, 10));
    EXPECT_FALSE(LevelChecks::FitsScreen(9, 4));
}

TableLevel Entry(const std::string& design, size_t row)
{
    auto record = LevelDesigns::ToRecord(LevelDesigns::Parse(design, "set").at(0));
    return {row, record, GameData::LevelData(record), ""};
}

TEST(LevelChecks, TheSetRunsFromOneAndKeepsEveryCharacterAndGiftInPlay)
{
    const std::string corridor = "+--+--+\n|P  T |\n+--+--+\n";
    const std::string bent = "+--+--+\n|P  T |\n+  +--+\n|  |  |\n+--+--+\n";
    // One set carries all the faults: 1 and 3 leave a gap at 2, both play the boy, neither has a
    // gift, and the bonus level follows a missing level 5 with the corridor of level 1. The bent
    // level differs so that only the bonus level is a copy.
    std::vector<TableLevel> classic{Entry("level 1 character=boy\n" + corridor, 3),
                                    Entry("level 3 character=boy\n" + bent, 4)};
    std::vector<TableLevel> bonus{Entry("bonus 5 timer=10 character=boy\n" + corridor, 3)};
    auto problems = LevelChecks::Set(classic, bonus, Tables());
    EXPECT_TRUE(Mentions(problems, "found 3 where 2 belongs"));
    EXPECT_TRUE(Mentions(problems, "classic level 1 must be a tutorial level"));
    EXPECT_TRUE(Mentions(problems, "bonus level after 5: there is no classic level 5"));
    EXPECT_TRUE(Mentions(problems, "bonus level after 5 is a copy of classic level 1"));
    EXPECT_TRUE(Mentions(problems, "no level plays the character \"girl\""));
    EXPECT_TRUE(Mentions(problems, "0 Decoration gift levels for"));
    EXPECT_TRUE(Mentions(problems, "0 Theme gift levels for"));
}

} // namespace
