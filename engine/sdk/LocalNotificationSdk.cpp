/*
 * Holds notification channels and notifications in memory and mirrors both to a JSON file. The
 * constructor fills the lists through Load, and each call that changes them ends in Save. Whether
 * an entry is scheduled or displayed is not stored: the cancel calls work it out by comparing its
 * fire time with the local clock. A channel has to be registered, or loaded from the file, before
 * a notification for it is accepted.
 */
#include "engine/sdk/LocalNotificationSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// Replaces the file with `text` (AtomicFile); the folder is made (user only) when missing. An empty text on success,
// else what failed.
std::string ReplaceFile(const std::string& path, const std::string& text)
{
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to make. An error from exists() reads as false, so
    // create_directories runs and its own error is the one returned.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return ec.message();
        }
        // Only a folder made here is restricted; one that was already there keeps its permissions.
        // The result is not checked, so a failure here does not stop the write.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    return AtomicFile::Write(path, text);
}

} // namespace

std::string LocalNotificationSdk::DefaultSchedulePath()
{
    return Paths::DataFolder() + "/sdk/" + ScheduleFileName;
}

LocalNotificationSdk::LocalNotificationSdk() : LocalNotificationSdk(DefaultSchedulePath()) {}

LocalNotificationSdk::LocalNotificationSdk(std::string schedulePath) : path(std::move(schedulePath))
{
    Load();
}

std::string LocalNotificationSdk::FormatLocalTime(Time::LocalTime at)
{
    using namespace std::chrono;
    // floor rounds to the earlier second and day even before 1970, so the time of day is never
    // negative. For 2026-01-31 12:00:00.9 the fraction is cut, the rest after the day is 43200
    // seconds, and the clock reads 12:00:00.
    const auto seconds = floor<std::chrono::seconds>(at);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> clock{seconds - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<Time::LocalTime> LocalNotificationSdk::ParseLocalTime(const std::string& text)
{
    using namespace std::chrono;
    int y = 0;
    unsigned mo = 0;
    unsigned d = 0;
    int h = 0;
    int mi = 0;
    int s = 0;
    int used = 0;
    // %n stores the number of characters read and is not counted among the six conversions.
    // Comparing it with the text size refuses trailing characters: 2026-01-31T12:00:00 uses all
    // 19, while the same text with a Z added has 20 and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2uT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != static_cast<int>(text.size())) {
        return std::nullopt;
    }
    const year_month_day date{year{y}, month{mo}, day{d}};
    // ok() refuses days the calendar lacks, such as 2026-02-30. The clock fields need their own
    // check, because adding 25 hours would just roll over into the next day.
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        return std::nullopt;
    }
    return Time::LocalTime(local_days{date} + hours{h} + minutes{mi} + seconds{s});
}

