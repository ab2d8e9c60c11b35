/*
 * Keeps the latest token and appends each revenue; another InitSdk replaces the token.
 */
#include "engine/sdk/RecordingMeasurementSdk.h"

namespace Engine {

void RecordingMeasurementSdk::InitSdk(const std::string& token)
{
    appToken = token;
}

void RecordingMeasurementSdk::TrackAdRevenue(const AdRevenue& revenue)
{
    revenues.push_back(revenue);
}

} // namespace Engine
