/*
 * Exercises the state the platform layer shares across the process: pause and quit callbacks,
 * quitting by signal, network reachability and the device's screen. A callback stays registered as
 * long as the Registration returned for it, and a quit is first only requested; its callbacks run
 * when RunQuitCallbacks is called. Reachability is settled in a fixed order: a test's override,
 * then the latest schedule change that has come, then LANTERNFALL_OFFLINE, then the system's
 * network.
 */
#include "PlatformFixture.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

using ApplicationTest = PlatformTest;

// Polls for up to five seconds, because a signal sent to the whole process may be handled on
// another thread after kill has returned. The flag is read once more at the end, so a request that
// lands right at the deadline still counts.
bool WaitForQuitRequest()
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Application::IsQuitRequested() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Application::IsQuitRequested();
}

TEST_F(ApplicationTest, VersionPlatformAndFrameRate)
{
    EXPECT_EQ(Application::Version(), LANTERNFALL_EXPECTED_VERSION);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_STREQ(ToString(Application::Platform()), "LinuxPlayer");

    // Set through Application and read from the loop: both must show the same rate.
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(FrameLoop::Main().TargetFrameRate(), 30);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(ApplicationTest, PauseCallbacksRunOnEachChangeOfStateInOrder)
{
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference, though it is filled
    // only after that callback is registered.
    Application::Registration later;
    auto first = Application::AddPauseCallback([&](bool paused) {
        calls.push_back(std::string("first:") + (paused ? "pause" : "resume"));
        if (!paused) {
            later.Reset(); // removing a later callback during the dispatch skips it
        }
    });
    // Registered between the other two, so "later:pause" in the list shows that an exception does
    // not stop the dispatch.
    auto throwing = Application::AddPauseCallback([](bool) { throw InvalidOperationException("boom"); });
    later =
        Application::AddPauseCallback([&](bool paused) { calls.push_back(paused ? "later:pause" : "later:resume"); });

    LogCapture capture;
    Application::NotifyPause(true);
    Application::NotifyPause(true); // minimised twice: one pause
    EXPECT_TRUE(Application::IsPaused());
    // During this dispatch the first callback removes the later one before its turn, so no
    // "later:resume" is recorded.
    Application::NotifyPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:pause", "later:pause", "first:resume"}));
    // One throw for the pause and one for the resume. Had the repeated pause been dispatched,
    // there would be three.
    EXPECT_EQ(capture.Count("InvalidOperationException: boom"), 2u);

    first.Reset();
    throwing.Reset();
    Application::NotifyPause(true);
    // No registration is left by now, so this pause adds nothing to the three calls recorded.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ApplicationTest, QuitRunsTheQuitCallbacksOnceAndARegistrationEndsWithItsOwner)
{
    int runs = 0;
    int removed = 0;
    auto counter = Application::AddQuitCallback([&] { ++runs; });
    {
        // The registration ends at the closing brace and takes its callback with it. The result of
        // AddQuitCallback must therefore be kept for as long as the callback is wanted.
        auto gone = Application::AddQuitCallback([&] { ++removed; });
    }
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(runs, 0); // the loop runs them when it ends
    // The result tells whether this call ran the callbacks: true the first time, false afterwards.
    EXPECT_TRUE(Application::RunQuitCallbacks());
    EXPECT_FALSE(Application::RunQuitCallbacks());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(removed, 0);
}

// The parameter is the number of the signal to send.
class QuitSignalTest : public PlatformTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, ASignalToSelfRequestsAQuitAndTheCallbacksRunOnceOnTheMainThread)
{
    const int signal = GetParam();
    Application::InstallSignalHandlers();
    std::vector<std::thread::id> threads;
    // Storing the thread id on each run lets one list show both how often the callback ran and on
    // which thread.
    auto registration = Application::AddQuitCallback([&] { threads.push_back(std::this_thread::get_id()); });

    LogCapture capture;
    ASSERT_EQ(::kill(::getpid(), signal), 0);
    ASSERT_TRUE(WaitForQuitRequest());
    EXPECT_EQ(Application::QuitSignal(), signal);
    EXPECT_TRUE(threads.empty()); // the handler only sets a flag

    EXPECT_TRUE(Application::RunQuitCallbacks());
    EXPECT_FALSE(Application::RunQuitCallbacks());
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    // Expected once, although RunQuitCallbacks was called twice.
    EXPECT_EQ(capture.Count(std::string("Received ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ": quitting"), 1u);
}

// Names the runs by signal instead of by index. GoogleTest wants such names unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

TEST_F(ApplicationTest, ASecondSignalEndsAGameThatDidNotQuit)
{
    // The signals are raised in a child process, because the second one is meant to end whoever
    // receives it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not return from this block, or it would carry on with the test run as a
    // second copy. It reports through exit codes, since a failed assertion in the child would not
    // reach the parent.
    if (child == 0) {
        Application::InstallSignalHandlers();
        ::raise(SIGTERM);
        // No waiting is needed here: raise returns only after the handler has run. Code 3 means
        // that the first signal requested no quit.
        if (!Application::IsQuitRequested()) {
            ::_exit(3);
        }
        ::raise(SIGTERM);
        ::_exit(4); // not reached: the second signal takes its default action
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if the child left by _exit, in which case the message shows its code, 3 or 4.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST_F(ApplicationTest, ReachabilityOverrideAndForcedOffline)
{
    // As an override, true stands for a local network and false for none; the enum form below can
    // also name the carrier network.
    Reachability::SetOverride(true);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::SetOverride(false);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Pins the number behind the enumerator, so that reordering the enum shows up here.
    EXPECT_EQ(static_cast<int>(Application::InternetReachability()), 1);

    {
        ScopedEnv offline("LANTERNFALL_OFFLINE", "1");
        EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork)
            << "a test's override wins";
        // Only once the override is gone does the variable decide.
        Reachability::SetOverride(std::nullopt);
        EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    }
    ScopedEnv online("LANTERNFALL_OFFLINE", nullptr);
    NetworkReachability real = Application::InternetReachability();
    // This answer depends on the machine, so it is compared with the system's own and not with a
    // fixed value.
    EXPECT_EQ(real == NetworkReachability::ReachableViaLocalAreaNetwork, Reachability::SystemHasNetwork());
}

// A run that loses the network at frame 3 and gets it back at frame 5: before the first change the environment
// decides, then the latest change that has come; a test's override still wins.
TEST_F(ApplicationTest, ReachabilityScheduleTakesTheNetworkAwayAndGivesItBackAtItsFrames)
{
    ScopedEnv offline("LANTERNFALL_OFFLINE", "1");
    Reachability::SetSchedule(Reachability::ParseSchedule("on@5,off@3"));
    EXPECT_EQ(Reachability::FormatSchedule(Reachability::Schedule()), "off@3,on@5") << "sorted by frame";
    std::vector<NetworkReachability> seen;
    for (int frame = 1; frame <= 6; ++frame) {
        FrameLoop::Main().Step(1.0 / 60.0);
        ASSERT_EQ(Time::FrameCount(), frame);
        seen.push_back(Application::InternetReachability());
    }
    const auto off = NetworkReachability::NotReachable;
    const auto on = NetworkReachability::ReachableViaLocalAreaNetwork;
    // A change holds from its own frame on: off at 3 and 4, on at 5 and 6. The last two are on
    // although the variable still says offline, so the schedule outranks it.
    EXPECT_EQ(seen, (std::vector{off, off, off, off, on, on})) << "frames 1 and 2 follow LANTERNFALL_OFFLINE";
    // At frame 6 the schedule says on, and the override still beats it.
    Reachability::SetOverride(false);
    EXPECT_EQ(Application::InternetReachability(), off);
    Reachability::SetOverride(std::nullopt);
    Reachability::SetSchedule({});
    EXPECT_EQ(Application::InternetReachability(), off) << "no schedule: the environment again";
}

TEST_F(ApplicationTest, ReachabilityScheduleTextRoundTripsAndBadItemsAreNamed)
{
    const std::vector<ReachabilityChange> parsed = Reachability::ParseSchedule("off@0,carrier@10,on@10");
    ASSERT_EQ(parsed.size(), 3u);
    // Items with the same frame keep the order they were written in, which matters because the
    // later one wins.
    EXPECT_EQ(parsed[1], (ReachabilityChange{10, NetworkReachability::ReachableViaCarrierDataNetwork}));
    EXPECT_EQ(Reachability::FormatSchedule(parsed), "off@0,carrier@10,on@10");
    Reachability::SetSchedule(parsed);
    // Both changes at frame 10 are due after ten frames.
    FrameLoop::Main().RunFrames(10, 1.0 / 60.0);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork)
        << "of two changes at one frame the later counts";

    // The parser is strict: it refuses an empty text, a missing or negative frame, a trailing
    // comma, trailing characters and a state in capitals. Frame 0, as in "off@0" above, is
    // accepted.
    for (const char* bad : {"", "off", "off@", "up@3", "off@-1", "off@3,", "off@1x", "OFF@2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Reachability::ParseSchedule(bad), ArgumentException);
    }
    try {
        Reachability::ParseSchedule("off@10,down@20");
        ADD_FAILURE() << "accepted";
    } catch (const ArgumentException& e) {
        // Only the faulty item is quoted; "off@10" before it is well formed.
        EXPECT_NE(std::string(e.what()).find("\"down@20\": unknown state"), std::string::npos) << e.what();
    }
}

TEST_F(ApplicationTest, DeviceStateDefaultsToAPortraitPhoneAndIsSettable)
{
    EXPECT_EQ(Device::Orientation(), DeviceOrientation::Portrait);
    EXPECT_EQ(Device::GetScreenOrientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 1920);
    Device::SetOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_STREQ(ToString(Device::Orientation()), "LandscapeLeft");
    EXPECT_STREQ(ToString(ScreenOrientation::PortraitUpsideDown), "PortraitUpsideDown");
    Device::SetScreenSize(720, 1280);
    EXPECT_EQ(Device::ScreenWidth(), 720);
    // A refused size changes nothing: the height stays 1280 and does not become 10.
    EXPECT_THROW(Device::SetScreenSize(0, 10), ArgumentOutOfRangeException);
    EXPECT_EQ(Device::ScreenHeight(), 1280);

    EXPECT_FALSE(Device::IsActivityIndicatorActive());
    Device::StartActivityIndicator();
    EXPECT_TRUE(Device::IsActivityIndicatorActive());
    Device::StopActivityIndicator();
    EXPECT_FALSE(Device::IsActivityIndicatorActive());
}

} // namespace
