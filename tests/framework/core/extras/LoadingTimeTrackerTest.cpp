/*
 * Measures named loading phases with a fake real-time clock and reads the result from the report.
 * StartTrack notes a time, EndTrack takes the difference less the recorded pauses, and GenReport
 * gives whole milliseconds by lower-case phase name. The tracker is static, so its state outlives
 * a test unless it is cleared.
 */
#include "framework/core/extras/LoadingTimeTracker.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace Kelvane::Scripts::Utilities;

namespace {
class LoadingTimeTrackerTest : public ::testing::Test {
protected:
    // Cleared before and after each test, since a phase left over would count as already tracked
    // or already measured. The clock starts at 0 so that logged times are easy to predict.
    void SetUp() override
    {
        LoadingTimeTracker::Clear();
        Engine::Time::SetFakeRealtime(0.0);
    }
    void TearDown() override
    {
        LoadingTimeTracker::Clear();
        Engine::Time::SetFakeRealtime(std::nullopt);
    }
    // Real time in quarter seconds (exact in binary, so measured times come out exact), with no frame run.
    static void Advance(int quarterSeconds) { Engine::Time::AdvanceFakeRealtime(0.25 * quarterSeconds); }
};
} // namespace

TEST_F(LoadingTimeTrackerTest, AMeasuredPhaseIsReportedInMillisecondsUnderItsLowerCaseName)
{
    Engine::LogCapture log;
    LoadingTimeTracker::StartTrack(LoadTime::LoadScene);
    // Six quarters make 1.5 s, reported as 1500.
    Advance(6);
    LoadingTimeTracker::EndTrack(LoadTime::LoadScene);

    const auto report = LoadingTimeTracker::GenReport();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report.at("loadscene"), 1500);
    EXPECT_TRUE(log.Contains("LoadScene takes 1.5 0 -> 1.5, totalPauseTime=0"));

    Advance(4);
    // Real time is now 2.5 s; measuring again would turn the report into 2500.
    LoadingTimeTracker::EndTrack(LoadTime::LoadScene);
    EXPECT_EQ(LoadingTimeTracker::GenReport().at("loadscene"), 1500) << "a phase is measured once";
    LoadingTimeTracker::EndTrack(LoadTime::Login);
    EXPECT_EQ(LoadingTimeTracker::GenReport().size(), 1u) << "a phase never started is not measured";
}

TEST_F(LoadingTimeTrackerTest, RealTimeCountsNotTheFrameClock)
{
    Engine::LogCapture log;
    LoadingTimeTracker::StartTrack(LoadTime::ReadBlueprint);
    Advance(3); // inside one frame
    LoadingTimeTracker::EndTrack(LoadTime::ReadBlueprint);
    LoadingTimeTracker::StartTrack(LoadTime::LoadConfig);
    // A full second of frame time passes while the real clock stands still, so this phase must
    // come out as 0.
    Engine::FrameLoop::Main().RunFrames(4, 0.25); // frames that take no real time
    LoadingTimeTracker::EndTrack(LoadTime::LoadConfig);
    const auto report = LoadingTimeTracker::GenReport();
    EXPECT_EQ(report.at("readblueprint"), 750);
    EXPECT_EQ(report.at("loadconfig"), 0);
}

TEST_F(LoadingTimeTrackerTest, StartingAPhaseAgainRestartsItWithAnError)
{
    Engine::LogCapture log;
    LoadingTimeTracker::StartTrack(LoadTime::Login);
    Advance(4);
    LoadingTimeTracker::StartTrack(LoadTime::Login);
    EXPECT_EQ(log.Lines(Engine::LogType::Error), (std::vector<std::string>{"[ERROR] Already tracking Login"}));
    Advance(2);
    LoadingTimeTracker::EndTrack(LoadTime::Login);
    // Counted from the second start at 1 s to the end at 1.5 s; the first start would give 1500.
    EXPECT_EQ(LoadingTimeTracker::GenReport().at("login"), 500);
}

TEST_F(LoadingTimeTrackerTest, PausesThatEndedAreTakenOffAndAnEndWithoutStartStopsTheSum)
{
    Engine::LogCapture log;
    LoadingTimeTracker::StartTrack(LoadTime::Total);
    Advance(8); // now 2 s
    LoadingTimeTracker::StartPauseTime = {0.25f};
    // Starts and ends are paired by position: 0.25 to 0.75 is a pause of 0.5 s, and 2 s less that
    // is 1500 ms. The second end has no start, so the sum stops there and the lists are logged.
    LoadingTimeTracker::EndPauseTime = {0.75f, 1.0f, 5.0f};
    LoadingTimeTracker::EndTrack(LoadTime::Total);
    EXPECT_EQ(LoadingTimeTracker::GenReport().at("total"), 1500) << "the pause of 0.5 s counts, the rest does not";
    EXPECT_TRUE(log.Contains("Error here: 1 [0.25] [0.75,1.0,5.0]"));
}
