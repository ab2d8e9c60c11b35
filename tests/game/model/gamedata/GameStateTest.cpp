/*
 * Drives GameState through small tables written as CSV text and a player record, and checks level
 * progression, the gift pools and the search for gift levels. A test fills the tables, edits the
 * player and then calls State(), which builds the container on first use. The tables, player and
 * SDK are shared with the container by pointer, so tests can change them later and read the
 * effects directly. Reading `state` is valid only after State() or Playing() has run once.
 */
#include "game/model/gamedata/GameState.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "framework/blueprint/reader/InvalidDataException.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace BlueprintLocal;
using GameData::GameMode;
using GameData::GameState;
using GameData::UserLocalData;
using Publishing::AttributionEvents;

namespace {

// The column order must match LevelRow, which writes its values by position.
constexpr const char* LevelHeader =
    "LevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,Character\n";

// The size is quoted because it contains a comma. The tile text goes in bare, so it must hold no
// comma or quote. LevelRow(2, "Theme") gives 2,"3,3",false,[],[],Theme,10,0,false,boy.
std::string LevelRow(int id, const std::string& rewardType = "", const std::string& tiles = "[]")
{
    return std::to_string(id) + ",\"3,3\",false," + tiles + ",[]," + rewardType + ",10,0,false,boy\n";
}

// Levels 1 to `count`; `gifts` gives the reward type of some of them.
std::string Levels(int count, const std::vector<std::pair<int, std::string>>& gifts = {})
{
    std::string csv = LevelHeader;
    for (int id = 1; id <= count; ++id) {
        std::string reward;
        // Levels not listed keep an empty reward type. If a level is listed twice, the later entry
        // wins.
        for (const auto& [level, type] : gifts) {
            if (level == id) {
                reward = type;
            }
        }
        csv += LevelRow(id, reward);
    }
    return csv;
}

// Takes a set, so the keys are unique and ascending. An empty set gives the header alone, a table
// without bonus levels.
std::string Bonus(const std::set<int>& keys)
{
    std::string csv = LevelHeader;
    for (int key : keys) {
        csv += LevelRow(key);
    }
    return csv;
}

// ItemID,Price,Unlock rows.
std::string Items(const std::vector<std::tuple<int, float, std::string>>& rows)
{
    std::string csv = "ItemID,ItemName,Price,Unlock\n";
    for (const auto& [id, price, unlock] : rows) {
        csv +=
            std::to_string(id) + ",item" + std::to_string(id) + "," + std::to_string(price) + ",\"" + unlock + "\"\n";
    }
    return csv;
}

// The game state as the project container builds it: the tables and the player's record as given, the
// attribution component on its own object over a recording SDK.
class GameStateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GameBlueprintRegistry::RegisterAll(); }

    void SetUp() override
    {
        // The scene manager is static state, so it is cleared before and after each test;
        // otherwise the attribution object of one test could remain for the next.
        Engine::SceneManager::Reset();
        // The defaults are five classic levels, bonus levels after 2 and 4, and a single item in
        // each store table. Tests load other rows over them where they need to.
        classic->DeserializeFromCsv(Levels(5));
        bonus->DeserializeFromCsv(Bonus({2, 4}));
        decorations->DeserializeFromCsv(Items({{1, 0, "Gift"}}));
        themes->DeserializeFromCsv(Items({{1, 0, "Gift"}}));
    }
    void TearDown() override
    {
        // The container is null if the test never asked for the state. It is disposed before the
        // scene reset, while its objects still exist.
        if (container) {
            container->Dispose();
        }
        Engine::SceneManager::Reset();
    }

    // Builds the container only once, on the first call; later calls return the same state. A test
    // can therefore prepare its tables, player and log capture before GameState is constructed.
    GameState& State()
    {
        if (!container) {
            container = Engine::DiContainer::Create();
            container->BindInstance(classic);
            container->BindInstance(bonus);
            container->BindInstance(decorations);
            container->BindInstance(themes);
            container->BindInstance(player);
            // Bound under the interface, while the test keeps the concrete recorder and can read
            // the events from it.
            container->Bind<Engine::IAttributionSdk>().FromInstance(sdk).AsSingle();
            container->BindInstance(std::make_shared<Engine::SdkSettings>());
            container->Bind<AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
            container->Bind<GameState>().AsSingle();
            container->Start();
            state = container->Resolve<GameState>();
        }
        return *state;
    }

    // Plays `levelID` (a bonus level when `isBonus`) with the frontier at `max`.
    void Playing(int levelID, bool isBonus, int max)
    {
        player->ClassicModeData.MaxUnlockLevel = max;
        // Calling State() here also fills `state`, which the next line and many tests use
        // directly.
        State().CurrentLevelData = std::make_shared<GameData::LevelData>(isBonus ? bonus->GetDataById(levelID)
                                                                                 : classic->GetDataById(levelID));
        // Set by hand, because a level built from a record starts with this flag false, whichever
        // table the record came from.
        state->CurrentLevelData->IsBonusLevel = isBonus;
    }

    std::shared_ptr<ClassicLevelDataBlueprint> classic = std::make_shared<ClassicLevelDataBlueprint>();
    std::shared_ptr<BonusLevelDataBlueprint> bonus = std::make_shared<BonusLevelDataBlueprint>();
    std::shared_ptr<ShopDecorationDataBlueprint> decorations = std::make_shared<ShopDecorationDataBlueprint>();
    std::shared_ptr<ShopThemeDataBlueprint> themes = std::make_shared<ShopThemeDataBlueprint>();
    std::shared_ptr<UserLocalData> player = std::make_shared<UserLocalData>();
    std::shared_ptr<Engine::RecordingAttributionSdk> sdk = std::make_shared<Engine::RecordingAttributionSdk>();
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<GameState> state;
};

