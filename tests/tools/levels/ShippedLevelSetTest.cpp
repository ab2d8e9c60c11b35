/*
 * Holds the shipped level tables, their designs and their stored solutions to each other. The
 * tests share one loaded set and check its rules, the order in which new kinds of play appear, the
 * gift hand-out and whether each stored solution still wins. The gift test is the only one that
 * builds a container with the game's own state, and it resets the scene manager before and after.
 * Most checks record a failure and carry on, so one run can name several faulty levels.
 */
#include "engine/di/DiContainer.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/RecordingAttributionSdk.h"
#include "engine/sdk/SdkSettings.h"
#include "game/model/gamedata/GameState.h"
#include "tests/tools/levels/LevelFixtures.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/SolutionStore.h"
#include "tools/levels/TextFile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Lanternfall::Levels;
using namespace Lanternfall::Levels::Testing;

namespace {

// Loaded on the first call and shared from then on. If loading throws, the static stays unset and
// the next caller tries again.
const LevelSet& Shipped()
{
    static const LevelSet set = LevelSet::Load(TablesFolder());
    return set;
}

// Stays in the source tree even when LANTERNFALL_ASSETS points the tables elsewhere, so the
// solutions are then held against those other tables.
std::string SolutionsFolder()
{
    return SourceRoot() + "/tests/data/levels/solutions";
}

std::string Name(const LevelSet::Entry& entry)
{
    return LevelChecks::Name(entry.level->level.LevelID, entry.kind == LevelTable::Kind::Bonus);
}

TEST(ShippedLevelSet, HoldsAHundredClassicAndTwentyBonusLevelsThatKeepEveryRule)
{
    const auto& set = Shipped();
    // Lower bounds, so the set can grow without a change here.
    EXPECT_GE(set.classic.size(), 100u);
    EXPECT_GE(set.bonus.size(), 20u);
    for (const auto& problem : LevelChecks::Set(set.classic, set.bonus, set.tables)) {
        ADD_FAILURE() << problem;
    }
}

// The tables are written from the designs (tools/levels/update.sh); a table edited by hand, or a design
// changed without writing the tables again, fails here.
TEST(ShippedLevelSet, TheTablesAreTheirDesignsWritten)
{
    for (bool bonus : {false, true}) {
        const std::string design = SourceRoot() + "/tools/levels/designs/" + (bonus ? "bonus.txt" : "classic.txt");
        std::vector<BlueprintLocal::LevelDataRecord> records;
        for (const auto& level : LevelDesigns::Parse(TextFile::Read(design), design)) {
            records.push_back(LevelDesigns::ToRecord(level));
        }
        // The designs may stand in any order in their file, while the expected table text is made
        // from records in order of ID.
        std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.LevelID < b.LevelID; });
        const std::string table = TablesFolder() + (bonus ? "/BonusLevelData.csv" : "/ClassicLevelData.csv");
        // Compares the whole text, so the heading lines and the quoting count as much as the
        // values.
        EXPECT_EQ(TextFile::Read(table), LevelDesigns::TableText(records, bonus))
            << table << " differs from " << design << ": run tools/levels/update.sh";
    }
}

// Drawing first, with its tutorial hints; then each kind of play comes first alone, or with at most one kind
// met before, and the set uses them all.
TEST(ShippedLevelSet, EachKindOfPlayIsMetAloneBeforeItIsCombined)
{
    const auto& set = Shipped();
    const std::set<std::string> kinds{"hole",     "thorn",   "teleport", "box",   "gate",
                                      "gun_fire", "gun_ice", "timer",    "night", "light"};
    std::set<std::string> met;
    // True as long as every level so far was a tutorial level. It is tested before it is updated,
    // so with tutorials at 1, 2 and 4, level 3 turns it false and level 4 fails.
    bool tutorials = true;
    for (const auto& entry : set.classic) {
        const auto& level = entry.level;
        std::vector<std::string> problems;
        auto mechanics = LevelChecks::Mechanics(level, LevelGrid::Build(level, problems));
        if (level.Tutorial) {
            EXPECT_TRUE(tutorials) << "tutorial level " << level.LevelID
                                   << " comes after the first level without hints";
            EXPECT_TRUE(mechanics.empty()) << "tutorial level " << level.LevelID << " teaches drawing only";
        }
        tutorials = tutorials && level.Tutorial;
        for (const auto& kind : mechanics) {
            if (met.contains(kind)) {
                continue;
            }
            // Night and its lights are one kind of play.
            size_t others = 0;
            // Counts the kinds that share the level with the new one. If "box" is new in a level
            // with hole, gate and box, the count is 2 and the level fails. If "light" is new
            // beside night and hole, night is left out, the count is 1 and the level passes.
            for (const auto& other : mechanics) {
                others +=
                    other != kind && !(kind == "night" && other == "light") && !(kind == "light" && other == "night")
                        ? 1
                        : 0;
            }
            EXPECT_LE(others, 1u) << "classic level " << level.LevelID << " brings in \"" << kind << "\" with "
                                  << others << " other kinds of play";
        }
        // Added only after the loop; done earlier, every kind of this level would look already met
        // and nothing would be checked.
        met.insert(mechanics.begin(), mechanics.end());
    }
    EXPECT_GE(std::count_if(set.classic.begin(), set.classic.end(), [](const auto& e) { return e.level.Tutorial; }), 2);
    for (const auto& kind : kinds) {
        EXPECT_TRUE(met.contains(kind)) << "no classic level has \"" << kind << "\"";
    }
    EXPECT_FALSE(set.bonus.empty()) << "coins come with the bonus levels";
}

