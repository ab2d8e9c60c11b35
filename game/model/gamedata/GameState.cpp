/*
 * Decides which level follows the current one and deals store items into pools and out of them as
 * gifts. Level steps read the frontier through FrontierLevel, build a new LevelData from a table
 * record and then make it current. The decoration and theme paths share the templates below, which
 * differ just in the table, pools and player lists passed in. Those lists and the progress fields
 * belong to the shared player record and are changed in place. AddDecorationIDToRandomPool has to
 * run before GetLowestPriceInPool can find a gift.
 */
#include "game/model/gamedata/GameState.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/model/localdata/ItemIdList.h"

#include <algorithm>

namespace GameData {

namespace {

std::string WithoutSpaces(const std::string& text)
{
    // Removes the space character wherever it stands, so " Gift" and "Gi ft" both give "Gift";
    // tabs and line breaks stay.
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

template <class T> std::shared_ptr<T> Required(std::shared_ptr<T> dependency, const char* name)
{
    // Runs inside the constructor's initialiser list, so a null dependency throws before a
    // GameState exists and the methods can dereference their pointers unchecked.
    if (!dependency) {
        throw Engine::ArgumentNullException(name);
    }
    return dependency;
}

// The player's lists of one item kind.
struct ItemLists {
    // References into the player's record, built anew for each call. The locked list alone is
    // writable, because a hand-out adds to it. Callers fill the struct by position, and swapping
    // unlocked and owned would still compile.
    const std::vector<int>& unlocked;
    std::vector<int>& locked;
    const std::vector<int>& owned;
};

template <class Record>
bool AddIfNotInOwnList(const std::string& unlock, const Record& record, std::vector<int>& pool, const ItemLists& lists)
{
    if (WithoutSpaces(record.Unlock) != unlock) {
        return false;
    }
    if (ItemIdList::Contains(lists.unlocked, record.ItemID) || ItemIdList::Contains(lists.owned, record.ItemID)) {
        return false;
    }
    // Returning true without adding tells FillPools the item is dealt with. The test applies to
    // gifts alone: a locked advert or daily item still joins its pool.
    if (unlock == GameState::GiftUnlock && ItemIdList::Contains(lists.locked, record.ItemID)) {
        return true;
    }
    // The pool is not searched for the id first, so a second filling would append the same ids
    // again.
    pool.push_back(record.ItemID);
    return true;
}

// Every id from 1 up to the table's count, with its record, tried against the gift, advert and daily pools in
// that order. A missing id throws the table's error; the pools filled so far stay.
template <class Table, class Add>
void FillPools(const Table& table, std::vector<int>& gift, std::vector<int>& ads, std::vector<int>& daily, Add add)
{
    const int count = static_cast<int>(table.Count());
    // Relies on ids without gaps: a table of 3 records is asked for ids 1, 2 and 3.
    for (int id = 1; id <= count; ++id) {
        const auto& record = table.GetDataById(id);
        // The first pool that accepts the item ends the chain, so an id lands in one pool at most.
        // An item already unlocked or owned is refused by all three.
        if (!add(GameState::GiftUnlock, record, gift) && !add(GameState::AdsUnlock, record, ads)) {
            add(GameState::DailyUnlock, record, daily);
        }
    }
}

template <class Table>
int HandOutGift(std::vector<int>& pool, const Table& table, const ItemLists& lists, int& lastHandedOut)
{
    // The player's lists may have grown since the pools were filled, so ids that no longer qualify
    // are dropped before prices are compared.
    std::erase_if(pool, [&lists](int id) {
        return ItemIdList::Contains(lists.unlocked, id) || ItemIdList::Contains(lists.owned, id) ||
               ItemIdList::Contains(lists.locked, id);
    });
    if (pool.empty()) {
        return lastHandedOut;
    }
    auto cheapest = pool.begin();
    float lowest = table.GetDataById(*cheapest).Price;
    for (auto it = pool.begin() + 1; it != pool.end(); ++it) {
        const float price = table.GetDataById(*it).Price;
        // The strict comparison keeps the earlier item on a tie: prices 300, 100, 100 select the
        // second entry.
        if (price < lowest) {
            lowest = price;
            cheapest = it;
        }
    }
    // Copied out first, because the erase below invalidates the iterator.
    const int id = *cheapest;
    ItemIdList::Add(lists.locked, id);
    pool.erase(cheapest);
    lastHandedOut = id;
    return id;
}

} // namespace

GameState::GameState(std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classic,
                     std::shared_ptr<UserLocalData> localData,
                     std::shared_ptr<BlueprintLocal::BonusLevelDataBlueprint> bonus,
                     std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> decorations,
                     std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> themes,
                     std::shared_ptr<Publishing::AttributionEvents> attribution)
    : classicLevelData(Required(std::move(classic), "classicLevelData")),
      userLocalData(Required(std::move(localData), "userLocalData")),
      bonusLevelData(Required(std::move(bonus), "bonusLevelData")),
      shopDecorationData(Required(std::move(decorations), "shopDecorationData")),
      shopThemeData(Required(std::move(themes), "shopThemeData")),
      attributionEvents(Required(std::move(attribution), "attributionEvents"))
{
}

int GameState::ClassicLevelCount() const
{
    return static_cast<int>(classicLevelData->Count());
}

int GameState::FrontierLevel()
{
    // A reference into the player's record, so the correction below is stored there and the
    // warning is not repeated on the next read.
    int& frontier = userLocalData->ClassicModeData.MaxUnlockLevel;
    const int count = ClassicLevelCount();
    // With 30 levels a stored 40 becomes 30 and a stored 0 becomes 1. An empty table skips the
    // step, since std::clamp needs its lower bound not to exceed the upper one.
    if (count > 0 && (frontier < 1 || frontier > count)) {
        const int clamped = std::clamp(frontier, 1, count);
        Engine::Log::Warning("GameState: the stored MaxUnlockLevel " + std::to_string(frontier) +
                             " is outside the classic levels 1 to " + std::to_string(count) + "; it becomes " +
                             std::to_string(clamped));
        frontier = clamped;
    }
    return frontier;
}

std::shared_ptr<LevelData> GameState::ClassicLevel(int levelID) const
{
    // Builds a separate object per call, so marking one as a bonus level cannot affect another.
    return std::make_shared<LevelData>(classicLevelData->GetDataById(levelID));
}

void GameState::OnNextLevel()
{
    attributionEvents->LogLevelAchieved();
    if (!CurrentLevelData) {
        throw Engine::InvalidOperationException("GameState.OnNextLevel: no level is current");
    }
    const int id = CurrentLevelData->LevelID;
    const bool isBonus = CurrentLevelData->IsBonusLevel;
    const int frontier = FrontierLevel();
    const int count = ClassicLevelCount();

    // The outcome is gathered in locals because the table lookups and LevelData construction below
    // can throw; until the final assignments the stored progress and both level pointers are
    // untouched.
    int newFrontier = frontier;
    std::shared_ptr<LevelData> previous = PreviousLevelData;
    std::shared_ptr<LevelData> next;
    // Also the way out of most bonus levels. Winning classic level 5 at frontier 5 starts bonus 5
    // and raises the frontier to 6; winning that bonus, whose id is 5, then finds 5 < 6 and goes
    // to classic level 6.
    if (id < frontier) {
        next = ClassicLevel(id + 1);
    } else if (id == frontier && !isBonus && bonusLevelData->contains(id)) {
        previous = ClassicLevel(id);
        next = std::make_shared<LevelData>(bonusLevelData->GetDataById(id));
        next->IsBonusLevel = true;
        if (frontier < count) {
            newFrontier = frontier + 1;
        }
    } else {
        // A bonus level gets here when it follows the last classic level: with 30 levels the
        // frontier stayed at 30, so bonus 30 leads back to level 30.
        if (!isBonus && frontier < count) {
            newFrontier = frontier + 1;
        }
        next = ClassicLevel(newFrontier);
    }
    // From here on there are just an integer assignment and pointer moves, none of which can
    // throw, so the three changes happen together.
    userLocalData->ClassicModeData.MaxUnlockLevel = newFrontier;
    PreviousLevelData = std::move(previous);
    CurrentLevelData = std::move(next);
}

void GameState::UpdateOpenClassicLevel(int levelID)
{
    // The id is not compared with the frontier, and PreviousLevelData keeps its value. An id
    // without a record throws before the assignment, leaving the current level in place.
    CurrentLevelData = ClassicLevel(levelID);
}

void GameState::UpdateToMaxLevelUnlock()
{
    CurrentLevelData = ClassicLevel(FrontierLevel());
}

void GameState::ChangeClassicMode()
{
    CurrentLevelData = ClassicLevel(FrontierLevel());
}

int GameState::GetTotalLevelOfMode(GameMode mode) const
{
    return mode == GameMode::Classic ? ClassicLevelCount() : 1;
}

bool GameState::AddDecorationIfNotInOwnList(const std::string& unlock,
                                            const BlueprintLocal::ShopDecorationDataRecord& record,
                                            std::vector<int>& pool)
{
    return AddIfNotInOwnList(unlock, record, pool,
                             {userLocalData->UnlockedDecorationIDList, userLocalData->LockedDecorationIDList,
                              userLocalData->OwnedDecorationIDList});
}

bool GameState::AddThemeIfNotInOwnList(const std::string& unlock, const BlueprintLocal::ShopThemeDataRecord& record,
                                       std::vector<int>& pool)
{
    return AddIfNotInOwnList(
        unlock, record, pool,
        {userLocalData->UnlockedThemeIDList, userLocalData->LockedThemeIDList, userLocalData->OwnedThemeIDList});
}

void GameState::AddDecorationIDToRandomPool()
{
    // Decorations come first, so a missing decoration id throws before any theme pool is filled.
    FillPools(*shopDecorationData, decorationGetByGift, decorationGetByAds, decorationGetByDaily,
              [this](const std::string& unlock, const BlueprintLocal::ShopDecorationDataRecord& record,
                     std::vector<int>& pool) { return AddDecorationIfNotInOwnList(unlock, record, pool); });
    FillPools(*shopThemeData, themeGetByGift, themeGetByAds, themeGetByDaily,
              [this](const std::string& unlock, const BlueprintLocal::ShopThemeDataRecord& record,
                     std::vector<int>& pool) { return AddThemeIfNotInOwnList(unlock, record, pool); });
}

int GameState::GetLowestPriceInPool(const std::string& itemType)
{
    if (itemType == DecorationItemType) {
        // The last argument is passed by reference: it remembers the item handed out and is the
        // answer once the pool runs dry.
        return HandOutGift(decorationGetByGift, *shopDecorationData,
                           {userLocalData->UnlockedDecorationIDList, userLocalData->LockedDecorationIDList,
                            userLocalData->OwnedDecorationIDList},
                           lowestPriceDecorationGetByGift);
    }
    if (itemType == ThemeItemType) {
        return HandOutGift(
            themeGetByGift, *shopThemeData,
            {userLocalData->UnlockedThemeIDList, userLocalData->LockedThemeIDList, userLocalData->OwnedThemeIDList},
            lowestPriceThemeGetByGift);
    }
    return -1;
}

bool GameState::LevelHasGift(int levelID) const
{
    // Catching here lets the two gift searches step over a level that has no record. A reward type
    // made up of spaces counts as no gift.
    try {
        return !WithoutSpaces(classicLevelData->GetDataById(levelID).LevelRewardType).empty();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        return false;
    }
}

void GameState::GetLastLevelContainGift()
{
    // With the frontier at 8 and gifts on levels 5 and 10, this tries 7, 6 and 5 and stores 5. At
    // frontier 1 the loop does not run.
    for (int id = FrontierLevel() - 1; id >= 1; --id) {
        if (LevelHasGift(id)) {
            userLocalData->ClassicModeData.LastLevelContainGift = id;
            return;
        }
    }
}

void GameState::NearestAheadLevelContainGift()
{
    const int count = ClassicLevelCount();
    // Starts at the frontier itself, as that level's gift is still to be won: from frontier 8 it
    // tries 8, 9 and 10 and stores 10.
    for (int id = FrontierLevel(); id <= count; ++id) {
        if (LevelHasGift(id)) {
            userLocalData->ClassicModeData.NearestAheadLevelContainGift = id;
            return;
        }
    }
}

void GameState::GetClosestLevelIDContainGift()
{
    GetLastLevelContainGift();
    NearestAheadLevelContainGift();
}

void GameState::RestoreItemTest()
{
    // Needs an earlier SetCacheTestItemId; until then both set-aside ids are 0, and 0 would be
    // equipped.
    userLocalData->CurrentDecorationID = LastDecorId;
    userLocalData->CurrentThemeID = LastThemeId;
}

void GameState::SetCacheTestItemId()
{
    LastDecorId = userLocalData->CurrentDecorationID;
    LastThemeId = userLocalData->CurrentThemeID;
}

} // namespace GameData
