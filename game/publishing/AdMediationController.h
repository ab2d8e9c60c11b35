#pragma once

#include "engine/async/CompletionFlag.h"
#include "engine/async/Task.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/sdk/IAdMediationSdk.h"
#include "engine/sdk/IAnalyticsSdk.h"
#include "engine/sdk/IMeasurementSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/PreferenceStore.h"
#include "game/publishing/LocalClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Publishing {
class AnalyticsManager;
class AttributionEvents;
class RemoteConfigService;
} // namespace Publishing

// The driver of the advert mediation SDK, a component of the publishing root's template. It initialises the
// SDK, creates the banner, keeps one interstitial, one rewarded and one app-open advert loaded (a failed load
// is tried again after 2, 4, 8, 16, 32, then 64 seconds; a close or a display failure loads again at once),
// shows them on request, shows an app-open advert when the application comes back from the background, logs
// the advert analytics and attribution events, and reports every advert revenue to the analytics SDK
// ("ad_impression") and to the measurement SDK.
//
// Its settings come from Engine::SdkSettings "mediation": "sdkKey" (a secret, never logged), the four units
// and "minimumInterstitialSpacing" (seconds between interstitials, kept through the preference key
// "timefullscene"; -1 turns the test off).
//
// The publishing root injects it (QuenbyStudio_Lib::Init). The SDK starts with the injection, and the formats
// are set up once both the SDK has initialised and the injection has run, so no SDK callback reaches a service
// that is not there yet. A failed show ends for the game as a closed advert does (AdsShowDoneSignal and
// SetLastTimeShowInterSignal), so a level clock paused for it goes on. A reward is paid once per rewarded
// advert, whether the SDK reports it before or after the advert is hidden. The retries are delayed calls of
// the component's own methods, which end with it. Main thread only.
class AdMediationController : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus, Publishing::AnalyticsManager, Publishing::AttributionEvents,
                                      Publishing::RemoteConfigService, Engine::PreferenceStore, Engine::IAdMediationSdk,
                                      Engine::IAnalyticsSdk, Engine::IMeasurementSdk, Engine::SdkSettings>;

    static constexpr const char* SettingsSdkName = "mediation";
    static constexpr const char* UserId = "USER_ID";
    static constexpr const char* TimeFullSceneKey = "timefullscene";
    // The mediation service's name in "ad_impression", and its identifier for the measurement SDK.
    static constexpr const char* AdPlatform = "StandInMediation";
    static constexpr const char* MeasurementSource = "stand_in_mediation";
    static constexpr int MaxRetryExponent = 6;

    AdMediationController() = default;
    AdMediationController(const AdMediationController&) = delete;

    void Init(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Publishing::AnalyticsManager> analytics,
              std::shared_ptr<Publishing::AttributionEvents> attribution,
              std::shared_ptr<Publishing::RemoteConfigService> remoteConfigService,
              std::shared_ptr<Engine::PreferenceStore> preferenceStore,
              std::shared_ptr<Engine::IAdMediationSdk> mediationSdk,
              std::shared_ptr<Engine::IAnalyticsSdk> analyticsSdk,
              std::shared_ptr<Engine::IMeasurementSdk> measurementSdk, std::shared_ptr<Engine::SdkSettings> settings);

    void OnEnable() override;
    void OnDestroy() override;

    bool IsInterReady() const;
    bool IsRewardedAdReady() const;
    // With the spacing passed and an interstitial ready: stores now under "timefullscene", logs the show and
    // shows it. Nothing otherwise.
    void ShowInterstital();
    // The minimum spacing since the last interstitial, in whole seconds, has passed (always, with -1).
    bool CheckTimeShowFullScene() const;
    // With a rewarded advert ready: keeps the actions, logs the show and shows it; the reward runs `onSuccess`.
    // Otherwise loads one and runs `onFaild` when given.
    void ShowRewardVideo(std::function<void()> onSuccess, std::function<void()> onFaild);
    void ShowBanner();
    void HideBanner();
    // Waits for the injection; with the remote switch on shows the app-open advert (and restarts this path's
    // clock), or loads one when none is ready.
    Engine::Task<void> ShowAppOpenAds();
    // Not showing, and more than the remote capping time since this path's clock.
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAdsAfterComeBackFromBackGround();
    void SetLastTimeShowAds();
    void LoadAppOpen();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowDebugger();
    void OnAdRevenuePaidEvent(const std::string& unit, const Engine::AdInfo& info);

    // The delayed call of one of the load methods by name ("LoadAppOpen", "LoadInterstitial",
    // "LoadRewardedAd") after `seconds` of game time; it ends with the component.
    void Invoke(std::string_view methodName, double seconds);

    // State, for the advert manager and tests.
    bool IsShowingAppOpenAd() const { return isShowingAppOpenAd; }
    // An interstitial or rewarded advert has been asked to show and has not closed or failed yet.
    bool IsShowingFullScreenAd() const { return isShowingFullScreenAd; }
    Publishing::LocalClock::LocalTime LastTimePauseGame() const { return lastTimePauseGame; }
    int RetryAttempt() const { return retryAttempt; }
    int RetryAttemptReward() const { return retryAttemptReward; }
    int RetryAttemptAppOpen() const { return retryAttemptAppOpen; }
    const std::optional<Engine::AdInfo>& LastRewardedAdInfo() const { return adInfo; }
    float TimeShowInterstital() const { return timeShowInterstital; }
    // 2^min(6, failures): the seconds before a load is tried again after that many failures in a row.
    static double RetryDelay(int failures);

