/*
 * Forwards ad and level events to the attribution SDK and logs what the SDK reports back. Init
 * supplies the SDK and its keys, and Start passes them on. Each Log method hands one event name to
 * Send, the single place that checks for the SDK before sending.
 */
#include "game/model/attribution/AttributionEvents.h"

#include "engine/core/Log.h"

namespace Publishing {

void AttributionEvents::Init(std::shared_ptr<Engine::IAttributionSdk> attributionSdk,
                             std::shared_ptr<Engine::SdkSettings> settings)
{
    sdk = std::move(attributionSdk);
    // Null settings are tolerated: the SDK pointer is already kept, so Start and Send still work
    // with it.
    if (settings) {
        devKey = settings->Get(SettingsSdkName, "devKey");
        appID = settings->Get(SettingsSdkName, "appID");
    }
}

void AttributionEvents::Start()
{
    if (!sdk) {
        Engine::Log::Warning("AttributionEvents: started without its attribution SDK; no event will be sent");
        return;
    }
    // The order matters: debug mode is set before initialisation runs, and StartSdk comes last,
    // once the key, id and listener have been handed over.
    sdk->SetIsDebug(isDebug);
    // With getConversionData off the listener is null, so this component is not offered as
    // receiver for the four callbacks below.
    sdk->InitSdk(devKey, appID, getConversionData ? this : nullptr, Token());
    sdk->StartSdk();
}

void AttributionEvents::Send(const char* eventName)
{
    if (!sdk) {
        // The std::string wrapper is required, since two C strings cannot be joined with +.
        Engine::Log::Warning(std::string("AttributionEvents: no attribution SDK; the event ") + eventName +
                             " is dropped");
        return;
    }
    sdk->SendEvent(eventName, {});
}

void AttributionEvents::LogInterAdEligible()
{
    Send(InterAdsEligible);
}

void AttributionEvents::LogInterApiCalled()
{
    Send(InterApiCalled);
}

void AttributionEvents::LogInterAdDisplayed()
{
    Send(InterDisplayed);
}

void AttributionEvents::LogRewardedAdEligible()
{
    Send(RewardedAdEligible);
}

void AttributionEvents::LogRewardedApiCalled()
{
    Send(RewardedApiCalled);
}

void AttributionEvents::LogRewardedAdDisplayed()
{
    Send(RewardedAdDisplayed);
}

void AttributionEvents::LogLevelAchieved()
{
    Send(LevelAchieved);
}

// The payload is logged as received, without being parsed.
void AttributionEvents::OnConversionDataSuccess(const std::string& conversionData)
{
    Engine::Log::Message("[Attribution] onConversionDataSuccess: " + conversionData);
}

void AttributionEvents::OnConversionDataFail(const std::string& error)
{
    Engine::Log::Message("[Attribution] onConversionDataFail: " + error);
}

void AttributionEvents::OnAppOpenAttribution(const std::string& attributionData)
{
    Engine::Log::Message("[Attribution] onAppOpenAttribution: " + attributionData);
}

void AttributionEvents::OnAppOpenAttributionFailure(const std::string& error)
{
    Engine::Log::Message("[Attribution] onAppOpenAttributionFailure: " + error);
}

} // namespace Publishing
