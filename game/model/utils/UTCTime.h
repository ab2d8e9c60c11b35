#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"

#include <string>

namespace Utils {

// Asks a public world-time web service for the time. Its address is a setting, never part of the program: the
// settings file <assets>/settings/WorldTime.json holds {"API_URL": "..."}, and the environment variable
// LANTERNFALL_WORLD_TIME_URL replaces it when set and not empty. Nothing in the game asks for the time this way.
// Main thread only; a request still running when the object goes is abandoned.
class UTCTime {
public:
    static constexpr const char* EnvironmentVariable = "LANTERNFALL_WORLD_TIME_URL";
    static constexpr const char* LoadingMessage = "getting real time..... ";
    // Seconds a request may take.
    static constexpr double TimeoutSeconds = 10;

    // <assets folder>/settings/WorldTime.json.
    static std::string SettingsFilePath();
    // The address from the environment, else the settings file; empty, with a warning, when neither has one.
    static std::string LoadApiUrl();

    // The address from the settings (LoadApiUrl).
    UTCTime();
    explicit UTCTime(std::string apiUrl);

    // The world-time service's address.
    const std::string API_URL;
    // Kept from the service's record; nothing sets or reads it.
    bool isTimeLoadFail = false;

    // The local time when this object was made.
    Engine::Time::LocalTime CurrentDateTime() const { return _currentDateTime; }

    // Logs "getting real time..... " and sends a GET to API_URL; a transport error (or an address that is not
    // http or https) logs "Error: " followed by the error; an answer is read as JSON into a TimeData, which is
    // dropped (FormatException when it is not one).
    Engine::Task<void> GetRealDateTimeFromAPI();

private:
    Engine::Task<void> Request(Engine::LifetimeToken owner);

    Engine::Time::LocalTime _currentDateTime;
    Engine::Lifetime lifetime;
};

} // namespace Utils
