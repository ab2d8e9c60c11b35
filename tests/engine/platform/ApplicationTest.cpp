#include "PlatformFixture.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace Engine;

namespace {

using ApplicationTest = PlatformTest;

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

    Application::SetTargetFrameRate(30);
    EXPECT_EQ(FrameLoop::Main().TargetFrameRate(), 30);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

TEST_F(ApplicationTest, PauseCallbacksRunOnEachChangeOfStateInOrder)
{
    std::vector<std::string> calls;
    Application::Registration later;
    auto first = Application::AddPauseCallback([&](bool paused) {
        calls.push_back(std::string("first:") + (paused ? "pause" : "resume"));
        if (!paused) {
            later.Reset(); // removing a later callback during the dispatch skips it
        }
    });
    auto throwing = Application::AddPauseCallback([](bool) { throw InvalidOperationException("boom"); });
    later =
        Application::AddPauseCallback([&](bool paused) { calls.push_back(paused ? "later:pause" : "later:resume"); });

    LogCapture capture;
    Application::NotifyPause(true);
    Application::NotifyPause(true); // minimised twice: one pause
    EXPECT_TRUE(Application::IsPaused());
    Application::NotifyPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:pause", "later:pause", "first:resume"}));
    EXPECT_EQ(capture.Count("InvalidOperationException: boom"), 2u);

    first.Reset();
    throwing.Reset();
    Application::NotifyPause(true);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ApplicationTest, QuitRunsTheQuitCallbacksOnceAndARegistrationEndsWithItsOwner)
{
    int runs = 0;
    int removed = 0;
    auto counter = Application::AddQuitCallback([&] { ++runs; });
    {
        auto gone = Application::AddQuitCallback([&] { ++removed; });
    }
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(runs, 0); // the loop runs them when it ends
    EXPECT_TRUE(Application::RunQuitCallbacks());
    EXPECT_FALSE(Application::RunQuitCallbacks());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(removed, 0);
}

class QuitSignalTest : public PlatformTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignalTest, ASignalToSelfRequestsAQuitAndTheCallbacksRunOnceOnTheMainThread)
{
    const int signal = GetParam();
    Application::InstallSignalHandlers();
    std::vector<std::thread::id> threads;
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
    EXPECT_EQ(capture.Count(std::string("Received ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ": quitting"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

TEST_F(ApplicationTest, ASecondSignalEndsAGameThatDidNotQuit)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Application::InstallSignalHandlers();
        ::raise(SIGTERM);
        if (!Application::IsQuitRequested()) {
            ::_exit(3);
        }
        ::raise(SIGTERM);
        ::_exit(4); // not reached: the second signal takes its default action
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST_F(ApplicationTest, ReachabilityOverrideAndForcedOffline)
{
    Reachability::SetOverride(true);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Reachability::SetOverride(false);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(static_cast<int>(Application::InternetReachability()), 1);

    {
        ScopedEnv offline("LANTERNFALL_OFFLINE", "1");
        EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork)
            << "a test's override wins";
        Reachability::SetOverride(std::nullopt);
        EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    }
    ScopedEnv online("LANTERNFALL_OFFLINE", nullptr);
    NetworkReachability real = Application::InternetReachability();
    EXPECT_EQ(real == NetworkReachability::ReachableViaLocalAreaNetwork, Reachability::SystemHasNetwork());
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
    EXPECT_THROW(Device::SetScreenSize(0, 10), ArgumentOutOfRangeException);
    EXPECT_EQ(Device::ScreenHeight(), 1280);

    EXPECT_FALSE(Device::IsActivityIndicatorActive());
    Device::StartActivityIndicator();
    EXPECT_TRUE(Device::IsActivityIndicatorActive());
    Device::StopActivityIndicator();
    EXPECT_FALSE(Device::IsActivityIndicatorActive());
}

} // namespace
