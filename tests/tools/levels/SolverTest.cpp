#include "tests/tools/levels/LevelFixtures.h"
#include "tools/levels/StrokeScript.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Lanternfall::Levels;
using namespace Lanternfall::Levels::Testing;
using Engine::InputScript;
using Engine::Vector2;

namespace {

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// One stroke from the boy along `path` (level positions), pressed at `press`.
std::vector<InputScript::Entry> StrokeAlong(const Played& played, std::vector<Vector2> path, int64_t press)
{
    Stroke stroke;
    stroke.pressFrame = press;
    stroke.path = std::move(path);
    std::vector<InputScript::Entry> script;
    StrokeScript::Append(
        stroke, [&](Vector2 p) { return played.Model().ToScreen(p); }, script);
    return script;
}

// Plays a script to its end (or a result) in the model without tolerances.
PlayState Play(const Played& played, const std::vector<InputScript::Entry>& script)
{
    PlayState state = played.Model().Start();
    played.Model().Run(state, script, 60 * 60, false);
    return state;
}

std::optional<Solution> Solved(const Played& played)
{
    std::string why;
    auto solution = played.solver->Solve(SolveOptions{}, why);
    EXPECT_TRUE(solution) << why;
    if (solution) {
        std::vector<std::string> problems;
        EXPECT_TRUE(played.solver->Prove(solution->script, problems)) << Joined(problems);
    }
    return solution;
}

const char* Corridor = R"(level 1
+--+--+--+--+
|P        T |
+--+--+--+--+
)";

TEST(Solver, ACorridorIsOneStrokeFromTheBoyToTheTarget)
{
    Played played(Corridor);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->summary.strokes, 1);
    const auto& script = solution->script;
    ASSERT_GE(script.size(), 3u);
    EXPECT_EQ(script.front().type, InputScript::EventType::Down);
    EXPECT_EQ(script.back().type, InputScript::EventType::Up);
    // The press is on the boy, once drawing is allowed; the drag ends on the target.
    EXPECT_EQ(*script.front().frame, played.Model().FirstDrawFrame());
    Vector2 boy = played.Model().ToScreen(played.grid.Find(ElementKind::Player)->position);
    EXPECT_NEAR(script.front().position.x, boy.x, 0.2f);
    EXPECT_NEAR(script.front().position.y, boy.y, 0.2f);
    Vector2 end = played.Model().ToLevel(script.back().position);
    EXPECT_NEAR(end.x, played.grid.Find(ElementKind::Target)->position.x, 0.01f);
    // The win is reported one second (the win effect) after the boy touched the target.
    EXPECT_NEAR(solution->summary.winFrame / 60.0 - solution->summary.targetSeconds, 1.0, 1.0 / 30);
}

TEST(Solver, AScriptReadsBackFromItsFileAsWritten)
{
    Played played(Corridor);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    auto read = InputScript::Parse(StrokeScript::ToJson(solution->script), "written");
    ASSERT_EQ(read.Entries().size(), solution->script.size());
    for (size_t i = 0; i < read.Entries().size(); ++i) {
        EXPECT_EQ(read.Entries()[i].frame, solution->script[i].frame);
        EXPECT_EQ(read.Entries()[i].type, solution->script[i].type);
        EXPECT_EQ(read.Entries()[i].position, solution->script[i].position) << "entry " << i;
    }
}

TEST(Solver, WallsStopThePencilAndAStrokeAgainstOneProvesNothing)
{
    Played played(R"(level 1
+--+--+--+
|P |   T |
+  +  +  +
|        |
+--+--+--+
)");
    // Straight through the wall to the target: the pencil stops at the wall and the boy never gets there.
    auto script = StrokeAlong(played, {{-1, 0.5f}, {1, 0.5f}}, 80);
    PlayState state = Play(played, script);
    EXPECT_NE(state.result, PlayResult::Won);
    EXPECT_LT(state.boy.x, -0.5f);
    ASSERT_FALSE(state.doubts.empty());
    EXPECT_NE(state.doubts.front().find("runs into a wall"), std::string::npos);
    std::vector<std::string> problems;
    EXPECT_FALSE(played.solver->Prove(script, problems));
    // Round the wall it works.
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
}

