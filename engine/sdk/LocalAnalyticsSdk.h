#pragma once

#include "engine/sdk/IAnalyticsSdk.h"
#include "engine/sdk/SdkJournal.h"

#include <string>

namespace Engine {

// The analytics SDK on the desktop: every event becomes one line of the journal (by default
// <data folder>/sdk/analytics.jsonl), its parameters in order with their types, and nothing leaves the machine:
//   {"utc": ..., "frame": ..., "call": "LogEvent", "name": "level_start", "parameters": {"level": "3"}}
// Main thread only.
class LocalAnalyticsSdk : public IAnalyticsSdk {
public:
    static constexpr const char* JournalName = "analytics";

    // Writes to SdkJournal::PathFor(JournalName).
    LocalAnalyticsSdk();
    explicit LocalAnalyticsSdk(std::string journalPath);

    const std::string& JournalPath() const { return journal.Path(); }

    void Log(const AnalyticsEvent& event) override;

private:
    SdkJournal journal;
};

} // namespace Engine
