#pragma once

#include "engine/sdk/IAttributionSdk.h"
#include "engine/sdk/SdkJournal.h"

#include <string>

namespace Engine {

// The attribution SDK on the desktop: every call becomes one line of the journal (by default
// <data folder>/sdk/attribution.jsonl), and nothing leaves the machine:
//   {"utc": ..., "frame": ..., "call": "SetIsDebug", "isDebug": true}
//   {..., "call": "InitSdk", "hasDevKey": true, "hasAppId": true, "conversionListener": false}
//   {..., "call": "StartSdk"}
//   {..., "call": "SendEvent", "eventName": "af_level_achieved", "eventValues": {}}
// The keys themselves are never written. When started with a listener it reports an organic install,
// {"af_status":"Organic"}, at the next frame, as the phone SDK reports conversion data shortly after its start.
// Main thread only.
class LocalAttributionSdk : public IAttributionSdk {
public:
    static constexpr const char* JournalName = "attribution";
    static constexpr const char* OrganicConversionData = R"({"af_status":"Organic"})";

    // Writes to SdkJournal::PathFor(JournalName).
    LocalAttributionSdk();
    explicit LocalAttributionSdk(std::string journalPath);

    const std::string& JournalPath() const { return journal.Path(); }

    void SetIsDebug(bool isDebug) override;
    void InitSdk(const std::string& devKey, const std::string& appId, IAttributionConversionListener* listener,
                 LifetimeToken listenerLifetime) override;
    void StartSdk() override;
    void SendEvent(const std::string& eventName, const EventValues& eventValues) override;

private:
    SdkJournal journal;
    IAttributionConversionListener* listener = nullptr;
    LifetimeToken listenerLifetime;
    // Ends the reports still queued when the SDK goes.
    Lifetime lifetime;
};

} // namespace Engine