// The progression and the gift hand-out of the game itself: a player who wins every level in order, at the
// frontier, is handed every item of both gift pools, each by its own gift level.
TEST(ShippedLevelSet, APlayerWhoWinsEveryLevelIsHandedEveryGiftItem)
{
    Engine::SceneManager::Reset();
    const auto& set = Shipped();
    // Fills a table through the game's own CSV reader and hands the pointer back, so each table
    // below keeps its own type and is made in one expression.
    auto readTable = [](auto table, const std::string& name) {
        table->DeserializeFromCsv(TextFile::Read(TablesFolder() + "/" + name + ".csv"));
        return table;
    };
    auto classic = readTable(std::make_shared<BlueprintLocal::ClassicLevelDataBlueprint>(), "ClassicLevelData");
    auto bonus = readTable(std::make_shared<BlueprintLocal::BonusLevelDataBlueprint>(), "BonusLevelData");
    auto decorations = readTable(std::make_shared<BlueprintLocal::ShopDecorationDataBlueprint>(), "ShopDecorationData");
    auto themes = readTable(std::make_shared<BlueprintLocal::ShopThemeDataBlueprint>(), "ShopThemeData");
    auto player = std::make_shared<GameData::UserLocalData>();
    auto container = Engine::DiContainer::Create();
    container->BindInstance(classic);
    container->BindInstance(bonus);
    container->BindInstance(decorations);
    container->BindInstance(themes);
    container->BindInstance(player);
    container->Bind<Engine::IAttributionSdk>()
        .FromInstance(std::make_shared<Engine::RecordingAttributionSdk>())
        .AsSingle();
    container->BindInstance(std::make_shared<Engine::SdkSettings>());
    container->Bind<Publishing::AttributionEvents>().FromNewComponentOnNewGameObject().AsSingle();
    container->Bind<GameData::GameState>().AsSingle();
    container->Start();
    auto state = container->Resolve<GameData::GameState>();

    state->AddDecorationIDToRandomPool();
    // The pools are copied before the first win, because the end of the test compares what was
    // handed out with the pools as they stood at the start.
    const std::set<int> decorationPool(state->decorationGetByGift.begin(), state->decorationGetByGift.end());
    const std::set<int> themePool(state->themeGetByGift.begin(), state->themeGetByGift.end());
    // The 2 stands for the items the player starts with. With, say, 10 decorations and 8 themes,
    // of which 3 and 2 are unlocked by adverts, 10 + 8 - 2 - 3 - 2 = 11 gifts must remain. As the
    // pools are sets, an item listed twice in one pool would also break the sum.
    EXPECT_EQ(decorationPool.size() + themePool.size(), decorations->Count() + themes->Count() - 2 -
                                                            state->decorationGetByAds.size() -
                                                            state->themeGetByAds.size())
        << "every item the player does not start with is a gift or an advert unlock";

    state->UpdateToMaxLevelUnlock();
    std::map<std::string, std::set<int>> handed;
    // The number of classic levels serves as the last ID, which holds only while the IDs run from
    // 1 without gaps.
    const int last = static_cast<int>(set.classic.size());
    // The limit ends the loop if the last level never comes up. Bonus levels take turns as well,
    // so it has to stay above the classic and bonus levels together; stopping short shows up as
    // missing items below.
    for (int played = 0; played < 200; ++played) {
        auto level = state->CurrentLevelData;
        ASSERT_TRUE(level);
        const std::string type = level->LevelRewardType;
        int frontier = player->ClassicModeData.MaxUnlockLevel;
        // Read before OnNextLevel moves the player on. On a level without a gift the type is empty
        // and the result is not used.
        int item = state->GetLowestPriceInPool(type);
        if (!type.empty()) {
            EXPECT_FALSE(level->IsBonusLevel);
            EXPECT_EQ(level->LevelID, frontier) << "a gift is claimed at the frontier only";
            // The insert fails for an item already handed out, which catches a pool that offers
            // the same item twice.
            EXPECT_TRUE(handed[type].insert(item).second)
                << "classic level " << level->LevelID << " hands out " << type << " " << item << " again";
        }
        // Comes after the gift check, so the last level's gift still counts. The bonus test is
        // needed because a bonus level is numbered after a classic one and could end the loop
        // early.
        if (!level->IsBonusLevel && level->LevelID == last) {
            break;
        }
        state->OnNextLevel();
    }
    // If no level gave this type, the lookup creates an empty set, which differs from any pool
    // that has items.
    EXPECT_EQ(handed["Decoration"], decorationPool);
    EXPECT_EQ(handed["Theme"], themePool);
    container->Dispose();
    Engine::SceneManager::Reset();
}

