/*
 * Records what a caller asks of the attribution SDK and plays reports back on demand. Each SDK
 * method stores its arguments and then adds a line to one shared call list, so a test can check
 * the order across methods. The Deliver methods pass their text to the listener that InitSdk
 * stored and add no line.
 */
#include "engine/sdk/RecordingAttributionSdk.h"

namespace Engine {

void RecordingAttributionSdk::SetIsDebug(bool value)
{
    isDebug = value;
    calls.push_back(value ? "SetIsDebug(true)" : "SetIsDebug(false)");
}

void RecordingAttributionSdk::InitSdk(const std::string& key, const std::string& id,
                                      IAttributionConversionListener* conversionListener, LifetimeToken owner)
{
    devKey = key;
    appId = id;
    listener = conversionListener;
    // The listener is a raw pointer that is not owned here; the token tells whether its owner
    // still lives, so both are replaced together.
    listenerLifetime = std::move(owner);
    calls.push_back("InitSdk");
}

void RecordingAttributionSdk::StartSdk()
{
    started = true;
    calls.push_back("StartSdk");
}

void RecordingAttributionSdk::SendEvent(const std::string& eventName, const EventValues& eventValues)
{
    events.push_back({eventName, eventValues});
    calls.push_back("SendEvent(" + eventName + ")");
}

std::vector<std::string> RecordingAttributionSdk::EventNames() const
{
    std::vector<std::string> names;
    names.reserve(events.size());
    for (const SentEvent& event : events) {
        names.push_back(event.name);
    }
    return names;
}

void RecordingAttributionSdk::DeliverConversionData(const std::string& conversionData)
{
    // Checked at each delivery, because the owner may end after InitSdk and the pointer must not
    // be followed then.
    if (HasListener()) {
        listener->OnConversionDataSuccess(conversionData);
    }
}

void RecordingAttributionSdk::DeliverConversionDataFail(const std::string& error)
{
    if (HasListener()) {
        listener->OnConversionDataFail(error);
    }
}

void RecordingAttributionSdk::DeliverAppOpenAttribution(const std::string& attributionData)
{
    if (HasListener()) {
        listener->OnAppOpenAttribution(attributionData);
    }
}

void RecordingAttributionSdk::DeliverAppOpenAttributionFailure(const std::string& error)
{
    if (HasListener()) {
        listener->OnAppOpenAttributionFailure(error);
    }
}

} // namespace Engine
