/*
 * Times start-up phases in static maps keyed by phase. StartTrack stores a start time, EndTrack
 * turns it into a duration less the recorded pauses, and GenReport converts the durations to
 * milliseconds. A phase keeps its first measurement until Clear, which also empties the pause
 * lists.
 */
#include "framework/core/extras/LoadingTimeTracker.h"

#include "engine/async/MainThread.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/utils/ExtensionMethod.h"

#include <fmt/format.h>

#include <cctype>
#include <exception>

namespace Kelvane::Scripts::Utilities {

const char* ToString(LoadTime phase)
{
    switch (phase) {
    case LoadTime::Login:
        return "Login";
    case LoadTime::LoadUserData:
        return "LoadUserData";
    case LoadTime::ReadUserData:
        return "ReadUserData";
    case LoadTime::LoadBlueprint:
        return "LoadBlueprint";
    case LoadTime::ReadBlueprint:
        return "ReadBlueprint";
    case LoadTime::LoadLocalization:
        return "LoadLocalization";
    case LoadTime::ReadLocalization:
        return "ReadLocalization";
    case LoadTime::InitS3Bundle:
        return "InitS3Bundle";
    case LoadTime::LoadBundle:
        return "LoadBundle";
    case LoadTime::LoadConfig:
        return "LoadConfig";
    case LoadTime::LoadScene:
        return "LoadScene";
    case LoadTime::Total:
        return "Total";
    }
    // Reached just for a number outside the enum.
    return "Unknown";
}

std::map<LoadTime, double> LoadingTimeTracker::TimeTracker;
std::map<LoadTime, double> LoadingTimeTracker::StartTracker;
std::vector<float> LoadingTimeTracker::StartPauseTime;
std::vector<float> LoadingTimeTracker::EndPauseTime;
bool LoadingTimeTracker::SentAnalytics = false;

namespace {

// Real time, not the frame clock: a phase that starts and ends inside one frame still takes time.
double Now()
{
    return Engine::Time::RealtimeSinceStartup();
}

} // namespace

void LoadingTimeTracker::StartTrack(LoadTime phase)
{
    // Exceptions end here as log entries, so a failure in the timing does not stop the loading
    // code that called it.
    try {
        const double now = Now();
        auto it = StartTracker.find(phase);
        if (it != StartTracker.end()) {
            // Moving the start of a phase that is already measured does not time it again:
            // EndTrack skips it while its result is in TimeTracker.
            it->second = now;
            Engine::Log::Error(fmt::format("[ERROR] Already tracking {}", ToString(phase)));
        } else {
            StartTracker.emplace(phase, now);
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
    }
}

void LoadingTimeTracker::EndTrack(LoadTime phase)
{
    if (!Engine::MainThread::IsCurrent()) {
        // The end time is read inside the posted call, so the wait for the main thread counts
        // towards the phase.
        Engine::MainThread::Post([phase] { EndTrackOnMainThread(phase); });
        return;
    }
    EndTrackOnMainThread(phase);
}

void LoadingTimeTracker::EndTrackOnMainThread(LoadTime phase)
{
    auto start = StartTracker.find(phase);
    if (start == StartTracker.end() || TimeTracker.contains(phase)) {
        return;
    }
    const double now = Now();
    double totalPauseTime = 0;
    // Pauses are paired by index, and the loop stops at the first end that is not before now, so
    // the ends must be in ascending order. A phase started at 2 with a pause from 3 to 5 and ended
    // at 10 measures 10 - 2 - 2 = 6 seconds.
    for (size_t i = 0; i < EndPauseTime.size(); ++i) {
        if (!(EndPauseTime[i] < now)) {
            break;
        }
        // An end without a matching start cannot be measured; the sum so far is kept and both
        // lists are logged.
        if (i >= StartPauseTime.size()) {
            Engine::Log::Error(fmt::format("Error here: {} {} {}", i,
                                           Extension::ExtensionMethod::ToJson(StartPauseTime),
                                           Extension::ExtensionMethod::ToJson(EndPauseTime)));
            break;
        }
        totalPauseTime += EndPauseTime[i] - StartPauseTime[i];
    }
    const double measured = now - start->second - totalPauseTime;
    Engine::Log::Error(fmt::format("{} takes {} {} -> {}, totalPauseTime={}", ToString(phase), measured, start->second,
                                   now, totalPauseTime));
    TimeTracker[phase] = measured;
}

void LoadingTimeTracker::Clear()
{
    TimeTracker.clear();
    StartTracker.clear();
    StartPauseTime.clear();
    EndPauseTime.clear();
    SentAnalytics = false;
}

std::map<std::string, int64_t> LoadingTimeTracker::GenReport()
{
    std::map<std::string, int64_t> report;
    // Phases that were started but not ended have no entry here and so are missing from the
    // report.
    for (const auto& [phase, seconds] : TimeTracker) {
        std::string name = ToString(phase);
        for (char& c : name) {
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The cast drops the fraction: 1.2345 seconds becomes 1234.
        report[name] = static_cast<int64_t>(seconds * 1000.0);
    }
    return report;
}

} // namespace Kelvane::Scripts::Utilities
