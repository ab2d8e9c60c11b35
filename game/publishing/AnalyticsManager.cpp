/*
 * Turns level, advert and currency happenings into named analytics events. The logging methods
 * reach the wrapper on the publishing root through Analytics and send nothing when it is absent;
 * level start, completion and failure also need a current level, read through CurrentLevelId. The
 * state changed here is lastTimePlay, which a start and a completion both set and a completion
 * reads for the time played, so LogLevelStart has to run first for that time to cover the level.
 */
#include "game/publishing/AnalyticsManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/publishing/AnalyticsController.h"
#include "game/publishing/QuenbyStudio_Lib.h"

#include <charconv>
#include <cmath>

namespace Publishing {

namespace {

// A number as its decimal text: the shortest text that reads back as the same value ("12.5", "3").
std::string Text(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign is a point, and it writes no terminating
    // null, so the string is built from the range up to end. Without a format it picks the shorter
    // of fixed and exponent notation: 100000 gives "1e+05". The shortest form of a double fits
    // easily in 64 characters.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

AnalyticsManager::AnalyticsManager(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
                                   std::shared_ptr<GameData::GameState> gameState,
                                   std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib,
                                   std::shared_ptr<GameData::UserLocalData> userLocalData)
    : miscParam(std::move(miscParam)), gameState(std::move(gameState)), quenbyStudioLib(std::move(quenbyStudioLib)),
      userLocalData(std::move(userLocalData))
{
    // this-> reaches the member; the parameter of the same name has been moved from and is null by
    // now.
    if (this->gameState == nullptr) {
        throw Engine::ArgumentNullException("gameState");
    }
    if (this->quenbyStudioLib == nullptr) {
        throw Engine::ArgumentNullException("quenbyStudioLib");
    }
    if (this->userLocalData == nullptr) {
        throw Engine::ArgumentNullException("userLocalData");
    }
}

AnalyticsController* AnalyticsManager::Analytics() const
{
    // Fetched for each event and not stored, so the manager keeps no pointer to a component that
    // may go away.
    AnalyticsController* analytics = quenbyStudioLib->analytics.Get();
    if (analytics == nullptr) {
        Engine::Log::Warning("[Analytics] The publishing root has no analytics component; the event is dropped");
    }
    return analytics;
}

std::optional<int> AnalyticsManager::CurrentLevelId(std::string_view event) const
{
    if (gameState->CurrentLevelData == nullptr) {
        Engine::Log::Warning("[Analytics] \"" + std::string(event) + "\" while no level is current; dropped");
        // An empty optional, not a marker number, means no level, so an id of 0 still counts as a
        // real level.
        return std::nullopt;
    }
    return gameState->CurrentLevelData->LevelID;
}

void AnalyticsManager::SetLastTimeStartLevel()
{
    lastTimePlay = LocalClock::Now();
}

void AnalyticsManager::LogLevelStart()
{
    // Restarted before the tests below, so a start whose events are dropped still keeps an earlier
    // level's time out of the next completion.
    SetLastTimeStartLevel();
    auto id = CurrentLevelId(LevelStart);
    AnalyticsController* analytics = Analytics();
    // Both lookups have run by now, so a missing level and a missing wrapper each give their own
    // warning.
    if (!id || analytics == nullptr) {
        return;
    }
    std::string name = std::string(LevelParam) + "_" + std::to_string(*id);
    // CurrentLevelData can be read here because id holds a value only when it is not null. Bonus
    // level 7 gives "level_7_bonus"; the two "level_start" events below carry no bonus mark.
    if (gameState->CurrentLevelData->IsBonusLevel) {
        name += "_bonus";
    }
    analytics->LogEvent(name);
    // The text conversion selects the string overload; a plain int would go out as a numeric
    // parameter.
    analytics->LogEvent(LevelStart, LevelParam, std::to_string(*id));
    analytics->LogEvent(LevelStart, CurrentGold, std::to_string(userLocalData->CoinArchived));
}

void AnalyticsManager::LogLevelCompleted()
{
    auto id = CurrentLevelId(LevelCompleted);
    AnalyticsController* analytics = Analytics();
    if (id && analytics != nullptr) {
        // Before any level start the clock has not started: no time was played.
        double seconds = lastTimePlay == LocalClock::Never() ? 0.0 : LocalClock::SecondsSince(lastTimePlay);
        analytics->LogEvent(LevelCompleted, LevelParam, std::to_string(*id));
        analytics->LogEvent(LevelCompleted, TimePlayed, Text(seconds));
    }
    // Runs even when the events were dropped. A second completion 40 seconds later with no start
    // in between reports about 40, not the time since the first start.
    SetLastTimeStartLevel();
}

// Leaves the level clock running: after a failure at 30 seconds, a completion at 50 with no new
// start reports 50.
void AnalyticsManager::LogLevelFail()
{
    auto id = CurrentLevelId(LevelFail);
    if (AnalyticsController* analytics = Analytics(); id && analytics != nullptr) {
        analytics->LogEvent(LevelFail, LevelParam, std::to_string(*id));
    }
}

void AnalyticsManager::LogInterLoad()
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdInterLoad);
    }
}

