/*
 * Keeps one app-open advert ready and shows it when the application returns to the foreground.
 * Init stores the services and then completes isInject, which releases the coroutines begun by
 * OnEnable and Start. Start-up of the SDK leads to the first load, and a dismissed advert leads to
 * the next one. A foreground event waits a frame, checks availability and then shows. The paths
 * share the loaded advert, the showing flag and lastTimePauseGame, from which the capping time is
 * counted.
 */
#include "game/publishing/AppOpenAdLauncher.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/model/signals/AdsShowDoneSignal.h"
#include "game/publishing/RemoteConfigService.h"

namespace Publishing {

AppOpenAdLauncher::AppOpenAdLauncher() = default;

void AppOpenAdLauncher::Init(std::shared_ptr<RemoteConfigService> remoteConfig,
                             std::shared_ptr<Engine::SignalBus> signalBus,
                             std::shared_ptr<Engine::IAppOpenAdSdk> appOpenAdSdk,
                             std::shared_ptr<Engine::SdkSettings> settings)
{
    this->remoteConfig = std::move(remoteConfig);
    this->signalBus = std::move(signalBus);
    sdk = std::move(appOpenAdSdk);
    adsUnitID = settings->Get(SettingsSdkName, "appOpenAdUnitId");
    // Completed last, because the coroutines waiting on it read the fields assigned above.
    isInject.Set(true);
}

void AppOpenAdLauncher::Awake()
{
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void AppOpenAdLauncher::OnEnable()
{
    SubscribeWhenInjected().Forget();
}

Engine::Task<void> AppOpenAdLauncher::SubscribeWhenInjected()
{
    co_await Engine::BindLifetime(Token());
    co_await isInject;
    // The component may have been disabled during the wait. OnDisable would then already have run,
    // and a subscription made now would stay on a disabled component; the next OnEnable starts a
    // new wait.
    if (IsActiveAndEnabled()) {
        adsShowDone = signalBus->SubscribeScoped<Signals::Ads::AdsShowDoneSignal>([this] { SetLastTimeShowAds(); });
    }
}

void AppOpenAdLauncher::OnDisable()
{
    adsShowDone.Reset();
}

void AppOpenAdLauncher::Start()
{
    StartWhenInjected().Forget();
}

Engine::Task<void> AppOpenAdLauncher::StartWhenInjected()
{
    co_await Engine::BindLifetime(Token());
    co_await isInject;
    sdk->SetiOSAppPauseOnBackground(true);
    Engine::Handle<AppOpenAdLauncher> self(this);
    // A separate copy lets the worker-thread handler reach the SDK without reading a launcher
    // field; the weak handle is resolved only on the main thread.
    auto appOpenSdk = sdk;
    // The SDK reports its start-up from a worker thread: the load is handed to the main thread.
    sdk->Initialize([self, appOpenSdk] {
        appOpenSdk->ExecuteOnMainThread([self] {
            if (AppOpenAdLauncher* launcher = self.Get()) {
                launcher->RequestAndLoadAppOpenAd();
            }
        });
    });
    appStateConnection = sdk->AppStateChanged().Subscribe([this](Engine::AppState state) { OnAppStateChanged(state); });
}

void AppOpenAdLauncher::OnDestroy()
{
    // The state handler captures a bare `this`, so it has to be disconnected before the launcher
    // goes away.
    appStateConnection.Reset();
    adsShowDone.Reset();
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AppOpenAdLauncher::SetLastTimeShowAds()
{
    lastTimePauseGame = LocalClock::Now();
}

void AppOpenAdLauncher::RequestAndLoadAppOpenAd()
{
    // Null until Init has run, and this public method can be called before that.
    if (sdk == nullptr) {
        return;
    }
    Engine::Handle<AppOpenAdLauncher> self(this);
    sdk->LoadAppOpenAd(adsUnitID, Engine::ScreenOrientation::Portrait,
                       [self](std::shared_ptr<Engine::AppOpenAd> ad, std::optional<Engine::AdErrorInfo> error) {
                           if (AppOpenAdLauncher* launcher = self.Get()) {
                               launcher->OnAppOpenAdLoad(std::move(ad), std::move(error));
                           } else if (ad) {
                               // With the launcher gone nobody would take the advert over, so the
                               // handler destroys it itself.
                               ad->Destroy();
                           }
                       });
}

void AppOpenAdLauncher::OnAppOpenAdLoad(std::shared_ptr<Engine::AppOpenAd> ad, std::optional<Engine::AdErrorInfo> error)
{
    if (error || ad == nullptr) {
        Engine::Log::Message("Failed to load the ad. (reason: " + (error ? error->Message : std::string()) + ")");
        return;
    }
    appOpenAd = std::move(ad);
}

bool AppOpenAdLauncher::IsAppOpenAdAvailable() const
{
    // The comparison is strict: with a capping time of 30, exactly 30 seconds is too soon and 30.5
    // passes. A clock still at Never() counts as infinitely long ago and passes too.
    return !isShowingAppOpenAd->load() && appOpenAd != nullptr && remoteConfig != nullptr &&
           LocalClock::SecondsSince(lastTimePauseGame) > remoteConfig->OpenAdCappingTime();
}

void AppOpenAdLauncher::ShowOpenAdsAvailable()
{
    if (IsAppOpenAdAvailable()) {
        ShowOpenAds().Forget();
    }
}

Engine::Task<void> AppOpenAdLauncher::ShowOpenAds()
{
    co_await Engine::BindLifetime(Token());
    co_await isInject;
    // The remote switch is tested only here, while the capping time and the showing flag are
    // tested only in IsAppOpenAdAvailable, so a direct call skips those two.
    if (!remoteConfig->OpenAdOnOff() || appOpenAd == nullptr) {
        co_return;
    }
    Engine::Handle<AppOpenAdLauncher> self(this);
    auto showing = isShowingAppOpenAd;
    auto appOpenSdk = sdk;
    // Both reports come from a worker thread.
    appOpenAd->SetOnAdDidDismissFullScreenContent([self, appOpenSdk] {
        appOpenSdk->ExecuteOnMainThread([self] {
            if (AppOpenAdLauncher* launcher = self.Get()) {
                launcher->OnAdDismissed();
            }
        });
    });
    appOpenAd->SetOnAdFailedToPresentFullScreenContent([self, showing, appOpenSdk](Engine::AdErrorInfo) {
        showing->store(false);
        appOpenSdk->ExecuteOnMainThread([self] {
            if (AppOpenAdLauncher* launcher = self.Get()) {
                launcher->OnAdFailedToPresent();
            }
        });
    });
    // Set before Show, since a failure report may arrive from the worker thread at once; storing
    // true after it would leave the flag stuck and block later shows.
    isShowingAppOpenAd->store(true);
    lastTimePauseGame = LocalClock::Now();
    appOpenAd->Show();
}

void AppOpenAdLauncher::OnAdDismissed()
{
    // The clock is left alone here, so this advert's capping time counts from when it was shown,
    // not from when it was closed.
    isShowingAppOpenAd->store(false);
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    RequestAndLoadAppOpenAd();
}

void AppOpenAdLauncher::OnAdFailedToPresent()
{
    // The worker-side handler has already cleared the showing flag, so only the advert is left to
    // release.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AppOpenAdLauncher::OnAppStateChanged(Engine::AppState state)
{
    switch (state) {
    case Engine::AppState::Background:
        // With a capping time of 30, leaving at 12:00:00 and returning at 12:00:20 shows nothing;
        // returning at 12:00:45 can show an advert.
        lastTimePauseGame = LocalClock::Now();
        return;
    case Engine::AppState::Foreground:
        ShowAfterOneFrame().Forget();
        return;
    }
    throw Engine::ArgumentOutOfRangeException("state", "An application state the launcher does not know: " +
                                                           std::to_string(static_cast<int>(state)));
}

Engine::Task<void> AppOpenAdLauncher::ShowAfterOneFrame()
{
    co_await Engine::BindLifetime(Token());
    co_await Engine::NextFrame();
    // Availability is checked after the wait, so a clock restart during that frame still counts.
    ShowOpenAdsAvailable();
}

} // namespace Publishing
