/*
 * Checks which addresses may be opened and how they are handed to another program. The first test
 * replaces the spawner with a recorder, so no browser starts and the exact argument list can be
 * compared; the second runs real programs through Spawn.
 */
#include "PlatformFixture.h"

#include "engine/core/Log.h"

#include <chrono>
#include <thread>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

using UrlOpenerTest = PlatformTest;

TEST_F(UrlOpenerTest, OnlyPlainHttpAndHttpsAddressesReachTheOpenerAsOneArgument)
{
    std::vector<std::vector<std::string>> spawned;
    // Returning true reports a successful start, which OpenURL passes on. The recorder refers to a
    // local vector, so it must not be called after this test; the fixture's TearDown removes it.
    UrlOpener::SetSpawner([&](const std::vector<std::string>& arguments) {
        spawned.push_back(arguments);
        return true;
    });

    const char* allowed[] = {
        "https://play.example.com/store/apps/details?id=com.example.game",
        "http://127.0.0.1:5000/callback?code=a&state=b",
        "HTTPS://Example.COM",
        "https://x.example/$(touch${IFS}/tmp/pwned);`id`|&>",
    };
    // Covers other schemes, text that could be read as an option, a missing host, and spaces or
    // control characters anywhere in the address.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com",
        "mailto:a@example.com",
        "--help",
        "-https://example.com",
        " https://example.com",
        "https://",
        "https:///path",
        "http:example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "https://exa\tmple.com",
        "https://example.com/\x7f",
        "httpsx://example.com",
    };
    // Each address goes through both IsAllowed and OpenURL, yet one log line per address is
    // expected, so the check itself must stay silent.
    LogCapture capture;
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlOpener::IsAllowed(url));
        EXPECT_FALSE(Application::OpenURL(url));
    }
    EXPECT_TRUE(spawned.empty());
    // The refusal is logged without the address, which may carry tokens.
    EXPECT_EQ(capture.Count("refused an address"), std::size(refused));
    EXPECT_EQ(capture.Count("passwd"), 0u);

    for (const char* url : allowed) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(UrlOpener::IsAllowed(url));
        EXPECT_TRUE(Application::OpenURL(url));
        ASSERT_FALSE(spawned.empty());
        EXPECT_EQ(spawned.back(), (std::vector<std::string>{"xdg-open", url}));
    }
}

// The real spawn passes each argument as it is: no shell ever sees it.
TEST_F(UrlOpenerTest, TheRealSpawnRunsAProgramWithAnArgumentListAndNoShell)
{
    // A shell would run the embedded touch and split the rest at the semicolon and spaces. Passed
    // as one argument, the whole text is just a file name.
    const fs::path target = temp / "$(touch injected);name with spaces";
    ASSERT_TRUE(UrlOpener::Spawn({"touch", target.string()}));
    // Spawn may return before the child has made the file, so the test polls every 5 ms and gives
    // up after 10 s.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(target) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(fs::current_path() / "injected"));
    EXPECT_FALSE(fs::exists(temp / "injected"));

    LogCapture capture;
    EXPECT_FALSE(UrlOpener::Spawn({"lanternfall-no-such-program"}));
    EXPECT_EQ(capture.Count("cannot start lanternfall-no-such-program"), 1u);
}

} // namespace