private:
    Engine::Task<void> SetUpWhenReady();
    Engine::Task<void> StartClockWhenInjected();
    Engine::Task<void> InvokeLater(void (AdMediationController::*method)(), double seconds);
    void SetUpAppOpen();
    void SetUpBanner();
    void SetUpInterstitial();
    void SetUpRewarded();
    void RewardEarned();
    void FireShowDone();
    std::string RewardPlacement() const;

    std::string YOUR_SDK_KEY_HERE;
    std::string bannerAdUnitId;
    std::string interstitalAdUnitId;
    std::string rewardAdUnitId;
    std::string appOpenAdUnitId;
    float timeShowInterstital = -1;
    std::optional<Engine::AdInfo> adInfo;
    bool isShowingAppOpenAd = false;
    bool isShowingFullScreenAd = false;
    Publishing::LocalClock::LocalTime lastTimePauseGame = Publishing::LocalClock::Never();

    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Publishing::AnalyticsManager> analyticsManager;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;
    std::shared_ptr<Publishing::RemoteConfigService> remoteConfig;
    std::shared_ptr<Engine::PreferenceStore> preferences;
    std::shared_ptr<Engine::IAdMediationSdk> sdk;
    std::shared_ptr<Engine::IAnalyticsSdk> analyticsSdk;
    std::shared_ptr<Engine::IMeasurementSdk> measurementSdk;
    Engine::CompletionFlag isInject;
    Engine::CompletionFlag isSdkInitialized;

    int retryAttemptAppOpen = 0;
    int retryAttempt = 0;
    int retryAttemptReward = 0;
    std::function<void()> onSuccess;
    std::function<void()> onFaild;
    // The success action of a rewarded advert hidden before its reward came: paid if the reward still comes.
    std::function<void()> rewardAfterHidden;

    Engine::Application::Registration pauseRegistration;
    Engine::CallbackList<>::Connection initializedConnection;
    std::vector<std::shared_ptr<void>> sdkConnections;
};

// The publishing root injects the controller itself, once the root is held by its container (the controller's
// services need the root); the container's injection of the template's other components leaves it alone.
template <> struct Engine::ComponentInjector<AdMediationController> {
    static void Inject(Component&, DiContainer&) {}
};
