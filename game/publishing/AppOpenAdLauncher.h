#pragma once

#include "engine/async/CompletionFlag.h"
#include "engine/async/Task.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/sdk/AppOpenAd.h"
#include "engine/sdk/IAppOpenAdSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "game/publishing/LocalClock.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace Publishing {

class RemoteConfigService;

// The second app-open path, on the second advert SDK (its unit is the setting "appOpenAds" "appOpenAdUnitId"): keeps
// one app-open advert loaded and shows it when the application comes back from the background after more than the
// remote "open_ad_capping_time" seconds (and the remote switch "open_ad_on_off" is on). Its clock marks going to the
// background, the last app-open advert it showed and the close of any interstitial or rewarded advert
// (AdsShowDoneSignal). A failed load is logged and not retried; a failed show loses the advert for the rest of the run.
//
// Kept across scene loads. The SDK reports its start-up and the advert's end from worker threads; the
// launcher hands them to the main thread and touches nothing else there (the showing flag is shared with the
// handlers, so the failed-to-present report can clear it at once). Handed-over work finds the launcher through
// a weak handle, so nothing runs on a destroyed launcher.
class AppOpenAdLauncher : public Engine::Component {
public:
    using InjectInit =
        Engine::Inject<RemoteConfigService, Engine::SignalBus, Engine::IAppOpenAdSdk, Engine::SdkSettings>;

    // The settings entry of the unit.
    static constexpr const char* SettingsSdkName = "appOpenAds";

    AppOpenAdLauncher();
    AppOpenAdLauncher(const AppOpenAdLauncher&) = delete;

    // Keeps its services and the SDK, and takes the unit from the settings (injected).
    void Init(std::shared_ptr<RemoteConfigService> remoteConfig, std::shared_ptr<Engine::SignalBus> signalBus,
              std::shared_ptr<Engine::IAppOpenAdSdk> appOpenAdSdk, std::shared_ptr<Engine::SdkSettings> settings);

    void Awake() override;
    void OnEnable() override;
    // Starts the SDK, once injected.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The clock restarts now.
    void SetLastTimeShowAds();
    void RequestAndLoadAppOpenAd();
    // Not showing, an advert loaded, and more than the capping time since the clock.
    bool IsAppOpenAdAvailable() const;
    void ShowOpenAdsAvailable();
    // Waits for injection; with the remote switch on shows the loaded advert.
    Engine::Task<void> ShowOpenAds();
    // Background (0) restarts the clock; foreground (1) looks for an advert to show one frame later; any other
    // value raises ArgumentOutOfRangeException for "state".
    void OnAppStateChanged(Engine::AppState state);

    const std::string& AdsUnitID() const { return adsUnitID; }
    bool IsShowingAppOpenAd() const { return isShowingAppOpenAd->load(); }
    bool HasAppOpenAd() const { return appOpenAd != nullptr; }
    LocalClock::LocalTime LastTimePauseGame() const { return lastTimePauseGame; }

private:
    Engine::Task<void> SubscribeWhenInjected();
    Engine::Task<void> StartWhenInjected();
    Engine::Task<void> ShowAfterOneFrame();
    void OnAppOpenAdLoad(std::shared_ptr<Engine::AppOpenAd> ad, std::optional<Engine::AdErrorInfo> error);
    void OnAdDismissed();
    void OnAdFailedToPresent();

    std::string adsUnitID;
    std::shared_ptr<RemoteConfigService> remoteConfig;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Engine::IAppOpenAdSdk> sdk;
    Engine::CompletionFlag isInject;
    std::shared_ptr<Engine::AppOpenAd> appOpenAd;
    std::shared_ptr<std::atomic<bool>> isShowingAppOpenAd = std::make_shared<std::atomic<bool>>(false);
    LocalClock::LocalTime lastTimePauseGame = LocalClock::Never();
    Engine::ScopedSignalSubscription adsShowDone;
    Engine::CallbackList<Engine::AppState>::Connection appStateConnection;
};

} // namespace Publishing
