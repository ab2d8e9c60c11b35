#pragma once

#include "engine/sdk/IAttributionSdk.h"

#include <string>
#include <vector>

namespace Engine {

// The attribution SDK for tests: it keeps every call in memory (including the keys it was given, so a test can
// check where they came from) and lets the test deliver the SDK's reports. Main thread only.
class RecordingAttributionSdk : public IAttributionSdk {
public:
    struct SentEvent {
        std::string name;
        EventValues values;

        bool operator==(const SentEvent&) const = default;
    };

    void SetIsDebug(bool isDebug) override;
    void InitSdk(const std::string& devKey, const std::string& appId, IAttributionConversionListener* listener,
                 LifetimeToken listenerLifetime) override;
    void StartSdk() override;
    void SendEvent(const std::string& eventName, const EventValues& eventValues) override;

    // Every call in order: "SetIsDebug(true)", "InitSdk", "StartSdk", "SendEvent(af_level_achieved)".
    const std::vector<std::string>& Calls() const { return calls; }
    const std::vector<SentEvent>& Events() const { return events; }
    std::vector<std::string> EventNames() const;
    void ClearEvents() { events.clear(); }

    bool IsDebug() const { return isDebug; }
    bool IsStarted() const { return started; }
    const std::string& DevKey() const { return devKey; }
    const std::string& AppId() const { return appId; }
    // A listener was given to InitSdk and its owner is still alive.
    bool HasListener() const { return listener != nullptr && listenerLifetime.IsAlive(); }

    // Hand a report to the listener, as the SDK does; nothing when there is none (or its owner ended).
    void DeliverConversionData(const std::string& conversionData);
    void DeliverConversionDataFail(const std::string& error);
    void DeliverAppOpenAttribution(const std::string& attributionData);
    void DeliverAppOpenAttributionFailure(const std::string& error);

private:
    std::vector<std::string> calls;
    std::vector<SentEvent> events;
    bool isDebug = false;
    bool started = false;
    std::string devKey;
    std::string appId;
    IAttributionConversionListener* listener = nullptr;
    LifetimeToken listenerLifetime;
};

} // namespace Engine
