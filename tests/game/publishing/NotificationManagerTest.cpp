// The reminder schedule replaced at each launch, over the desktop notification service and its schedule file,
// and the store's review flow over the scripted review service.
#include "PublishingTestSupport.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/LocalNotificationSdk.h"
#include "engine/sdk/RecordingInAppReviewSdk.h"
#include "game/publishing/InAppReview.h"
#include "game/publishing/MobileNotificationManager.h"
#include "game/publishing/NotificationManager.h"

#include <set>

namespace PublishingTesting {
namespace {

using namespace std::chrono_literals;
using Engine::LocalNotificationSdk;
using MobileNotification::NotificationManager;

class NotificationManagerTest : public PublishingTest {
protected:
    // One launch: a fresh notification service over the data folder's schedule file, and the manager's InitNotify.
    std::shared_ptr<LocalNotificationSdk> Launch(const std::string& schedulePath = {})
    {
        // An empty path takes the service's default schedule file, the one ScheduleFile() reads
        // back.
        auto sdk = schedulePath.empty() ? std::make_shared<LocalNotificationSdk>()
                                        : std::make_shared<LocalNotificationSdk>(schedulePath);
        auto service = std::make_shared<MobileNotification::Base::MobileNotificationManager>(sdk);
        // The manager is a temporary that ends with this statement; the returned service is what
        // still holds the channels and reminders.
        NotificationManager(service, remoteConfig).InitNotify();
        return sdk;
    }
    static nlohmann::json ScheduleFile()
    {
        // Reads the file from disk rather than the service's memory. A missing or empty file makes
        // the parse throw, which fails the test.
        std::ifstream in(LocalNotificationSdk::DefaultSchedulePath());
        return nlohmann::json::parse(in);
    }
};

TEST_F(NotificationManagerTest, ALaunchSchedulesThirtyRemindersEveryCappingTimeOnTheGamesChannel)
{
    // Taken before the launch. Nothing moves the fake clock in between, so the reminders must
    // count from exactly this instant.
    const Engine::Time::LocalTime launch = Engine::Time::LocalNow();
    auto sdk = Launch();
    ASSERT_EQ(sdk->Channels().size(), 1u);
    EXPECT_EQ(sdk->Channels()[0],
              (Engine::NotificationChannel{"game_notify_chanel", "Daily Notification", "Request User Play Game", 3}));

    std::set<std::pair<std::string, std::string>> texts;
    // Only the table of texts is read from this manager, so it gets no service; InitNotify() is
    // not called on it.
    const NotificationManager manager(nullptr, remoteConfig);
    for (const auto& [key, record] : manager.IdToNotify()) {
        texts.emplace(record.Title, record.Content);
    }
    // The set merges equal pairs, so ten here means ten different title and content pairs.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_TRUE(texts.count({"☕ Are you there?🚢 🌞", "Help the boy to find the way to go to the toilet!"}));
    EXPECT_TRUE(texts.count({"⚡ Are you ready?🙋", "Let's play and unlock many gifts!"}));

    const auto& held = sdk->Notifications();
    ASSERT_EQ(held.size(), 30u);
    // Reminders count from 1 and the list from 0: k = 1 is held[0], due after 30 hours, and k = 30
    // is held[29], due after 900.
    for (int k = 1; k <= 30; ++k) {
        const auto& [channel, n] = held[k - 1];
        EXPECT_EQ(channel, "game_notify_chanel");
        EXPECT_EQ(n.fireTime, launch + k * 30h) << k;
        // Thirty reminders share ten texts, so some must repeat. The test accepts whichever pair
        // was picked, but title and content must belong together.
        EXPECT_TRUE(texts.count({n.title, n.text})) << n.title;
        EXPECT_EQ(n.smallIcon, "game_small_icon");
        EXPECT_EQ(n.largeIcon, "game_small_icon");
        EXPECT_EQ(n.color, Engine::Color::White());
    }
    EXPECT_EQ(held.back().second.fireTime - launch, 900h);
    EXPECT_EQ(ScheduleFile()["notifications"].size(), 30u) << "the schedule file shows the same";
}

TEST_F(NotificationManagerTest, TheSecondLaunchReplacesTheFirstsReminders)
{
    Launch();
    // The hour between the launches tells the two schedules apart: the first launch's first
    // reminder was due 30 hours after it, the second's falls 31 hours after it.
    Advance(3600);
    const Engine::Time::LocalTime second = Engine::Time::LocalNow();
    Launch();

    const nlohmann::json file = ScheduleFile();
    // Sixty entries here would mean that the first launch's reminders had been kept beside the new
    // ones.
    ASSERT_EQ(file["notifications"].size(), 30u);
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(file["notifications"][k - 1]["fireTime"], LocalNotificationSdk::FormatLocalTime(second + k * 30h))
            << "reminder " << k << " counts from the later launch";
    }
    // Both launches register the channel, yet it stands in the file once.
    EXPECT_EQ(file["channels"].size(), 1u);
}

TEST_F(NotificationManagerTest, TheRemoteCappingTimeSpacesTheRemindersAndAValueBelowAnHourIsNotUsed)
{
    FetchRemote(R"({"noti_capping_time": 24})");
    Engine::Time::LocalTime launch = Engine::Time::LocalNow();
    auto daily = Launch();
    EXPECT_EQ(daily->Notifications()[0].second.fireTime, launch + 24h);
    // The number of reminders stays at thirty whatever the spacing, so 24 hours stretches the
    // schedule to 720 hours.
    EXPECT_EQ(daily->Notifications()[29].second.fireTime, launch + 30 * 24h) << "daily for 30 days";

    // Both values are below one hour and fall back to 30 hours, which puts the last reminder at
    // 900 again.
    for (const char* value : {"0", "-3"}) {
        // A new capture for each value, so that the count of one below belongs to this value
        // alone.
        Engine::LogCapture log;
        FetchRemote(std::string(R"({"noti_capping_time": )") + value + "}");
        launch = Engine::Time::LocalNow();
        auto sdk = Launch();
        EXPECT_EQ(sdk->Notifications()[0].second.fireTime, launch + 30h) << value;
        EXPECT_EQ(sdk->Notifications()[29].second.fireTime, launch + 900h) << value;
        EXPECT_EQ(log.Count("noti_capping_time"), 1u) << value;
    }
}

TEST_F(NotificationManagerTest, AScheduleFileThatCannotBeWrittenIsLoggedOnceAndTheLaunchGoesOn)
{
    Engine::LogCapture log;
    // An ordinary file stands where the schedule's folder would have to be, so the path below it
    // cannot be opened for writing.
    Write("data-is-a-file", "");
    auto sdk = Launch((folder / "data-is-a-file" / "notifications.json").string());
    // One message covers the whole launch, although thirty reminders are scheduled, and the list
    // in memory is still complete.
    EXPECT_EQ(log.Count("Cannot write the notification schedule"), 1u);
    EXPECT_EQ(sdk->Notifications().size(), 30u);
}

class InAppReviewTest : public PublishingTest {
protected:
    void SetUp() override
    {
        PublishingTest::SetUp();
        review = &Engine::GameObject::Create("InAppReview").AddComponent<Publishing::InAppReview>();
        review->Init(sdk);
    }