TEST(Solver, LevelsWithoutAProvenWayAreReported)
{
    const char* designs[] = {
        // The hole fills the only corridor.
        "level 1\n+--+--+--+\n|P  H  T |\n+--+--+--+\n",
        // The target is walled in.
        "level 1\n+--+--+--+\n|P    |T |\n+--+--+--+\n",
        // The clock runs out before the boy can get there.
        "level 1 timer=2\n+--+--+--+--+--+--+\n|P              T |\n+--+--+--+--+--+--+\n",
    };
    for (const char* design : designs) {
        Played played(design);
        std::string why;
        EXPECT_FALSE(played.solver->Solve(SolveOptions{}, why)) << design;
        EXPECT_FALSE(why.empty());
    }
}

TEST(Solver, AHoleOnTheLineLoses)
{
    Played played(R"(level 1
+--+--+--+
|P  H  T |
+  +  +  +
|        |
+--+--+--+
)");
    PlayState state = Play(played, StrokeAlong(played, {{-1, 0.5f}, {1, 0.5f}}, 80));
    EXPECT_EQ(state.result, PlayResult::Lost);
    EXPECT_NE(state.cause.find("hole"), std::string::npos);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->summary.strokes, 1);
}

// Of the same stroke pressed at different moments, some cross the hazard in time and some do not.
void ExpectTimingMatters(const Played& played, std::vector<Vector2> path)
{
    int proven = 0, failed = 0;
    for (int64_t press = played.Model().FirstDrawFrame(); press < 75 + 360; press += 9) {
        std::vector<std::string> problems;
        (played.solver->Prove(StrokeAlong(played, path, press), problems) ? proven : failed)++;
    }
    EXPECT_GT(proven, 0);
    EXPECT_GT(failed, 0);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
}

TEST(Solver, ThornsAreCrossedWhileLowered)
{
    Played played(R"(level 1
+--+--+--+--+
|P  X     T |
+--+--+--+--+
)");
    ExpectTimingMatters(played, {{-1.5f, 0}, {1.5f, 0}});
    // Stopping on a thorn loses when it rises under him (at the latest three seconds on).
    auto script = StrokeAlong(played, {{-1.5f, 0}, {-0.5f, 0}}, 80);
    PlayState state = Play(played, script);
    for (int frame = 0; frame < 180 && state.result == PlayResult::None; ++frame) {
        played.Model().Frame(state, script);
    }
    EXPECT_EQ(state.result, PlayResult::Lost);
    EXPECT_NE(state.cause.find("thorn"), std::string::npos);
}

TEST(Solver, GunLanesAreCrossedBetweenShots)
{
    Played played(R"(level 1
+--+--+--+--+--+
|P           T |
+--+--+--+  +--+
|        |F^|  |
+--+--+--+--+--+
)");
    ExpectTimingMatters(played, {{-2, 0.5f}, {2, 0.5f}});
}

TEST(Solver, ATeleportSendsTheBoyToItsPartnerAndStopsHim)
{
    Played played(R"(level 1
+--+--+--+--+
|P  1 |1  T |
+--+--+--+--+
)");
    PlayState state = Play(played, StrokeAlong(played, {{-1.5f, 0}, {-0.5f, 0}}, 80));
    EXPECT_EQ(state.result, PlayResult::None);
    EXPECT_NEAR(state.boy.x, 0.5f, 1e-4f);
    EXPECT_FALSE(state.walking);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->summary.strokes, 2);
}

