/*
 * Runs the app-open, banner, interstitial and rewarded adverts of a mediation SDK. Init stores the
 * services and starts the SDK; the formats are set up only once the SDK is ready. The three
 * full-screen formats each go round a loop: load, show, and load again when the advert closes or
 * fails to display, with a failed load tried again after a growing delay. Interstitial and
 * rewarded adverts announce their end by signals, and revenue from all four formats goes through
 * one handler to analytics and measurement.
 */
#include "game/publishing/AdMediationController.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/signals/AdsShowDoneSignal.h"
#include "game/model/signals/SetLastTimeShowInterSignal.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/RemoteConfigService.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using Engine::AdErrorInfo;
using Engine::AdFormat;
using Engine::AdInfo;

// A connection of any of the SDK's events, kept until the component goes.
template <class C> std::shared_ptr<void> Keep(C connection)
{
    // A shared_ptr<void> remembers how to destroy the real type, so connections of different event
    // types can share one list and still end properly when it is cleared.
    return std::make_shared<C>(std::move(connection));
}

// The minimum interstitial spacing of the settings: seconds (0 or more) or -1; anything else turns the test off
// with a warning.
float ReadSpacing(const std::string& text)
{
    // A missing setting turns the test off quietly; only a malformed one is worth a warning.
    if (text.empty()) {
        return -1;
    }
    float value = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text such as "30s", and the finite test is needed because
    // from_chars also accepts "inf" and "nan". "30" gives 30, "-1" gives -1 and "-5" is refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        (value < 0 && value != -1)) {
        Engine::Log::Warning("[Ads] \"mediation\" \"minimumInterstitialSpacing\" is not seconds or -1; the "
                             "interstitial spacing test is off");
        return -1;
    }
    return value;
}

} // namespace

// Must run before adverts can be used: the public calls that test for a null SDK do nothing or
// answer false until then. The settings are read during this call and not kept, so later changes
// to them have no effect here.
void AdMediationController::Init(std::shared_ptr<Engine::SignalBus> bus,
                                 std::shared_ptr<Publishing::AnalyticsManager> analytics,
                                 std::shared_ptr<Publishing::AttributionEvents> attribution,
                                 std::shared_ptr<Publishing::RemoteConfigService> remoteConfigService,
                                 std::shared_ptr<Engine::PreferenceStore> preferenceStore,
                                 std::shared_ptr<Engine::IAdMediationSdk> mediationSdk,
                                 std::shared_ptr<Engine::IAnalyticsSdk> eventsSdk,
                                 std::shared_ptr<Engine::IMeasurementSdk> measurement,
                                 std::shared_ptr<Engine::SdkSettings> settings)
{
    signalBus = std::move(bus);
    analyticsManager = std::move(analytics);
    attributionEvents = std::move(attribution);
    remoteConfig = std::move(remoteConfigService);
    preferences = std::move(preferenceStore);
    sdk = std::move(mediationSdk);
    analyticsSdk = std::move(eventsSdk);
    measurementSdk = std::move(measurement);
    YOUR_SDK_KEY_HERE = settings->Get(SettingsSdkName, "sdkKey");
    bannerAdUnitId = settings->Get(SettingsSdkName, "bannerAdUnitId");
    interstitalAdUnitId = settings->Get(SettingsSdkName, "interstitialAdUnitId");
    rewardAdUnitId = settings->Get(SettingsSdkName, "rewardedAdUnitId");
    appOpenAdUnitId = settings->Get(SettingsSdkName, "appOpenAdUnitId");
    timeShowInterstital = ReadSpacing(settings->Get(SettingsSdkName, "minimumInterstitialSpacing"));

    // Coming back from the background may show an app-open advert.
    pauseRegistration = Engine::Application::AddPauseCallback([this](bool paused) {
        if (!paused) {
            ShowAppOpenAdsAfterComeBackFromBackGround();
        }
    });

    // The SDK's start-up.
    initializedConnection = sdk->OnSdkInitialized().Subscribe([this] { isSdkInitialized.Set(true); });
    sdk->SetSdkKey(YOUR_SDK_KEY_HERE);
    sdk->SetUserId(UserId);
    sdk->InitializeSdk();
    // Covers an SDK that is already up at this point, whose event may not come again; otherwise
    // the set-up could wait for ever.
    if (sdk->IsInitialized()) {
        isSdkInitialized.Set(true);
    }
    // The spacing of interstitials counts from start-up too: with a spacing of 30, the first one
    // is held back for 30 seconds. It also replaces the time left by an earlier run.
    preferences->SetString(TimeFullSceneKey, Publishing::LocalClock::Format(Publishing::LocalClock::Now()));
    // Raised after the services are stored, because the coroutines waiting on it go on to use
    // them.
    isInject.Set(true);
    SetUpWhenReady().Forget();
}