void AnalyticsManager::LogInterShow()
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdInterShow);
    }
}

void AnalyticsManager::LogInterClick()
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdInterClick);
    }
}

void AnalyticsManager::LogInterFail(const std::string& errormsg)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdInterFail, ErrorMsgParam, std::string_view(errormsg));
    }
}

void AnalyticsManager::LogInterTimeLimit(double time)
{
    if (AnalyticsController* analytics = Analytics()) {
        // Goes out as a number through the double overload, whereas LogLevelCompleted sends its
        // seconds as text.
        analytics->LogEvent(AdInterTimeLimit, SecondParam, time);
    }
}

void AnalyticsManager::LogRewardShow(const std::string& placement)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdsRewardShow, PlacementParam, std::string_view(placement));
    }
}

void AnalyticsManager::LogRewardClick(const std::string& placement)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdsRewardClick, PlacementParam, std::string_view(placement));
    }
}

void AnalyticsManager::LogRewardComplete(const std::string& placement)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdsRewardComplete, PlacementParam, std::string_view(placement));
    }
}

void AnalyticsManager::LogRewardFail(const std::string& errormsg, const std::string& placement)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdsRewardFail, ErrorMsgParam, std::string_view(errormsg));
        analytics->LogEvent(AdsRewardFail, PlacementParam, std::string_view(placement));
    }
}

void AnalyticsManager::LogRewardTimeLimit(double time)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(AdsRewardTimeLimit, SecondParam, time);
    }
}

void AnalyticsManager::LogCheckPoint()
{
    // Tested directly and not through CurrentLevelId, so having no level passes without a warning
    // here.
    if (gameState->CurrentLevelData == nullptr) {
        return;
    }
    int id = gameState->CurrentLevelData->LevelID;
    int frontier = userLocalData->ClassicModeData.MaxUnlockLevel;
    // The cap applies to the frontier, not to the level played. With the frontier at 12, level 12
    // sends "level_12" and a replay of level 11 sends nothing; once the frontier is 21, no level
    // sends. The name is the same one LogLevelStart sends for a level that is not a bonus level.
    if (id >= frontier && frontier <= MaxLevelCheckPoint) {
        if (AnalyticsController* analytics = Analytics()) {
            analytics->LogEvent(std::string(LevelParam) + "_" + std::to_string(id));
        }
    }
}

void AnalyticsManager::LogEarnVirtualCurrency(const std::string& currencyName, int64_t earnValue,
                                              const std::string& sourceEarn)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(EarnVirtualCurrency, VirtualCurrencyName, std::string_view(currencyName));
        // The int64_t overload keeps the amount numeric, unlike the coin balance in LogLevelStart,
        // which goes out as text.
        analytics->LogEvent(EarnVirtualCurrency, ValueParam, earnValue);
        analytics->LogEvent(EarnVirtualCurrency, SourceParam, std::string_view(sourceEarn));
    }
}

void AnalyticsManager::LogSpendVirtualCurrency(const std::string& currencyName, int64_t spendValue,
                                               const std::string& itemName)
{
    if (AnalyticsController* analytics = Analytics()) {
        analytics->LogEvent(SpendVirtualCurrency, VirtualCurrencyName, std::string_view(currencyName));
        // The amount is sent as given, with no change of sign, so only the event's name marks it
        // as spending.
        analytics->LogEvent(SpendVirtualCurrency, ValueParam, spendValue);
        analytics->LogEvent(SpendVirtualCurrency, ItemNameParam, std::string_view(itemName));
    }
}

} // namespace Publishing
