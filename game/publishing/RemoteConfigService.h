#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/sdk/IRemoteConfigSdk.h"

#include <memory>
#include <string_view>

namespace Publishing {

// The six remote-configuration values, with built-in values until a fetch succeeds. The loading sequence
// starts the fetch (FetchData) once per launch and does not wait for it; consumers read the values when they
// need them, so a late fetch counts from then on. A successful fetch replaces the values of the keys it
// sets; a key it does not set keeps its built-in value. Main thread only; the fetch ends with the service.
class RemoteConfigService {
public:
    static constexpr std::string_view InterAdCappingTimeKey = "inter_ad_capping_time";
    static constexpr std::string_view LevelShowRateKey = "level_show_rate";
    static constexpr std::string_view OpenAdCappingTimeKey = "open_ad_capping_time";
    static constexpr std::string_view OfflinePlayOnOffKey = "show_rate_off_country";
    static constexpr std::string_view OpenAdOnOffKey = "open_ad_on_off";
    static constexpr std::string_view NotiCappingTimeKey = "noti_capping_time";

    using Inject = Engine::Inject<Engine::IRemoteConfigSdk>;

    explicit RemoteConfigService(std::shared_ptr<Engine::IRemoteConfigSdk> remoteConfigSdk);
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Starts a fresh fetch (cache age 0) and returns at once.
    void FetchData();
    // The same as FetchData.
    void Init();
    // The steps after the fetch: reads the service's last fetch status; on success activates the fetched
    // values and takes them. An unknown status raises ArgumentOutOfRangeException (after setting
    // isCompletedFetch).
    Engine::Task<void> Fetch();
    // Takes the values of the keys the active configuration sets: two bools, four numbers truncated toward
    // zero (and kept inside the int range).
    void GetConfigValue();

    // Seconds between interstitials.
    int InterCappingTime() const { return interAdCappingTime; }
    int LevelShoRate() const { return levelShowRate; }
    // Seconds between app-open adverts.
    int OpenAdCappingTime() const { return openAdCappingTime; }
    bool OfflinePlayOnOff() const { return offlinePlayOnOff; }
    bool OpenAdOnOff() const { return openAdOnOff; }
    // Hours between scheduled notifications.
    int NotiCappingTime() const { return notiCappingTime; }
    // Set when a fetch has ended, in any status.
    bool IsCompletedCompletedFetch() const { return isCompletedFetch; }

private:
    Engine::Task<void> RunFetch(Engine::LifetimeToken owner);

    int interAdCappingTime = 30;
    int levelShowRate = 2;
    int openAdCappingTime = 30;
    bool offlinePlayOnOff = false;
    bool openAdOnOff = false;
    int notiCappingTime = 30;
    bool isCompletedFetch = false;
    std::shared_ptr<Engine::IRemoteConfigSdk> sdk;
    Engine::Lifetime lifetime;
};

} // namespace Publishing