void LocalNotificationSdk::RegisterChannel(const NotificationChannel& channel)
{
    // Registering a known id again replaces its entry in place, so the channel keeps its position
    // and no duplicate is added.
    auto same = std::find_if(channels.begin(), channels.end(),
                             [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (same != channels.end()) {
        *same = channel;
    } else {
        channels.push_back(channel);
    }
    Save();
}

void LocalNotificationSdk::SendNotification(const Notification& notification, const std::string& channelId)
{
    if (std::none_of(channels.begin(), channels.end(),
                     [&](const NotificationChannel& c) { return c.id == channelId; })) {
        Log::Warning("[SDK] A notification for the unregistered channel '" + channelId + "' is dropped");
        return;
    }
    notifications.emplace_back(channelId, notification);
    Save();
}

void LocalNotificationSdk::CancelAllScheduledNotifications()
{
    // One clock reading serves the whole pass. An entry due exactly now stays here and is removed
    // by CancelAllDisplayedNotifications, whose test is <=, so the two calls split the list
    // without gap or overlap.
    const Time::LocalTime now = Time::LocalNow();
    std::erase_if(notifications, [&](const auto& entry) { return entry.second.fireTime > now; });
    Save();
}

void LocalNotificationSdk::CancelAllNotifications()
{
    notifications.clear();
    Save();
}

void LocalNotificationSdk::CancelAllDisplayedNotifications()
{
    const Time::LocalTime now = Time::LocalNow();
    std::erase_if(notifications, [&](const auto& entry) { return entry.second.fireTime <= now; });
    Save();
}

void LocalNotificationSdk::Load()
{
    if (!Paths::IsInUnusableDataFolder(path)) {
        // A write cut short by a killed run left its temporary file, never the schedule itself.
        AtomicFile::RemoveLeftovers(path);
    }
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, as on a first run, leaves both lists empty without a warning.
    if (!in) {
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; broken JSON comes back as a discarded value,
    // tested below.
    const Json doc = Json::parse(text.str(), nullptr, false);
    auto dropped = [&](const std::string& why) {
        // Entries read before the bad one are already in the lists, so both are emptied: the
        // schedule is taken whole or not at all. The file itself stays as it is until the next
        // Save.
        channels.clear();
        notifications.clear();
        Log::Warning("[SDK] The notification schedule " + path + " " + why + "; it starts empty");
    };
    if (doc.is_discarded() || !doc.is_object()) {
        dropped("is not a JSON object");
        return;
    }
    try {
        // A missing array counts as empty, while a missing or wrongly typed field inside an entry
        // throws and drops the whole schedule.
        for (const Json& c : doc.value("channels", Json::array())) {
            channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                c.at("description").get<std::string>(), c.at("importance").get<int>()});
        }
        for (const Json& n : doc.value("notifications", Json::array())) {
            const std::optional<Time::LocalTime> fireTime = ParseLocalTime(n.at("fireTime").get<std::string>());
            if (!fireTime) {
                throw std::runtime_error("bad fire time");
            }
            const auto rgba = n.at("color").get<std::vector<float>>();
            if (rgba.size() != 4) {
                throw std::runtime_error("bad colour");
            }
            Notification notification{n.at("title").get<std::string>(),
                                      n.at("text").get<std::string>(),
                                      n.at("smallIcon").get<std::string>(),
                                      n.at("largeIcon").get<std::string>(),
                                      *fireTime,
                                      {rgba[0], rgba[1], rgba[2], rgba[3]}};
            notifications.emplace_back(n.at("channel").get<std::string>(), std::move(notification));
        }
    } catch (const std::exception& e) {
        dropped(std::string("cannot be read (") + e.what() + ")");
    }
}

void LocalNotificationSdk::Save()
{
    Json doc;
    // Set before the loop so that an empty list is still written as an array.
    doc["channels"] = Json::array();
    for (const NotificationChannel& c : channels) {
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    }
    doc["notifications"] = Json::array();
    for (const auto& [channel, n] : notifications) {
        doc["notifications"].push_back({{"channel", channel},
                                        {"fireTime", FormatLocalTime(n.fireTime)},
                                        {"title", n.title},
                                        {"text", n.text},
                                        {"smallIcon", n.smallIcon},
                                        {"largeIcon", n.largeIcon},
                                        {"color", {n.color.r, n.color.g, n.color.b, n.color.a}}});
    }
    if (Paths::IsInUnusableDataFolder(path)) {
        // The data folder's own warning said that nothing is written there this run.
        return;
    }
    // The replace handler puts U+FFFD in place of invalid UTF-8; the default one would throw out
    // of Save.
    const std::string failure = ReplaceFile(path, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    // The flag limits the warning to the first failure, yet each later change tries the write
    // again. One success brings the file fully up to date, as the whole state is written.
    if (!failure.empty() && !writeFailureLogged) {
        writeFailureLogged = true;
        Log::Warning("[SDK] Cannot write the notification schedule " + path + " (" + failure +
                     "); notifications are kept in memory only");
    }
}

} // namespace Engine