// Every level has its proven solution stored, made for the level as it is now, and it still wins in the play
// model in every tolerance variant. A level whose solution fails is named; run tools/levels/update.sh.
TEST(ShippedLevelSet, EveryLevelsStoredSolutionWinsInThePlayModel)
{
    const auto& set = Shipped();
    std::map<std::string, StoredSolution> stored;
    for (const auto& solution : SolutionStore::ReadIndex(SolutionsFolder())) {
        // The first entry for a script is kept and a second one is reported, not silently swapped
        // in.
        EXPECT_TRUE(stored.emplace(solution.script, solution).second) << solution.script << " is listed twice";
    }
    std::set<std::string> used;
    for (const auto& entry : set.PlayOrder()) {
        const std::string name = Name(entry);
        const std::string script = SolutionStore::ScriptName(entry.kind, entry.level->level.LevelID);
        // Noted before the checks that can skip the level, so a script that is out of date or
        // fails is not also reported below as belonging to no level.
        used.insert(script);
        auto it = stored.find(script);
        if (it == stored.end()) {
            ADD_FAILURE() << name << " has no stored solution";
            continue;
        }
        // The digest covers the kind, ID, tiles, elements, timer and tutorial flag, so changing
        // coins or the character does not ask for a new proof. Testing it first keeps an old
        // script from being played on a changed level.
        if (it->second.digest != entry.level->digest) {
            ADD_FAILURE() << name << " changed since its solution was proven";
            continue;
        }
        auto entries = Engine::InputScript::LoadFile(SolutionsFolder() + "/" + script).Entries();
        std::vector<std::string> problems;
        SolutionSummary summary;
        if (!set.SolverFor(entry)->Prove(entries, problems, &summary)) {
            ADD_FAILURE() << name << ": " << problems.front();
            continue;
        }
        // A script can still win but on another frame after a change in the play model; the
        // solution holds then, but the numbers in the index do not.
        EXPECT_EQ(summary.winFrame, it->second.summary.winFrame) << name << ": the index is stale";
        if (entry.level->level.IsNight) {
            EXPECT_GT(summary.lights, 0) << name << ": a night level's way passes a light";
        }
    }
    // The other direction: a script left behind by a removed or renumbered level.
    for (const auto& [script, solution] : stored) {
        EXPECT_TRUE(used.contains(script)) << script << " solves no level of the tables";
    }
}

// Where thorns and guns come in, their timing is part of the way: the first level of each makes the boy
// cross one.
TEST(ShippedLevelSet, TheFirstThornAndGunLevelsAreCrossedOnTime)
{
    const auto& set = Shipped();
    std::map<std::string, int> crossings;
    for (const auto& solution : SolutionStore::ReadIndex(SolutionsFolder())) {
        // Bonus solutions are left out because the map is keyed by the level number alone, and a
        // bonus level can share its number with a classic one.
        if (solution.kind == LevelTable::Kind::Classic) {
            crossings[std::to_string(solution.level)] = solution.summary.timedCrossings;
        }
    }
    std::set<std::string> met;
    for (const auto& entry : set.classic) {
        std::vector<std::string> problems;
        for (const auto& kind : LevelChecks::Mechanics(entry.level, LevelGrid::Build(entry.level, problems))) {
            // The kind is tested before the insert, so only these three names enter the set and
            // the final count of 3 means that each was found. The insert succeeds once per kind,
            // which picks out its first level.
            if ((kind == "thorn" || kind == "gun_fire" || kind == "gun_ice") && met.insert(kind).second) {
                // A level without a stored solution reads as 0 crossings here and fails too.
                EXPECT_GT(crossings[std::to_string(entry.level.LevelID)], 0)
                    << "classic level " << entry.level.LevelID << " brings in " << kind << " but its way avoids it";
            }
        }
    }
    EXPECT_EQ(met.size(), 3u);
}

} // namespace
