#pragma once

#include "engine/sdk/IAnalyticsSdk.h"

#include <vector>

namespace Engine {

// The analytics SDK for tests: it keeps every event, in order. Main thread only.
class RecordingAnalyticsSdk : public IAnalyticsSdk {
public:
    void Log(const AnalyticsEvent& event) override { events.push_back(event); }

    const std::vector<AnalyticsEvent>& Events() const { return events; }
    // The names of the events, in order.
    std::vector<std::string> Names() const;
    void Clear() { events.clear(); }

private:
    std::vector<AnalyticsEvent> events;
};

} // namespace Engine