TEST_F(GameStateTest, TheNextLevelFollowsTheProgressionRule)
{
    struct Case {
        const char* name;
        int classicCount;
        std::set<int> bonusKeys;
        int level;
        bool isBonus;
        int max;
        int nextLevel;
        bool nextIsBonus;
        int maxAfter;
    };
    // Two rows show a whole round: winning classic 4 at frontier 4 leads to bonus 4 and raises the
    // frontier to 5, and finishing bonus 4 then leads to classic 5 with the frontier unchanged.
    // With three levels the frontier stays at 3, so the last level repeats.
    const Case cases[] = {
        {"a replay below the frontier unlocks nothing and skips the bonus level", 5, {2, 4}, 2, false, 5, 3, false, 5},
        {"a win at the frontier without a bonus record", 5, {2, 4}, 3, false, 3, 4, false, 4},
        {"a win at the frontier with a bonus record", 5, {2, 4}, 4, false, 4, 4, true, 5},
        {"the bonus level's successor is the raised frontier", 5, {2, 4}, 4, true, 5, 5, false, 5},
        {"a skip of the first level at the frontier", 5, {2, 4}, 1, false, 1, 2, false, 2},
        {"the last classic level is played again", 3, {2}, 3, false, 3, 3, false, 3},
        {"the last classic level's bonus level", 3, {3}, 3, false, 3, 3, true, 3},
        {"after the last bonus level the last classic level again", 3, {3}, 3, true, 3, 3, false, 3},
        {"a level above the frontier raises it by one only", 5, {}, 4, false, 2, 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same table objects are loaded again for each case. The cases with three levels rely
        // on the new rows replacing the earlier five.
        classic->DeserializeFromCsv(Levels(c.classicCount));
        bonus->DeserializeFromCsv(Bonus(c.bonusKeys));
        Playing(c.level, c.isBonus, c.max);
        State().OnNextLevel();
        ASSERT_TRUE(state->CurrentLevelData);
        EXPECT_EQ(state->CurrentLevelData->LevelID, c.nextLevel);
        EXPECT_EQ(state->CurrentLevelData->IsBonusLevel, c.nextIsBonus);
        EXPECT_EQ(player->ClassicModeData.MaxUnlockLevel, c.maxAfter);
    }
}

TEST_F(GameStateTest, ABonusLevelRemembersTheClassicLevelItFollowsAndEveryCallIsAnAchievedLevel)
{
    Playing(4, false, 4);
    state->OnNextLevel();
    ASSERT_TRUE(state->PreviousLevelData);
    EXPECT_EQ(state->PreviousLevelData->LevelID, 4);
    EXPECT_FALSE(state->PreviousLevelData->IsBonusLevel);
    state->OnNextLevel(); // classic 5
    // Level 2 has a bonus record, but with the frontier at 5 this counts as a replay.
    Playing(2, false, 5);
    state->OnNextLevel(); // a replay
    // Three calls, three events: the win, the finished bonus level and the replay each report one.
    EXPECT_EQ(sdk->EventNames(), (std::vector<std::string>(3, "af_level_achieved")));
    for (const auto& event : sdk->Events()) {
        EXPECT_TRUE(event.values.empty());
    }
}

TEST_F(GameStateTest, AStoredFrontierOutsideTheClassicLevelsIsBroughtBackOnce)
{
    // Capturing starts before the state is built, so messages from its construction would be
    // counted as well.
    Engine::LogCapture log;
    player->ClassicModeData.MaxUnlockLevel = 9;
    State().UpdateToMaxLevelUnlock();
    EXPECT_EQ(state->CurrentLevelData->LevelID, 5);
    EXPECT_EQ(player->ClassicModeData.MaxUnlockLevel, 5);
    state->ChangeClassicMode();
    // Exactly one message after two calls: the first stores the corrected 5, so the second finds
    // nothing to correct.
    EXPECT_EQ(log.Count("MaxUnlockLevel 9 is outside the classic levels 1 to 5; it becomes 5"), 1u);

    state->OnNextLevel();
    EXPECT_EQ(state->CurrentLevelData->LevelID, 5) << "the last level again";

    // The other end of the range: 0 lies below the first level and is raised to 1.
    player->ClassicModeData.MaxUnlockLevel = 0;
    state->ChangeClassicMode();
    EXPECT_EQ(state->CurrentLevelData->LevelID, 1);
    EXPECT_EQ(player->ClassicModeData.MaxUnlockLevel, 1);
}

TEST_F(GameStateTest, ALevelThatFailsToBuildLeavesTheProgressAndTheCurrentLevelAsTheyWere)
{
    std::string csv = LevelHeader;
    // The row of level 3 loads, since its tile text is only a string to the table. The error comes
    // when OnNextLevel builds that level.
    csv += LevelRow(1) + LevelRow(2) + LevelRow(3, "", "not-json");
    classic->DeserializeFromCsv(csv);
    bonus->DeserializeFromCsv(Bonus({}));
    Playing(2, false, 2);
    auto before = state->CurrentLevelData;
    EXPECT_THROW(state->OnNextLevel(), Engine::FormatException);
    EXPECT_EQ(player->ClassicModeData.MaxUnlockLevel, 2);
    // Compares pointers, so even an equal but newly built level would fail.
    EXPECT_EQ(state->CurrentLevelData, before);

    EXPECT_THROW(state->UpdateOpenClassicLevel(7),
                 Kelvane::Scripts::BlueprintFlow::BlueprintReader::InvalidDataException);
    state->CurrentLevelData.reset();
    // Without a current level there is nothing to advance from, and this is an error of its own
    // type.
    EXPECT_THROW(state->OnNextLevel(), Engine::InvalidOperationException);
    EXPECT_EQ(state->GetTotalLevelOfMode(GameMode::Classic), 3);
    EXPECT_EQ(state->GetTotalLevelOfMode(GameMode::Trap), 1);
}

// Pools from the store tables and the player's lists: each item joins the pool its Unlock word names unless the
// player unlocked or bought it; a handed-out gift stays out of the gift pool only.
TEST_F(GameStateTest, ThePoolsTakeWhatThePlayerHasNeitherUnlockedNorBought)
{
    // Each row stands for one case. Item 1 is in all three player lists, 6 and 9 were handed out,
    // 7 is bought and 8 unlocked. Item 5 names no known pool, and " Gift " with blanks still
    // counts as the gift word.
    decorations->DeserializeFromCsv(Items({{1, 0, "Gift"},
                                           {2, 30, " Gift "},
                                           {3, 10, "Ads"},
                                           {4, 20, "Daily"},
                                           {5, 10, "Shop"},
                                           {6, 15, "Gift"},
                                           {7, 5, "Gift"},
                                           {8, 5, "Ads"},
                                           {9, 5, "Ads"}}));
    themes->DeserializeFromCsv(Items({{1, 0, "Gift"}, {2, 50, "Daily"}, {3, 60, "Gift"}}));
    player->UnlockedDecorationIDList = {1, 8};
    player->LockedDecorationIDList = {1, 6, 9};
    player->OwnedDecorationIDList = {1, 7};
    State().AddDecorationIDToRandomPool();
    EXPECT_EQ(state->decorationGetByGift, (std::vector<int>{2}));
    EXPECT_EQ(state->decorationGetByAds, (std::vector<int>{3, 9}))
        << "a handed-out item may still be unlocked by advert";
    EXPECT_EQ(state->decorationGetByDaily, (std::vector<int>{4}));
    EXPECT_EQ(state->themeGetByGift, (std::vector<int>{3}));
    EXPECT_TRUE(state->themeGetByAds.empty());
    EXPECT_EQ(state->themeGetByDaily, (std::vector<int>{2}));

    std::vector<int> pool;
    // The result and the insertion are separate: the handed-out item 6 returns true yet is not
    // added, as the empty pool below confirms.
    EXPECT_TRUE(state->AddDecorationIfNotInOwnList("Gift", decorations->GetDataById(6), pool)) << "handed out";
    EXPECT_FALSE(state->AddDecorationIfNotInOwnList("Ads", decorations->GetDataById(2), pool)) << "another word";
    EXPECT_FALSE(state->AddDecorationIfNotInOwnList("Gift", decorations->GetDataById(7), pool)) << "bought";
    EXPECT_TRUE(pool.empty());
}

TEST_F(GameStateTest, AGiftHandOutTakesTheCheapestItemFirstAndNeverTheSameTwice)
{
    decorations->DeserializeFromCsv(
        Items({{1, 0, "Gift"}, {2, 30, "Gift"}, {3, 10, "Gift"}, {4, 20, "Gift"}, {5, 10, "Gift"}}));
    State().AddDecorationIDToRandomPool();
    state->AddDecorationIDToRandomPool(); // a second filling repeats every entry
    // Item 1 is absent although it is a gift, because a fresh player record already holds it. The
    // other items keep table order, once per filling.
    ASSERT_EQ(state->decorationGetByGift, (std::vector<int>{2, 3, 4, 5, 2, 3, 4, 5}));

    // With an empty pool and nothing handed out yet the answer is -1, the same as for a word that
    // names no pool.
    EXPECT_EQ(state->GetLowestPriceInPool("Theme"), -1) << "an empty pool before any hand-out";
    EXPECT_EQ(state->GetLowestPriceInPool(""), -1);
    EXPECT_EQ(state->GetLowestPriceInPool("Hat"), -1);

    std::vector<int> handedOut;
    for (int i = 0; i < 5; ++i) {
        handedOut.push_back(state->GetLowestPriceInPool("Decoration"));
    }
    // Prices 10, 10, 20 and 30: items 3 and 5 tie, and the one earlier in the pool goes first.
    // Each hand-out must also remove the item's second entry, or 3 would appear twice.
    EXPECT_EQ(handedOut, (std::vector<int>{3, 5, 4, 2, 2})) << "then the empty pool repeats the last one";
    EXPECT_EQ(state->lowestPriceDecorationGetByGift, 2);
    EXPECT_EQ(player->LockedDecorationIDList, (std::vector<int>{1, 3, 5, 4, 2}));
    EXPECT_TRUE(state->decorationGetByGift.empty());
}

TEST_F(GameStateTest, AnItemUnlockedOrBoughtSinceThePoolWasFilledIsNeverHandedOut)
{
    decorations->DeserializeFromCsv(Items({{1, 0, "Gift"}, {2, 10, "Gift"}, {3, 20, "Gift"}, {4, 30, "Gift"}}));
    State().AddDecorationIDToRandomPool();
    // The pool already holds 2, 3 and 4 at this point, so only a fresh look at the player's lists
    // during the hand-out can exclude the two cheaper items.
    player->UnlockedDecorationIDList.push_back(2);
    player->OwnedDecorationIDList.push_back(3);
    EXPECT_EQ(state->GetLowestPriceInPool("Decoration"), 4);
    // The pool is now empty, so the last item is returned again without a second entry in the
    // locked list.
    EXPECT_EQ(state->GetLowestPriceInPool("Decoration"), 4);
    EXPECT_EQ(player->LockedDecorationIDList, (std::vector<int>{1, 4}));
}

TEST_F(GameStateTest, TheGiftProgressBarFindsTheGiftLevelsAroundTheFrontier)
{
    // A reward type of blanks alone counts as no gift, while " Theme " with blanks around it does
    // count. Gifts therefore lie on levels 2 and 5.
    classic->DeserializeFromCsv(Levels(6, {{2, "Decoration"}, {3, "   "}, {5, " Theme "}}));
    struct Case {
        int max;
        int last;
        int nearest;
    };
    // A value a search does not find keeps what was stored (-7).
    const Case cases[] = {{1, -7, 2}, {2, -7, 2}, {3, 2, 5}, {4, 2, 5}, {5, 2, 5}, {6, 5, -7}, {9, 5, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("MaxUnlockLevel " + std::to_string(c.max));
        player->ClassicModeData.MaxUnlockLevel = c.max;
        // Both values are reset for each case, so a result left from the previous one cannot pass
        // for a find.
        player->ClassicModeData.LastLevelContainGift = -7;
        player->ClassicModeData.NearestAheadLevelContainGift = -7;
        State().GetClosestLevelIDContainGift();
        EXPECT_EQ(player->ClassicModeData.LastLevelContainGift, c.last);
        EXPECT_EQ(player->ClassicModeData.NearestAheadLevelContainGift, c.nearest);
    }
}

TEST_F(GameStateTest, TheGiftProgressBarLogsAMissingLevelAndGoesOn)
{
    std::string csv = LevelHeader;
    csv += LevelRow(1, "Theme") + LevelRow(3) + LevelRow(4, "Theme"); // three records, no level 2
    classic->DeserializeFromCsv(csv);
    // From frontier 3 the search goes down to 2, logs that it is missing and still reaches the
    // gift on level 1.
    player->ClassicModeData.MaxUnlockLevel = 3;
    Engine::LogCapture log;
    State().GetLastLevelContainGift();
    EXPECT_EQ(player->ClassicModeData.LastLevelContainGift, 1);
    EXPECT_EQ(log.Count("doesn't contain Id 2"), 1u);

    player->ClassicModeData.MaxUnlockLevel = 2;
    state->NearestAheadLevelContainGift();
    EXPECT_EQ(player->ClassicModeData.NearestAheadLevelContainGift, 0) << "level 2 missing, level 3 has no gift";
    EXPECT_EQ(log.Count("doesn't contain Id 2"), 2u);
}

} // namespace
