/*
 * Runs the world-time client against a local HTTP server and checks what it asks, what it logs and
 * where its address comes from. A test registers a route, starts the server and hands the address
 * to the client; Ask then pumps until the request's task is done. A failed connection still
 * completes the task successfully, so the log is where the outcome shows.
 */
#include "game/model/utils/UTCTime.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The world-time service stands on the loopback address; nothing leaves the machine.
class UTCTimeTest : public AsyncTesting::AsyncTest {
protected:
    // Open requests are aborted before the server stops, and the base class cleans up last, when
    // no request or server can still report to it.
    void TearDown() override
    {
        Engine::HttpClient::Main().AbortAll();
        server.Stop();
        AsyncTest::TearDown();
    }

    void Ask(Utils::UTCTime& time)
    {
        Engine::Task<void> task = time.GetRealDateTimeFromAPI();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(NetTesting::PumpUntil([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsSucceeded());
    }

    NetTesting::FakeHttpServer server;
};

TEST_F(UTCTimeTest, AsksTheConfiguredAddressAndLogsAConnectionError)
{
    // Atomic because the server runs its handlers on a thread of its own while the test reads the
    // count.
    std::atomic<int> asked{0};
    server.Server().Get("/now", [&](const httplib::Request&, httplib::Response& response) {
        ++asked;
        response.set_content(R"({"dateTime": "2026-12-27T17:00:00"})", "application/json");
    });
    server.Start();
    Engine::LogCapture log;
    Utils::UTCTime time(server.Url("/now"));
    Ask(time);
    EXPECT_EQ(asked.load(), 1);
    EXPECT_TRUE(log.Contains(Utils::UTCTime::LoadingMessage));
    EXPECT_FALSE(log.Contains("Error: "));

    Utils::UTCTime unreachable("http://127.0.0.1:" + std::to_string(NetTesting::ClosedPort()) + "/now");
    Ask(unreachable);
    // The capture still holds the first request's lines, so the newest is the one to check. rfind
    // with position 0 returns 0 exactly when the text starts with the prefix.
    EXPECT_EQ(log.Lines(Engine::LogType::Message).back().rfind("Error: ", 0), 0u) << "logged as \"Error: ...\"";
}

// The address is a setting: the environment wins over the settings file.
TEST_F(UTCTimeTest, TheAddressComesFromTheEnvironmentOrTheSettingsFile)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lanternfall-utctime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "settings");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // client reads it.
    std::ofstream(folder / "settings" / "WorldTime.json") << R"({"API_URL": "https://time.example/utc"})";
    Engine::Paths::SetAssetsFolder(folder.string());
    EXPECT_EQ(Utils::UTCTime().API_URL, "https://time.example/utc");
    ::setenv(Utils::UTCTime::EnvironmentVariable, "https://other.example/now", 1);
    // The file still holds its own address, so this shows precedence and not a mere fallback. The
    // variable belongs to the whole process and is removed right after.
    EXPECT_EQ(Utils::UTCTime().API_URL, "https://other.example/now");
    ::unsetenv(Utils::UTCTime::EnvironmentVariable);
    Engine::Paths::SetAssetsFolder("");
    std::filesystem::remove_all(folder);
}

} // namespace
