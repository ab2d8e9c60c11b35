/*
 * Finds the address of a time service and sends it one request. The address is fixed at
 * construction, from the caller or from the settings lookup, and so is the local time that the
 * object reports. The request's answer does not change that time: it is converted and then let go.
 */
#include "game/model/utils/UTCTime.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Paths.h"
#include "game/model/utils/JsonUtil.h"
#include "game/model/utils/TimeData.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Utils {

std::string UTCTime::SettingsFilePath()
{
    return Engine::Paths::AssetsFolder() + "/settings/WorldTime.json";
}

std::string UTCTime::LoadApiUrl()
{
    // The null test must come first, as the second test reads the first character. A variable set
    // to nothing counts as unset and the file is tried.
    if (const char* value = std::getenv(EnvironmentVariable); value != nullptr && *value != '\0') {
        return value;
    }
    const std::string path = SettingsFilePath();
    std::ifstream file(path, std::ios::binary);
    std::string url;
    if (file.is_open()) {
        std::ostringstream text;
        text << file.rdbuf();
        // With exceptions turned off, malformed text gives a discarded value that is not an
        // object, so it ends as an empty address like a missing file or key.
        const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
        if (json.is_object() && json.contains("API_URL") && json["API_URL"].is_string()) {
            url = json["API_URL"].get<std::string>();
        }
    }
    if (url.empty()) {
        Engine::Log::Warning("UTCTime: no world-time address: set API_URL in " + path + " or " + EnvironmentVariable);
    }
    return url;
}

UTCTime::UTCTime() : UTCTime(LoadApiUrl()) {}

UTCTime::UTCTime(std::string apiUrl) : API_URL(std::move(apiUrl)), _currentDateTime(Engine::Time::LocalNow()) {}

Engine::Task<void> UTCTime::GetRealDateTimeFromAPI()
{
    // The token belongs to this object's own lifetime, which ties the request to it.
    return Request(lifetime.Token());
}

Engine::Task<void> UTCTime::Request(Engine::LifetimeToken owner)
{
    Engine::Log::Message(LoadingMessage);
    Engine::HttpRequest request;
    request.url = API_URL;
    request.timeoutSeconds = TimeoutSeconds;
    Engine::HttpResponse response;
    std::string error;
    try {
        response = co_await Engine::HttpClient::Main().Send(std::move(request));
    } catch (const Engine::HttpRequestException& e) {
        error = e.what();
    } catch (const Engine::ArgumentException& e) {
        error = e.what();
    }
    // Both kinds of failure arrive here as text, so a failed request ends the task normally and
    // the caller sees no exception from it.
    if (!error.empty()) {
        Engine::Log::Message("Error: " + error);
        co_return;
    }
    [[maybe_unused]] const TimeData answer = JsonUtil::Convert<TimeData>(response.body);
}

} // namespace Utils
