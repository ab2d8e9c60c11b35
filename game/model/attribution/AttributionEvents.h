#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/sdk/IAttributionConversionListener.h"
#include "engine/sdk/IAttributionSdk.h"
#include "engine/sdk/SdkSettings.h"

#include <memory>
#include <string>

namespace Publishing {

// Sends the game's seven attribution events through the attribution SDK, each with an empty value map. One for
// the application, a component made from its template, whose fields are the SDK's switches: "isDebug" and
// "getConversionData". The SDK's developer key and application id are settings ("attribution" "devKey" and
// "appID" of Engine::SdkSettings), held here only to start the SDK and never logged.
//
// On the engine's start callback of the component it sets the SDK's debug mode, initialises the SDK with the key
// and the id (with this component as the receiver of the conversion reports when getConversionData is set) and
// starts it. The reports are only written to the console; the game does nothing with them. An event asked for
// before the injection is dropped with a warning. Main thread only.
class AttributionEvents : public Engine::Component, public Engine::IAttributionConversionListener {
public:
    using InjectInit = Engine::Inject<Engine::IAttributionSdk, Engine::SdkSettings>;

    static constexpr const char* InterAdsEligible = "af_inters_ad_eligible";
    static constexpr const char* InterApiCalled = "af_inters_api_called";
    static constexpr const char* InterDisplayed = "af_inters_displayed";
    static constexpr const char* RewardedAdEligible = "af_rewarded_ad_eligible";
    static constexpr const char* RewardedApiCalled = "af_rewarded_api_called";
    static constexpr const char* RewardedAdDisplayed = "af_rewarded_ad_displayed";
    static constexpr const char* LevelAchieved = "af_level_achieved";

    // The settings entry of the SDK's keys.
    static constexpr const char* SettingsSdkName = "attribution";

    // Template fields.
    bool isDebug = false;
    bool getConversionData = false;

    // Keeps the SDK and takes the key and the id from the settings (injected).
    void Init(std::shared_ptr<Engine::IAttributionSdk> attributionSdk, std::shared_ptr<Engine::SdkSettings> settings);

    void Start() override;

    void LogInterAdEligible();
    void LogInterApiCalled();
    void LogInterAdDisplayed();
    void LogRewardedAdEligible();
    void LogRewardedApiCalled();
    void LogRewardedAdDisplayed();
    void LogLevelAchieved();

    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const std::string& attributionData) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;

private:
    void Send(const char* eventName);

    std::shared_ptr<Engine::IAttributionSdk> sdk;
    std::string devKey;
    std::string appID;
};

} // namespace Publishing