TEST(Solver, AButtonOpensItsGatesForTheNextStroke)
{
    Played played(R"(level 1
+--+--+--+--+
|P  a    AT |
+--+--+--+--+
)");
    // Drawn at once to the target, the closed gate stops the pencil.
    PlayState state = Play(played, StrokeAlong(played, {{-1.5f, 0}, {1.5f, 0}}, 80));
    EXPECT_NE(state.result, PlayResult::Won);
    ASSERT_FALSE(state.doubts.empty());
    EXPECT_NE(state.doubts.front().find("wall or gate"), std::string::npos);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->summary.strokes, 2);
}

TEST(Solver, APushedBoxSlidesUntilAWallStopsIt)
{
    Played played(R"(level 1
+--+--+--+--+--+
|P  B        T |
+  +--+--+--+  +
|              |
+--+--+--+--+--+
)");
    PlayState state = Play(played, StrokeAlong(played, {{-2, 0.5f}, {-1, 0.5f}}, 80));
    ASSERT_EQ(state.boxes.size(), 1u);
    EXPECT_FALSE(state.boxes[0].moving);
    // Against the right wall: the box's face on the wall's, a little past the last cell's centre.
    EXPECT_NEAR(state.boxes[0].position.x, 2.05f, 0.07f);
    EXPECT_NEAR(state.boxes[0].position.y, 0.5f, 1e-4f);
    // The boy stopped where he touched it.
    EXPECT_NEAR(state.boy.x, -1.65f, 0.08f);
    // The box now sits on the target: the way round is left.
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
}

TEST(Solver, TheClockMustLeaveTimeForTheWinEffect)
{
    // Drawing and walking three cells takes about three seconds, then the win shows for one.
    const std::string corridor = "+--+--+--+--+\n|P        T |\n+--+--+--+--+\n";
    Played tight("level 1 timer=3\n" + corridor);
    std::string why;
    EXPECT_FALSE(tight.solver->Solve(SolveOptions{}, why));
    Played loose("level 1 timer=8\n" + corridor);
    auto solution = Solved(loose);
    ASSERT_TRUE(solution);
    EXPECT_LT(solution->summary.targetSeconds, 8 - 0.5);
}

TEST(Solver, ABonusLevelCollectsEveryCoinOnTheWayToTheTarget)
{
    Played played(R"(bonus 1 timer=30
+--+--+--+
|        |
+  +  +  +
|T  H    |
+  +  +  +
|P       |
+--+--+--+
)",
                  true);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    // Round the hole and up to the target: of nine coins, the hole's and the target's cannot be had.
    EXPECT_EQ(solution->summary.coins, 7);
    EXPECT_EQ(solution->summary.strokes, 1);

    // Where no single pass covers the grid, the way crosses itself.
    Played opposite(R"(bonus 1 timer=40
+--+--+--+
|      T |
+  +  +  +
|   H    |
+  +  +  +
|P       |
+--+--+--+
)",
                    true);
    auto around = Solved(opposite);
    ASSERT_TRUE(around);
    EXPECT_EQ(around->summary.coins, 7);
}

TEST(Solver, TheTutorialCheckpointStopsTheBoy)
{
    Played played(R"(level 1 tutorial
+--+--+--+--+
|P     *  T |
+--+--+--+--+
)");
    PlayState state = Play(played, StrokeAlong(played, {{-1.5f, 0}, {1.5f, 0}}, 80));
    EXPECT_EQ(state.result, PlayResult::None);
    EXPECT_LT(state.boy.x, 0.5f - 0.4f);
    auto solution = Solved(played);
    ASSERT_TRUE(solution);
    EXPECT_EQ(solution->summary.strokes, 2);
    // The second stroke starts where the checkpoint stopped him, short of his cell's centre, and draws straight
    // on: no stroke's finger ever moves back.
    const auto& script = solution->script;
    for (size_t i = 1; i < script.size(); ++i) {
        if (script[i].type != InputScript::EventType::Down) {
            EXPECT_GE(script[i].position.x, script[i - 1].position.x) << "entry " << i;
        }
    }
}

} // namespace
