#pragma once

#include "framework/core/extras/LoadTime.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kelvane::Scripts::Utilities {

// A stopwatch for the start-up phases. Times are real seconds since the application started, read when
// StartTrack and EndTrack are called (Engine::Time::RealtimeSinceStartup). Pauses listed in
// StartPauseTime/EndPauseTime are taken off a measured phase.
class LoadingTimeTracker {
public:
    LoadingTimeTracker() = delete;

    // Measured seconds per phase.
    static std::map<LoadTime, double> TimeTracker;
    // Start time per phase still being measured or measured.
    static std::map<LoadTime, double> StartTracker;
    static std::vector<float> StartPauseTime;
    static std::vector<float> EndPauseTime;
    static bool SentAnalytics;

    // Records the phase's start; a phase already started restarts and logs "[ERROR] Already tracking {phase}".
    static void StartTrack(LoadTime phase);
    // Measures a started phase once (now - start - pauses) and logs the result; ignored for a phase that
    // was not started or is measured already. Called off the main thread, it runs there at the next frame.
    static void EndTrack(LoadTime phase);
    static void Clear();
    // Lower-case phase name -> measured milliseconds (truncated).
    static std::map<std::string, int64_t> GenReport();

private:
    static void EndTrackOnMainThread(LoadTime phase);
};

} // namespace Kelvane::Scripts::Utilities