    std::shared_ptr<Engine::RecordingInAppReviewSdk> sdk = std::make_shared<Engine::RecordingInAppReviewSdk>();
    // Borrowed: the component belongs to the game object made in SetUp().
    Publishing::InAppReview* review = nullptr;
};

TEST_F(InAppReviewTest, TheFlowIsRequestedThenLaunchedAndAFailedStepIsOnlyLogged)
{
    Engine::LogCapture log;
    review->CallReviewApi();
    // No frame is stepped before this check, so the scripted service must answer both steps within
    // CallReviewApi() itself.
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"RequestReviewFlow", "LaunchReviewFlow(review-1)"}));
    EXPECT_FALSE(review->PlayReviewInfo().has_value()) << "cleared after the launch";
    EXPECT_FALSE(log.Contains("Request Failed"));

    // The request still succeeds here and only the launch fails, so this round adds two calls,
    // making four.
    sdk->launchError = "ReviewLaunchFailed";
    review->CallReviewApi();
    EXPECT_EQ(log.Count("Request Failed: ReviewLaunchFailed"), 1u);

    sdk->requestError = "PlayStoreNotFound";
    review->CallReviewApi();
    EXPECT_EQ(log.Count("Request Failed: PlayStoreNotFound"), 1u);
    // Two calls from the first round, two from the second and only the request from the third make
    // five.
    EXPECT_EQ(sdk->Calls().size(), 5u) << "no launch without a granted flow";
}

} // namespace
} // namespace PublishingTesting
