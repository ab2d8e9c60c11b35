#pragma once

#include "engine/sdk/AdRevenue.h"

#include <string>

namespace Engine {

// The measurement SDK as the game drives it: initialisation with the application token, and advert revenues.
// LocalMeasurementSdk stands in for it on the desktop; RecordingMeasurementSdk is the form for tests. Main
// thread only.
class IMeasurementSdk {
public:
    virtual ~IMeasurementSdk() = default;

    virtual void InitSdk(const std::string& appToken) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

} // namespace Engine
