/*
 * Checks the game's own conditions for each advert request and passes what survives to the
 * mediation bridge held by the publishing root. Interstitials go through CanShowAds, which
 * combines the player's data, the connection and the capping clock; the other formats test fewer
 * conditions in their own methods. The bridge is fetched at each call and tested for null, so a
 * request without one shows nothing. The signal can restart the capping clock only between
 * Initialize and Dispose, while the subscription is held.
 */
#include "game/publishing/AdsManager.h"

#include "engine/core/Exceptions.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/signals/SetLastTimeShowInterSignal.h"
#include "game/publishing/AdMediationController.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"

namespace Publishing {

// The capping clock starts at construction, so even the first interstitial waits a full
// InterCappingTime.
AdsManager::AdsManager(std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
                       std::shared_ptr<GameData::UserLocalData> localData,
                       std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib,
                       std::shared_ptr<AppOpenAdLauncher> openAdsLauncher,
                       std::shared_ptr<RemoteConfigService> remoteConfig,
                       std::shared_ptr<AttributionEvents> attributionEvents,
                       std::shared_ptr<AnalyticsManager> analyticsManager, std::shared_ptr<Engine::SignalBus> signalBus)
    : shopHelper(std::move(shopHelper)), localData(std::move(localData)), quenbyStudioLib(std::move(quenbyStudioLib)),
      openAdsLauncher(std::move(openAdsLauncher)), remoteConfig(std::move(remoteConfig)),
      attributionEvents(std::move(attributionEvents)), analyticsManager(std::move(analyticsManager)),
      signalBus(std::move(signalBus)), lastTimeShowInter(LocalClock::Now()), lastTimeShowReward(LocalClock::Now())
{
    // The parameters share the members' names and have already been moved from, so the tests must
    // go through this->. shopHelper may be null: ShowRewardCoinAds tests it before paying.
    if (this->localData == nullptr || this->quenbyStudioLib == nullptr || this->remoteConfig == nullptr ||
        this->attributionEvents == nullptr || this->analyticsManager == nullptr || this->signalBus == nullptr) {
        throw Engine::ArgumentNullException("AdsManager's services");
    }
}

void AdsManager::Initialize()
{
    // The handler captures a bare this, so it is valid only while the manager lives; Dispose
    // resets the handle.
    setLastTimeSubscription =
        signalBus->SubscribeScoped<Signals::SetLastTimeShowInterSignal>([this] { SetLastTime(); });
}

void AdsManager::Dispose()
{
    setLastTimeSubscription.Reset();
}

void AdsManager::SetLastTime()
{
    lastTimeShowInter = LocalClock::Now();
}

bool AdsManager::IsOnline() const
{
    return quenbyStudioLib->IsInternetConnection();
}

// The rules of the interstitial other than the bridge's own.
bool AdsManager::CanShowAds() const
{
    // The capping test includes its limit: with InterCappingTime at 30, 29.9 seconds fails and
    // 30.0 passes.
    return !localData->IsNoAds && IsOnline() && localData->ClassicModeData.MaxUnlockLevel > MinLevelShowAds &&
           LocalClock::SecondsSince(lastTimeShowInter) >= remoteConfig->InterCappingTime();
}

bool AdsManager::IsInterReady() const
{
    AdMediationController* bridge = quenbyStudioLib->adMediation.Get();
    // ShowInterstitialAds tests only CanShowAds and leaves the loaded test to the bridge.
    return CanShowAds() && bridge != nullptr && bridge->IsInterReady();
}

void AdsManager::ShowInterstitialAds()
{
    if (!CanShowAds()) {
        return;
    }
    // Read before the bridge is asked, because a closing interstitial restarts this clock. The
    // three events go out even when the bridge is null or has nothing loaded, so they count
    // permitted requests, not adverts shown.
    analyticsManager->LogInterTimeLimit(LocalClock::SecondsSince(lastTimeShowInter));
    attributionEvents->LogInterAdEligible();
    attributionEvents->LogInterApiCalled();
    if (AdMediationController* bridge = quenbyStudioLib->adMediation.Get()) {
        bridge->ShowInterstital();
    }
}

bool AdsManager::IsShowingFullScreenAd() const
{
    AdMediationController* bridge = quenbyStudioLib->adMediation.Get();
    // No bridge counts as nothing showing, so a clock waiting on this answer is not held up.
    return bridge != nullptr && bridge->IsShowingFullScreenAd();
}

bool AdsManager::IsRewardReady() const
{
    AdMediationController* bridge = quenbyStudioLib->adMediation.Get();
    return IsOnline() && bridge != nullptr && bridge->IsRewardedAdReady();
}

void AdsManager::ShowReward(std::function<void()> succeedAction)
{
    AdMediationController* bridge = quenbyStudioLib->adMediation.Get();
    // With nothing loaded this returns before reaching the bridge, so succeedAction is discarded
    // without running.
    if (bridge == nullptr || !bridge->IsRewardedAdReady() || !IsOnline()) {
        return;
    }
    // Measured before the advert is asked for, logged after.
    double secondsSinceStart = LocalClock::SecondsSince(lastTimeShowReward);
    attributionEvents->LogRewardedApiCalled();
    // No failure action is passed, so the caller hears only of a reward.
    bridge->ShowRewardVideo(std::move(succeedAction), nullptr);
    analyticsManager->LogRewardTimeLimit(secondsSinceStart);
}

void AdsManager::RewardAdsArchived(int amount, std::function<void(int)> callback)
{
    // The reward may come after this method has returned, so the closure owns both the amount and
    // the callback. Calling an empty std::function would throw, hence the test.
    ShowReward([amount, callback = std::move(callback)] {
        if (callback) {
            callback(amount);
        }
    });
}

void AdsManager::ShowRewardCoinAds(int amount, std::function<void()> callback)
{
    // The closure shares ownership of the shop and does not capture this, so paying the coins does
    // not depend on the manager still being alive.
    auto shop = shopHelper;
    RewardAdsArchived(amount, [shop](int coins) {
        if (shop) {
            shop->AddCoin(coins);
        }
    });
    if (callback) {
        callback();
    }
}

void AdsManager::ShowOpenAds()
{
    if (localData->IsNoAds || !IsOnline()) {
        return;
    }
    if (AdMediationController* bridge = quenbyStudioLib->adMediation.Get()) {
        // ShowAppOpenAds waits for the bridge's injection; Forget lets this call return without
        // awaiting the task.
        bridge->ShowAppOpenAds().Forget();
    }
}

void AdsManager::ShowBannerAds()
{
    if (localData->IsNoAds || !IsOnline()) {
        return;
    }
    if (AdMediationController* bridge = quenbyStudioLib->adMediation.Get()) {
        bridge->ShowBanner();
    }
}

} // namespace Publishing
