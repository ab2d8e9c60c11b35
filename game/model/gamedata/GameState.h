#pragma once

#include "engine/di/Inject.h"
#include "engine/scene/Handle.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/gamedata/LevelData.h"
#include "game/model/localdata/GameMode.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>
#include <string>
#include <vector>

namespace GamePlay::Elements {
class TeleportElement;
}

namespace GameData {

// The state of the current play, one for the whole run: the current level and whether its result was taken, the
// coins collected in it, the teleport gates of the built level, the equipped items set aside while a gift item
// is tried on, and the store's item pools. It owns the progression rule (which level follows a won or skipped
// one, and when MaxUnlockLevel rises), the gift progress bar and the hand-out of a gift level's item. Nothing of
// it is saved: what must survive lives in the player's record, which it changes in place.
//
// Progression, at each OnNextLevel (the current level's id is `id`, the frontier MaxUnlockLevel is `max`):
//   - a replay (id < max) goes to classic level id + 1 and unlocks nothing;
//   - a win or skip at the frontier (id = max) of a classic level that has a bonus level (the bonus table's
//     record keyed id) plays that bonus level next and raises the frontier by one;
//   - otherwise the frontier rises by one, unless the level was a bonus level, and the classic level at the
//     (raised) frontier follows;
//   - the frontier never passes the last classic level, so winning the last level plays it again.
// A stored frontier outside the classic levels (say after a release with fewer levels) is brought back to the
// nearest level, with a warning, the first time it is read; progress changes only once the next level is built,
// so a level that fails to build leaves it as it was.
//
// Pools: each store item the player has neither unlocked nor bought joins the pool its Unlock word names ("Gift",
// "Ads" or "Daily", spaces ignored), except that a gift item already handed out stays out of the gift pool. The
// hand-out of a gift takes the cheapest item of the pool; an item the player has meanwhile unlocked, bought or
// been handed is never offered.
//
// Lookups of a level id without a classic record throw the table's InvalidDataException out of OnNextLevel and
// the level selections; the gift progress bar logs them and goes on. Main thread only.
class GameState {
public:
    using Inject = Engine::Inject<BlueprintLocal::ClassicLevelDataBlueprint, UserLocalData,
                                  BlueprintLocal::BonusLevelDataBlueprint, BlueprintLocal::ShopDecorationDataBlueprint,
                                  BlueprintLocal::ShopThemeDataBlueprint, Publishing::AttributionEvents>;

    // The item types of a gift level's LevelRewardType and of the offer models.
    static constexpr const char* DecorationItemType = "Decoration";
    static constexpr const char* ThemeItemType = "Theme";
    // The Unlock words of the store tables.
    static constexpr const char* GiftUnlock = "Gift";
    static constexpr const char* AdsUnlock = "Ads";
    static constexpr const char* DailyUnlock = "Daily";

    // ArgumentNullException for a missing dependency.
    GameState(std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData,
              std::shared_ptr<UserLocalData> userLocalData,
              std::shared_ptr<BlueprintLocal::BonusLevelDataBlueprint> bonusLevelData,
              std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorationData,
              std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData,
              std::shared_ptr<Publishing::AttributionEvents> attributionEvents);

    // The store's gift, advert and daily pools of decoration ids, then of theme ids, in the order they joined.
    std::vector<int> decorationGetByGift;
    std::vector<int> decorationGetByAds;
    std::vector<int> decorationGetByDaily;
    std::vector<int> themeGetByGift;
    std::vector<int> themeGetByAds;
    std::vector<int> themeGetByDaily;
    // The gift item last handed out of each gift pool, -1 before the first.
    int lowestPriceDecorationGetByGift = -1;
    int lowestPriceThemeGetByGift = -1;

    // The equipped items set aside while another is tried on.
    int LastDecorId = 0;
    int LastThemeId = 0;
    // The current level's result has been taken (the first win or loss counts).
    bool IsLevelCompleted = false;
    // The level being played or about to be built; replaced, never changed in place. Null until a level is chosen.
    std::shared_ptr<LevelData> CurrentLevelData;
    // The classic level after which the current bonus level started.
    std::shared_ptr<LevelData> PreviousLevelData;
    // Coins collected in the current level.
    int CoinCollected = 0;
    // The teleport gates of the built level (weak handles: a gate gone with its level reads as null).
    std::vector<Engine::Handle<GamePlay::Elements::TeleportElement>> TeleportGates;

    // Sends the finished-level attribution event, then makes the level that follows the current one current
    // (the progression rule above). InvalidOperationException when no level is current.
    void OnNextLevel();
    // The classic level `levelID` becomes current (a pick on the level-select screen).
    void UpdateOpenClassicLevel(int levelID);
    // The classic level at the frontier becomes current (the loading sequence, the home scene).
    void UpdateToMaxLevelUnlock();
    void ChangeClassicMode();
    // The number of classic levels for Classic, 1 for any other mode.
    int GetTotalLevelOfMode(GameMode mode) const;

    // Fills the six pools from the store tables and the player's lists, items in id order (once per launch).
    void AddDecorationIDToRandomPool();
    // The per-item step of the filling: false when the item's Unlock word is not `unlock` or the player has
    // unlocked or bought it; otherwise true, having appended its id to `pool` unless `unlock` is "Gift" and the
    // item was already handed out.
    bool AddDecorationIfNotInOwnList(const std::string& unlock, const BlueprintLocal::ShopDecorationDataRecord& record,
                                     std::vector<int>& pool);
    bool AddThemeIfNotInOwnList(const std::string& unlock, const BlueprintLocal::ShopThemeDataRecord& record,
                                std::vector<int>& pool);

    // Hands out the gift item of `itemType` ("Decoration" or "Theme"): the cheapest item of that gift pool (the
    // first of equal prices) leaves the pool, joins the player's locked list and is returned. An empty pool gives
    // the item handed out last (-1 before the first) and changes nothing; any other type gives -1.
    int GetLowestPriceInPool(const std::string& itemType);

    // The gift progress bar: the last classic level below the frontier that has a gift, and the first one at or
    // above it, stored in the player's classic progress; each keeps its value when no level qualifies.
    void GetLastLevelContainGift();
    void NearestAheadLevelContainGift();
    // Both, in that order.
    void GetClosestLevelIDContainGift();

    // Ends a try-on: the set-aside items are equipped again.
    void RestoreItemTest();
    // Sets the equipped items aside, so that a later restore keeps them.
    void SetCacheTestItemId();

private:
    // MaxUnlockLevel, first brought within the classic levels when it lies outside them.
    int FrontierLevel();
    int ClassicLevelCount() const;
    std::shared_ptr<LevelData> ClassicLevel(int levelID) const;
    // True when the classic level `levelID` names a gift; a missing record is logged and counts as none.
    bool LevelHasGift(int levelID) const;

    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData;
    std::shared_ptr<UserLocalData> userLocalData;
    std::shared_ptr<BlueprintLocal::BonusLevelDataBlueprint> bonusLevelData;
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorationData;
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;
};

} // namespace GameData
