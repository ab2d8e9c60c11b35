#pragma once

#include "engine/di/Inject.h"
#include "game/publishing/LocalClock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class AnalyticsController;
class QuenbyStudio_Lib;

namespace BlueprintLocal {
class MiscParamBlueprint;
}
namespace GameData {
class GameState;
struct UserLocalData;
} // namespace GameData

namespace Publishing {

// The game's analytics vocabulary: one method per event, each building the event's name and its parameter and
// sending it through the publishing root's analytics wrapper. Every event carries at most one parameter; an
// event with two facts goes out twice under the same name. Level ids, the coin balance and the time played go
// out as decimal text. Level events come from the gameplay, advert events from the advert manager and the
// mediation bridge. One for the application; main thread only.
class AnalyticsManager {
public:
    using Inject = Engine::Inject<BlueprintLocal::MiscParamBlueprint, GameData::GameState, QuenbyStudio_Lib,
                                  GameData::UserLocalData>;

    static constexpr std::string_view LevelParam = "level";
    static constexpr std::string_view LevelStart = "level_start";
    static constexpr std::string_view CurrentGold = "current_gold";
    static constexpr std::string_view LevelCompleted = "level_complete";
    static constexpr std::string_view TimePlayed = "timeplayed";
    static constexpr std::string_view LevelFail = "level_fail";
    static constexpr std::string_view EarnVirtualCurrency = "earn_virtual_currency";
    static constexpr std::string_view SpendVirtualCurrency = "spend_virtual_currency";
    static constexpr std::string_view VirtualCurrencyName = "virtual_currency_name";
    static constexpr std::string_view ValueParam = "value";
    static constexpr std::string_view SourceParam = "source";
    static constexpr std::string_view ItemNameParam = "item_name";
    static constexpr std::string_view AdsRewardClick = "ads_reward_click";
    static constexpr std::string_view AdsRewardShow = "ads_reward_show";
    static constexpr std::string_view AdsRewardFail = "ads_reward_fail";
    static constexpr std::string_view AdsRewardComplete = "ads_reward_complete";
    static constexpr std::string_view AdsRewardTimeLimit = "ads_reward_time_limit";
    static constexpr std::string_view AdInterFail = "ad_inter_fail";
    static constexpr std::string_view AdInterLoad = "ad_inter_load";
    static constexpr std::string_view AdInterShow = "ad_inter_show";
    static constexpr std::string_view AdInterClick = "ad_inter_click";
    static constexpr std::string_view AdInterTimeLimit = "ad_inter_limit";
    static constexpr std::string_view SecondParam = "second";
    static constexpr std::string_view PlacementParam = "placement";
    static constexpr std::string_view ErrorMsgParam = "errormsg";
    static constexpr int MaxLevelCheckPoint = 20;

    AnalyticsManager(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
                     std::shared_ptr<GameData::GameState> gameState, std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib,
                     std::shared_ptr<GameData::UserLocalData> userLocalData);

    // "level_<id>" (with "_bonus" on a bonus level), then "level_start" with the level, then "level_start" with
    // the coin balance; the level clock starts.
    void LogLevelStart();
    void SetLastTimeStartLevel();
    // "level_complete" with the level, then "level_complete" with the seconds since the level clock started;
    // the clock starts again.
    void LogLevelCompleted();
    void LogLevelFail();

    void LogInterLoad();
    void LogInterShow();
    void LogInterClick();
    void LogInterFail(const std::string& errormsg);
    // Seconds since the interstitial capping clock restarted.
    void LogInterTimeLimit(double time);
    void LogRewardShow(const std::string& placement);
    void LogRewardClick(const std::string& placement);
    void LogRewardComplete(const std::string& placement);
    // "ads_reward_fail" with the error, then with the placement.
    void LogRewardFail(const std::string& errormsg, const std::string& placement);
    void LogRewardTimeLimit(double time);

    // "level_<id>" when the current level is at least the frontier and the frontier is at most
    // MaxLevelCheckPoint; nothing calls it.
    void LogCheckPoint();
    // Each sent as three events; nothing calls them.
    void LogEarnVirtualCurrency(const std::string& currencyName, int64_t earnValue, const std::string& sourceEarn);
    void LogSpendVirtualCurrency(const std::string& currencyName, int64_t spendValue, const std::string& itemName);

    LocalClock::LocalTime LastTimePlay() const { return lastTimePlay; }

private:
    // The wrapper, or null (with a warning) when the publishing root has none.
    AnalyticsController* Analytics() const;
    // The current level's id, or nullopt (with a warning) while no level is current.
    std::optional<int> CurrentLevelId(std::string_view event) const;

    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    LocalClock::LocalTime lastTimePlay = LocalClock::Never();
};

} // namespace Publishing
