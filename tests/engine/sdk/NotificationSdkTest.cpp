#include "tests/engine/platform/PlatformFixture.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/LocalInAppReviewSdk.h"
#include "engine/sdk/LocalNotificationSdk.h"
#include "engine/sdk/SdkJournal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The stand-ins write into a private data folder, at a fixed wall clock.
class PhoneServiceStandInTest : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        Paths::SetDataFolder(temp.string());
        Time::SetFakeUtcNow(Time::WallClock::time_point(std::chrono::seconds(1'714'564'800)));
    }
    void TearDown() override
    {
        // The fake clock is global state, so it is cleared here or later tests would run at the
        // same frozen time.
        Time::SetFakeUtcNow(std::nullopt);
        PlatformTest::TearDown();
    }

    // A missing or malformed file makes parse throw, which fails the calling test.
    static nlohmann::json ReadJson(const fs::path& path)
    {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }
    static Notification At(Time::LocalTime when, std::string title)
    {
        return Notification{std::move(title), "text", "game_small_icon", "game_small_icon", when, Color::White()};
    }

    const NotificationChannel channel{"game_notify_chanel", "Daily Notification", "Request User Play Game", 3};
};

TEST_F(PhoneServiceStandInTest, TheScheduleFileShowsWhatIsHeldAndTheNextRunStartsFromIt)
{
    const Time::LocalTime now = Time::LocalNow();
    {
        LocalNotificationSdk sdk;
        EXPECT_EQ(sdk.SchedulePath(), (temp / "sdk" / "notifications.json").string());
        sdk.RegisterChannel(channel);
        // Its time has already come, so it counts as displayed, yet it stays in the schedule. The
        // two after it are still to come, and the cancel calls below tell the kinds apart.
        sdk.SendNotification(At(now - 1h, "shown"), channel.id);
        sdk.SendNotification(At(now + 30h, "☕ Are you there?🚢 🌞"), channel.id);
        sdk.SendNotification(At(now + 60h, "later"), channel.id);
        const nlohmann::json file = ReadJson(sdk.SchedulePath());
        EXPECT_EQ(file["channels"][0]["importance"], 3);
        ASSERT_EQ(file["notifications"].size(), 3u);
        EXPECT_EQ(file["notifications"][1]["title"], "☕ Are you there?🚢 🌞");
        EXPECT_EQ(file["notifications"][1]["channel"], "game_notify_chanel");
        EXPECT_EQ(file["notifications"][1]["fireTime"], LocalNotificationSdk::FormatLocalTime(now + 30h));
        EXPECT_EQ(file["notifications"][1]["color"], nlohmann::json::array({1, 1, 1, 1}));
        // The mask leaves just the permission bits, so the comparison is exact: the owner may read
        // and write, and nobody else has access.
        EXPECT_EQ(fs::status(sdk.SchedulePath()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }

    // The phone keeps its notifications between runs. A run killed in the middle of a write left half a schedule in
    // its temporary file: the next run reads the whole one and takes the half away.
    const pid_t killedRun = ::fork();
    // The child ends at once and is then reaped, so its id belongs to a process that is no longer
    // running. The leftover's name ends in that id. _exit skips the destructors and exit handlers
    // that the child inherited from the test.
    if (killedRun == 0) {
        ::_exit(0);
    }
    ::waitpid(killedRun, nullptr, 0);
    const std::string leftover = (temp / "sdk" / "notifications.json.tmp-").string() + std::to_string(killedRun);
    // The text stops inside a string, so it could not be parsed if it were taken for the schedule.
    std::ofstream(leftover) << "{\"channels\": [{\"id\": \"gam";
    LocalNotificationSdk next;
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(next.Channels(), std::vector<NotificationChannel>{channel});
    ASSERT_EQ(next.Notifications().size(), 3u);
    EXPECT_EQ(next.Notifications()[2].second.title, "later");

    // Takes away the ones still to come, at 30 and 60 hours, and leaves the one from an hour ago.
    next.CancelAllScheduledNotifications();
    ASSERT_EQ(next.Notifications().size(), 1u) << "the one whose time has come stays, displayed";
    EXPECT_EQ(next.Notifications()[0].second.title, "shown");
    // Now one of each kind is held, so the next call can show the opposite case: the displayed one
    // goes and this one stays.
    next.SendNotification(At(now + 5h, "again"), channel.id);
    next.CancelAllDisplayedNotifications();
    ASSERT_EQ(next.Notifications().size(), 1u);
    EXPECT_EQ(next.Notifications()[0].second.title, "again");
    next.CancelAllNotifications();
    EXPECT_TRUE(ReadJson(next.SchedulePath())["notifications"].empty());
}

TEST_F(PhoneServiceStandInTest, BadScheduleFilesAndChannelsAreLoggedAndTheServiceGoesOn)
{
    LogCapture log;
    const Time::LocalTime now = Time::LocalNow();
    {
        fs::create_directories(temp / "sdk");
        // This is valid JSON with a number where the title's text belongs, so reading fails on the
        // type of a field and not on the syntax.
        std::ofstream(temp / "sdk" / "notifications.json") << R"({"channels": [], "notifications": [{"title": 1}]})";
        LocalNotificationSdk sdk;
        EXPECT_EQ(log.Count("cannot be read"), 1u);
        EXPECT_TRUE(sdk.Notifications().empty());
        // A send to an unknown channel is logged and dropped, and does not throw.
        sdk.SendNotification(At(now + 1h, "nowhere"), "no_such_channel");
        EXPECT_EQ(log.Count("unregistered channel 'no_such_channel'"), 1u);
        EXPECT_TRUE(sdk.Notifications().empty());
    }

    // A data folder that cannot take the file: one warning, and the schedule lives on in memory.
    std::ofstream(temp / "not-a-folder") << "x";
    // The path's parent is a regular file, so neither a folder nor a file can be made there.
    LocalNotificationSdk sdk((temp / "not-a-folder" / "notifications.json").string());
    sdk.RegisterChannel(channel);
    for (int k = 1; k <= 30; ++k) {
        sdk.SendNotification(At(now + k * 1h, "reminder"), channel.id);
    }
    // One registration and thirty sends all change the schedule, yet the warning appears once for
    // the object and is not repeated.
    EXPECT_EQ(log.Count("Cannot write the notification schedule"), 1u);
    EXPECT_EQ(sdk.Notifications().size(), 30u);
}

TEST_F(PhoneServiceStandInTest, LocalTimesReadBackAsTheyWereWrittenAndOtherTextsAreRefused)
{
    const Time::LocalTime at =
        Time::LocalTime(std::chrono::local_days{std::chrono::year{2026} / 1 / 31}) + 13h + 5min + 9s;
    EXPECT_EQ(LocalNotificationSdk::FormatLocalTime(at), "2026-01-31T13:05:09");
    EXPECT_EQ(LocalNotificationSdk::ParseLocalTime("2026-01-31T13:05:09"), at);
    // In turn: no text, a day February lacks, an hour past 23, a space in place of the T, and a
    // trailing zone mark. The format has to match to the end of the text.
    for (const char* bad :
         {"", "2026-02-30T10:00:00", "2026-01-31T24:00:00", "2026-01-31 13:05:09", "2026-01-31T13:05:09Z"}) {
        EXPECT_FALSE(LocalNotificationSdk::ParseLocalTime(bad).has_value()) << bad;
    }
}

TEST_F(PhoneServiceStandInTest, TheReviewStandInWritesEachStepAndGrantsItAtTheNextFrame)
{
    LocalInAppReviewSdk sdk;
    Task<ReviewFlowRequest> request = sdk.RequestReviewFlow();
    EXPECT_FALSE(request.IsCompleted());
    FrameLoop::Main().RunFrames(1, 1.0 / 60.0);
    ASSERT_TRUE(request.IsSucceeded());
    ReviewFlowRequest granted = request.GetResult();
    ASSERT_TRUE(granted.IsSuccessful());
    // The info is dereferenced, which is why success was asserted first. Its flowId links the two
    // journal lines, as the last check shows.
    Task<std::string> launch = sdk.LaunchReviewFlow(*granted.info);
    FrameLoop::Main().RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(launch.GetResult(), "");

    const auto lines = SdkJournal::ReadLines(sdk.JournalPath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "RequestReviewFlow");
    EXPECT_EQ(lines[1]["call"], "LaunchReviewFlow");
    EXPECT_EQ(lines[1]["flowId"], granted.info->flowId);
}

} // namespace