void AdMediationController::OnEnable()
{
    StartClockWhenInjected().Forget();
}

// Enabling may come before the injection, so the app-open clock starts at whichever is later.
// Coming back from the background before the capping time has passed then shows no advert.
Engine::Task<void> AdMediationController::StartClockWhenInjected()
{
    co_await Engine::BindLifetime(Token());
    co_await isInject;
    lastTimePauseGame = Publishing::LocalClock::Now();
}

// The callbacks hold a bare pointer to this component, so each connection has to be dropped before
// the object goes.
void AdMediationController::OnDestroy()
{
    pauseRegistration.Reset();
    initializedConnection.Reset();
    sdkConnections.clear();
}

Engine::Task<void> AdMediationController::SetUpWhenReady()
{
    // Bound before the first wait, as the steps after it use this object and must not run once it
    // is destroyed.
    co_await Engine::BindLifetime(Token());
    co_await isSdkInitialized;
    SetUpAppOpen();
    SetUpBanner();
    SetUpInterstitial();
    SetUpRewarded();
}

void AdMediationController::SetUpAppOpen()
{
    Engine::AdEvents& e = sdk->Events(AdFormat::AppOpen);
    sdkConnections.push_back(Keep(e.Loaded.Subscribe([this](std::string, AdInfo) {
        Engine::Log::Message("OnAppOpenLoadedEvent");
        // A successful load ends the run of failures, so the next failure starts again from the
        // shortest delay.
        retryAttemptAppOpen = 0;
    })));
    sdkConnections.push_back(Keep(e.LoadFailed.Subscribe([this](std::string, AdErrorInfo) {
        retryAttemptAppOpen++;
        Engine::Log::Message("OnAppOpenLoadFailedEvent");
        Invoke("LoadAppOpen", RetryDelay(retryAttemptAppOpen));
    })));
    sdkConnections.push_back(Keep(e.Hidden.Subscribe([this](std::string, AdInfo) {
        isShowingAppOpenAd = false;
        Engine::Log::Message("OnAppOpenDismissedEvent");
        Engine::Log::Message("OnAppOpenHiddenEvent");
        LoadAppOpen();
    })));
    sdkConnections.push_back(Keep(e.DisplayFailed.Subscribe([this](std::string, AdErrorInfo, AdInfo) {
        // The flag must fall here as well as on closing: left up, it would block app-open adverts
        // on later returns from the background.
        isShowingAppOpenAd = false;
        LoadAppOpen();
    })));
    sdkConnections.push_back(
        Keep(e.RevenuePaid.Subscribe([this](std::string unit, AdInfo info) { OnAdRevenuePaidEvent(unit, info); })));
    // The first load comes after the subscriptions so that its result is heard; the interstitial
    // and rewarded set-ups keep the same order.
    LoadAppOpen();
}

