/*
 * Copies the name of each recorded event into a new list, leaving the recording untouched.
 */
#include "engine/sdk/RecordingAnalyticsSdk.h"

namespace Engine {

std::vector<std::string> RecordingAnalyticsSdk::Names() const
{
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const AnalyticsEvent& e : events) {
        names.push_back(e.name);
    }
    return names;
}

} // namespace Engine
