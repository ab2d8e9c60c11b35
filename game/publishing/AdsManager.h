#pragma once

#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "game/publishing/LocalClock.h"

#include <functional>
#include <memory>

class QuenbyStudio_Lib;

namespace GameData {
struct UserLocalData;
}
namespace UI::PopUp::Shop {
class ShopHelper;
}

namespace Publishing {

class AnalyticsManager;
class AppOpenAdLauncher;
class AttributionEvents;
class RemoteConfigService;

// The game's only entry point to adverts. It applies the game's rules before it hands a request to the
// mediation bridge (QuenbyStudio_Lib::adMediation):
//   interstitial   not the no-adverts flag; online; MaxUnlockLevel above MinLevelShowAds (4 or more); the
//                  capping clock has passed (InterCappingTime whole seconds since it restarted, compared with
//                  fractions);
//   rewarded       online and an advert loaded: always the player's choice, whatever the flag or the level;
//   banner, launch app-open   not the no-adverts flag; online.
// A request that fails its rules is dropped silently: no event, no callback. The capping clock restarts when
// the manager is made and on every SetLastTimeShowInterSignal (the game screen opening, an interstitial or a
// rewarded advert closing). One for the application; main thread only.
class AdsManager : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject =
        Engine::Inject<UI::PopUp::Shop::ShopHelper, GameData::UserLocalData, QuenbyStudio_Lib, AppOpenAdLauncher,
                       RemoteConfigService, AttributionEvents, AnalyticsManager, Engine::SignalBus>;
    using Interfaces = Engine::Interfaces<Engine::IInitializable, Engine::IDisposable>;

    static constexpr int MinLevelShowAds = 3;

    AdsManager(std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
               std::shared_ptr<GameData::UserLocalData> localData, std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib,
               std::shared_ptr<AppOpenAdLauncher> openAdsLauncher, std::shared_ptr<RemoteConfigService> remoteConfig,
               std::shared_ptr<AttributionEvents> attributionEvents, std::shared_ptr<AnalyticsManager> analyticsManager,
               std::shared_ptr<Engine::SignalBus> signalBus);

    // Listens for SetLastTimeShowInterSignal.
    void Initialize() override;
    void Dispose() override;
    // The capping clock restarts now.
    void SetLastTime();

    bool IsInterReady() const;
    // With the rules passed: "ad_inter_limit" with the seconds since the capping clock restarted, the two
    // interstitial attribution events, then the bridge's interstitial (which applies its own spacing).
    void ShowInterstitialAds();
    bool IsRewardReady() const;
    // Online and loaded: the rewarded attribution event, the bridge's rewarded advert with `succeedAction` on
    // the reward, then "ads_reward_time_limit" with the seconds since the manager was made.
    void ShowReward(std::function<void()> succeedAction);
    // As ShowReward, with `callback(amount)` on the reward.
    void RewardAdsArchived(int amount, std::function<void(int)> callback);
    // A rewarded advert that pays `amount` coins; `callback` runs at once, whatever happened.
    void ShowRewardCoinAds(int amount, std::function<void()> callback);
    void ShowOpenAds();
    void ShowBannerAds();
    // An interstitial or rewarded advert is on screen (asked for, not yet closed or failed): what the level
    // clock waits for.
    bool IsShowingFullScreenAd() const;

    LocalClock::LocalTime LastTimeShowInter() const { return lastTimeShowInter; }

private:
    bool IsOnline() const;
    bool CanShowAds() const;

    std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper;
    std::shared_ptr<GameData::UserLocalData> localData;
    std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib;
    std::shared_ptr<AppOpenAdLauncher> openAdsLauncher;
    std::shared_ptr<RemoteConfigService> remoteConfig;
    std::shared_ptr<AttributionEvents> attributionEvents;
    std::shared_ptr<AnalyticsManager> analyticsManager;
    std::shared_ptr<Engine::SignalBus> signalBus;
    LocalClock::LocalTime lastTimeShowInter;
    LocalClock::LocalTime lastTimeShowReward;
    Engine::ScopedSignalSubscription setLastTimeSubscription;
};

} // namespace Publishing