void AdMediationController::SetUpBanner()
{
    // Only revenue is followed for the banner. It has no load or retry step here, unlike the other
    // formats.
    sdkConnections.push_back(
        Keep(sdk->Events(AdFormat::Banner).RevenuePaid.Subscribe([this](std::string unit, AdInfo info) {
            OnAdRevenuePaidEvent(unit, info);
        })));
    sdk->CreateBanner(bannerAdUnitId, Engine::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(bannerAdUnitId, Engine::Color(0, 0, 0, 1));
}

void AdMediationController::SetUpInterstitial()
{
    Engine::AdEvents& e = sdk->Events(AdFormat::Interstitial);
    sdkConnections.push_back(Keep(e.Loaded.Subscribe([this](std::string, AdInfo) {
        analyticsManager->LogInterLoad();
        retryAttempt = 0;
    })));
    sdkConnections.push_back(Keep(e.LoadFailed.Subscribe([this](std::string, AdErrorInfo error) {
        retryAttempt++;
        analyticsManager->LogInterFail(error.Message);
        Invoke("LoadInterstitial", RetryDelay(retryAttempt));
    })));
    sdkConnections.push_back(
        Keep(e.Displayed.Subscribe([this](std::string, AdInfo) { attributionEvents->LogInterAdDisplayed(); })));
    sdkConnections.push_back(Keep(e.DisplayFailed.Subscribe([this](std::string, AdErrorInfo error, AdInfo) {
        analyticsManager->LogInterFail(error.Message);
        // A failed display ends like a close, so game code waiting for the advert to finish is
        // released either way.
        FireShowDone();
        LoadInterstitial();
    })));
    sdkConnections.push_back(
        Keep(e.Clicked.Subscribe([this](std::string, AdInfo) { analyticsManager->LogInterClick(); })));
    sdkConnections.push_back(Keep(e.Hidden.Subscribe([this](std::string, AdInfo) {
        FireShowDone();
        LoadInterstitial();
    })));
    sdkConnections.push_back(
        Keep(e.RevenuePaid.Subscribe([this](std::string unit, AdInfo info) { OnAdRevenuePaidEvent(unit, info); })));
    LoadInterstitial();
}

void AdMediationController::SetUpRewarded()
{
    Engine::AdEvents& e = sdk->Events(AdFormat::Rewarded);
    sdkConnections.push_back(Keep(e.Loaded.Subscribe([this](std::string, AdInfo info) {
        // Kept because the load-failure event and the show call bring no advert details, yet their
        // analytics need a placement.
        adInfo = info;
        retryAttemptReward = 0;
    })));
    sdkConnections.push_back(Keep(e.LoadFailed.Subscribe([this](std::string, AdErrorInfo error) {
        retryAttemptReward++;
        analyticsManager->LogRewardFail(error.Message, RewardPlacement());
        Invoke("LoadRewardedAd", RetryDelay(retryAttemptReward));
    })));
    sdkConnections.push_back(
        Keep(e.Displayed.Subscribe([this](std::string, AdInfo) { attributionEvents->LogRewardedAdDisplayed(); })));
    sdkConnections.push_back(Keep(e.DisplayFailed.Subscribe([this](std::string, AdErrorInfo error, AdInfo info) {
        analyticsManager->LogRewardFail(error.Message, info.Placement);
        // The actions are not run: no reward was earned.
        onSuccess = nullptr;
        onFaild = nullptr;
        FireShowDone();
        LoadRewardedAd();
    })));
    sdkConnections.push_back(Keep(
        e.Clicked.Subscribe([this](std::string, AdInfo info) { analyticsManager->LogRewardClick(info.Placement); })));
    sdkConnections.push_back(Keep(e.ReceivedReward.Subscribe([this](std::string, Engine::AdReward, AdInfo info) {
        analyticsManager->LogRewardComplete(info.Placement);
        RewardEarned();
    })));
    sdkConnections.push_back(Keep(e.Hidden.Subscribe([this](std::string, AdInfo) {
        // A reward that the network reports after the close is still paid, once.
        rewardAfterHidden = std::move(onSuccess);
        // A moved-from std::function has an unspecified state, so it is emptied by hand. If the
        // reward was already paid, an empty action was moved and nothing is left to pay.
        onSuccess = nullptr;
        onFaild = nullptr;
        FireShowDone();
        LoadRewardedAd();
    })));
    sdkConnections.push_back(
        Keep(e.RevenuePaid.Subscribe([this](std::string unit, AdInfo info) { OnAdRevenuePaidEvent(unit, info); })));
    LoadRewardedAd();
}

// Pays once whether the reward arrives before or after the close. Before it, the action is still
// in onSuccess; after it, the close has moved it to rewardAfterHidden. Both are emptied before the
// action runs, so a second report finds nothing, and an action that opens another rewarded advert
// does not have its new callbacks wiped.
void AdMediationController::RewardEarned()
{
    std::function<void()> pay = onSuccess ? std::move(onSuccess) : std::move(rewardAfterHidden);
    onSuccess = nullptr;
    rewardAfterHidden = nullptr;
    if (pay) {
        pay();
    }
}

void AdMediationController::FireShowDone()
{
    // Lowered before the signals go out, so their handlers already see that no full-screen advert
    // is showing.
    isShowingFullScreenAd = false;
    signalBus->Fire<Signals::Ads::AdsShowDoneSignal>();
    signalBus->Fire<Signals::SetLastTimeShowInterSignal>();
}

std::string AdMediationController::RewardPlacement() const
{
    // Empty until the first rewarded advert has loaded.
    return adInfo ? adInfo->Placement : std::string();
}

double AdMediationController::RetryDelay(int failures)
{
    // The wait doubles with each failure in a row: three failures give 2^3 = 8 seconds while the
    // cap is not reached. The cap stops a long time offline from stretching the wait without end.
    return std::pow(2.0, std::min(MaxRetryExponent, failures));
}

// Calls a method by name after a delay. A method has to be listed in the table to be found; an
// unknown name is logged and nothing is scheduled, so a renamed loader needs its entry and its
// callers changed together.
void AdMediationController::Invoke(std::string_view methodName, double seconds)
{
    static constexpr std::pair<std::string_view, void (AdMediationController::*)()> methods[] = {
        {"LoadAppOpen", &AdMediationController::LoadAppOpen},
        {"LoadInterstitial", &AdMediationController::LoadInterstitial},
        {"LoadRewardedAd", &AdMediationController::LoadRewardedAd},
    };
    for (const auto& [name, method] : methods) {
        if (name == methodName) {
            InvokeLater(method, seconds).Forget();
            return;
        }
    }
    Engine::Log::Error("[Ads] AdMediationController has no method \"" + std::string(methodName) + "\" to call");
}

Engine::Task<void> AdMediationController::InvokeLater(void (AdMediationController::*method)(), double seconds)
{
    // The method is called on this object after the delay, so the wait is tied to the component's
    // life first.
    co_await Engine::BindLifetime(Token());
    co_await Engine::Delay(seconds);
    (this->*method)();
}

bool AdMediationController::IsInterReady() const
{
    // False before the injection, when there is no SDK to ask.
    return sdk && sdk->IsReady(AdFormat::Interstitial, interstitalAdUnitId);
}

bool AdMediationController::IsRewardedAdReady() const
{
    return sdk && sdk->IsReady(AdFormat::Rewarded, rewardAdUnitId);
}

bool AdMediationController::CheckTimeShowFullScene() const
{
    // The exact comparison works because -1 is stored as such and a float holds it without
    // rounding.
    if (timeShowInterstital == -1) {
        return true;
    }
    std::string stored = preferences ? preferences->GetString(TimeFullSceneKey) : std::string();
    auto last = Publishing::LocalClock::Parse(stored);
    if (!last) {
        // Written at start-up, so only a damaged value gets here: it does not stop adverts for good.
        Engine::Log::Warning("[Ads] The stored time of the last interstitial cannot be read; the spacing test "
                             "passes");
        return true;
    }
    // Whole seconds only: with a spacing of 30, 29.9 seconds count as 29 and fail, while 30.0
    // pass.
    double seconds = std::trunc(Publishing::LocalClock::SecondsSince(*last));
    return timeShowInterstital <= seconds;
}

void AdMediationController::ShowInterstital()
{
    // If either test fails, nothing is shown and no signal is fired, so a caller must not count on
    // a show-done signal after each call.
    if (CheckTimeShowFullScene() && IsInterReady()) {
        // Stamped only when an advert is really asked for, so an attempt without a loaded one does
        // not restart the spacing. The spacing runs from the opening of the advert, not its close.
        preferences->SetString(TimeFullSceneKey, Publishing::LocalClock::Format(Publishing::LocalClock::Now()));
        analyticsManager->LogInterShow();
        isShowingFullScreenAd = true;
        sdk->Show(AdFormat::Interstitial, interstitalAdUnitId);
    }
}

void AdMediationController::ShowRewardVideo(std::function<void()> success, std::function<void()> failed)
{
    if (IsRewardedAdReady()) {
        // A reward still owed from an earlier advert lapses once a new one is shown, so it cannot
        // be paid on top of the new one.
        rewardAfterHidden = nullptr;
        onSuccess = std::move(success);
        onFaild = std::move(failed);
        analyticsManager->LogRewardShow(RewardPlacement());
        isShowingFullScreenAd = true;
        sdk->Show(AdFormat::Rewarded, rewardAdUnitId);
        return;
    }
    // With nothing ready, a load is started for a later attempt and the failure action runs at
    // once, inside this call. The success action is dropped unused.
    LoadRewardedAd();
    if (failed) {
        failed();
    }
}

void AdMediationController::ShowBanner()
{
    if (sdk) {
        sdk->ShowBanner(bannerAdUnitId);
    }
}

void AdMediationController::HideBanner()
{
    if (sdk) {
        sdk->HideBanner(bannerAdUnitId);
    }
}

Engine::Task<void> AdMediationController::ShowAppOpenAds()
{
    co_await Engine::BindLifetime(Token());
    // The remote settings and the SDK are used without null tests below, so this has to wait until
    // both are stored.
    co_await isInject;
    if (!remoteConfig->OpenAdOnOff()) {
        co_return;
    }
    if (sdk->IsReady(AdFormat::AppOpen, appOpenAdUnitId)) {
        isShowingAppOpenAd = true;
        sdk->Show(AdFormat::AppOpen, appOpenAdUnitId);
        // Restarts the capping time at the show, so a quick return from the background does not
        // bring another advert straight away.
        lastTimePauseGame = Publishing::LocalClock::Now();
    } else {
        LoadAppOpen();
    }
}

// Despite its name, lastTimePauseGame holds the last enabling, app-open show or SetLastTimeShowAds
// call, not the moment of a pause. The comparison is strict: with a capping time of 30, exactly 30
// seconds is still too soon. Whether an advert is loaded is tested later, by ShowAppOpenAds.
bool AdMediationController::IsAppOpenAdAvailable() const
{
    return !isShowingAppOpenAd && remoteConfig != nullptr &&
           Publishing::LocalClock::SecondsSince(lastTimePauseGame) > remoteConfig->OpenAdCappingTime();
}

void AdMediationController::ShowAppOpenAdsAfterComeBackFromBackGround()
{
    if (IsAppOpenAdAvailable()) {
        ShowAppOpenAds().Forget();
    }
}

// Lets other code restart the capping time, so that the next return from the background shows no
// app-open advert until it has passed again.
void AdMediationController::SetLastTimeShowAds()
{
    lastTimePauseGame = Publishing::LocalClock::Now();
}

void AdMediationController::LoadAppOpen()
{
    if (sdk) {
        sdk->Load(AdFormat::AppOpen, appOpenAdUnitId);
    }
}

void AdMediationController::LoadInterstitial()
{
    if (sdk) {
        sdk->Load(AdFormat::Interstitial, interstitalAdUnitId);
    }
}

void AdMediationController::LoadRewardedAd()
{
    if (sdk) {
        sdk->Load(AdFormat::Rewarded, rewardAdUnitId);
    }
}

void AdMediationController::ShowDebugger()
{
    if (sdk) {
        sdk->ShowMediationDebugger();
    }
}

// Reports one payment twice, to analytics as an event and to measurement as a revenue record, with
// the same amount and currency. Both services are used without a null test; the events that lead
// here are subscribed only after Init has stored them.
void AdMediationController::OnAdRevenuePaidEvent(const std::string& unit, const AdInfo& info)
{
    analyticsSdk->LogEvent("ad_impression", std::vector<Engine::AnalyticsParameter>{
                                                {"ad_platform", std::string(AdPlatform)},
                                                {"ad_source", info.NetworkName},
                                                {"ad_unit_name", info.AdUnitIdentifier},
                                                {"ad_format", info.AdFormat},
                                                {"value", info.Revenue},
                                                {"currency", std::string("USD")},
                                            });
    // The record describes the advert that earned the revenue: the one this event reports, not whatever the
    // unit has loaded since.
    Engine::AdRevenue revenue;
    revenue.source = MeasurementSource;
    revenue.revenue = info.Revenue;
    revenue.currency = "USD";
    revenue.network = info.NetworkName;
    // The unit named by the event comes first; the advert's own identifier fills in when that is
    // empty.
    revenue.adUnit = unit.empty() ? info.AdUnitIdentifier : unit;
    revenue.placement = info.Placement;
    measurementSdk->TrackAdRevenue(revenue);
}
