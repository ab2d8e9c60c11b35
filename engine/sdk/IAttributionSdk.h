#pragma once

#include "engine/core/Lifetime.h"
#include "engine/sdk/IAttributionConversionListener.h"

#include <map>
#include <string>

namespace Engine {

// The attribution SDK as the game drives it: debug mode, initialisation with the developer key and the
// application id, start, and named events with a text-to-text value map. LocalAttributionSdk stands in for it
// on the desktop; RecordingAttributionSdk is the scriptable form for tests. Main thread only.
class IAttributionSdk {
public:
    using EventValues = std::map<std::string, std::string>;

    virtual ~IAttributionSdk() = default;

    virtual void SetIsDebug(bool isDebug) = 0;
    // `listener` (may be null) receives the conversion and attribution reports on the main thread until
    // `listenerLifetime` ends; the SDK never keeps it past that.
    virtual void InitSdk(const std::string& devKey, const std::string& appId, IAttributionConversionListener* listener,
                         LifetimeToken listenerLifetime) = 0;
    virtual void StartSdk() = 0;
    virtual void SendEvent(const std::string& eventName, const EventValues& eventValues) = 0;
};

} // namespace Engine
