#pragma once

#include "engine/sdk/IMeasurementSdk.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The measurement SDK for tests: it keeps the token it was given and every revenue, in order. Main thread only.
class RecordingMeasurementSdk : public IMeasurementSdk {
public:
    void InitSdk(const std::string& appToken) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

    // The token of the last InitSdk; nullopt before the first.
    const std::optional<std::string>& AppToken() const { return appToken; }
    const std::vector<AdRevenue>& Revenues() const { return revenues; }
    void Clear() { revenues.clear(); }

private:
    std::optional<std::string> appToken;
    std::vector<AdRevenue> revenues;
};

} // namespace Engine
