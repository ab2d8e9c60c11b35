#pragma once

#include "engine/sdk/IMeasurementSdk.h"
#include "engine/sdk/SdkJournal.h"

#include <string>

namespace Engine {

// The measurement SDK on the desktop: every call becomes one line of the journal (by default
// <data folder>/sdk/measurement.jsonl), and nothing leaves the machine:
//   {"utc": ..., "frame": ..., "call": "InitSdk", "hasAppToken": true}
//   {..., "call": "TrackAdRevenue", "source": ..., "revenue": 0.0012, "currency": "USD", "network": ...,
//    "adUnit": ..., "placement": ...}
// The token itself is never written. Main thread only.
class LocalMeasurementSdk : public IMeasurementSdk {
public:
    static constexpr const char* JournalName = "measurement";

    // Writes to SdkJournal::PathFor(JournalName).
    LocalMeasurementSdk();
    explicit LocalMeasurementSdk(std::string journalPath);

    const std::string& JournalPath() const { return journal.Path(); }

    void InitSdk(const std::string& appToken) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

private:
    SdkJournal journal;
};

} // namespace Engine
