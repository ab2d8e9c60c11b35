/*
 * Loads the game's shipped CSV tables and JSON templates from the assets folder and checks that
 * they agree with the code and with one another. The fixture registers the game tables once, then
 * each test parses what it needs afresh through Read, ReadJson or ReadTemplate, so no parsed table
 * passes from one test to the next. The tests cover registration, parsing, parameter values,
 * speeds against collider sizes, template keys, levels and store data. A missing file is recorded
 * as a failure and replaced by an empty value, so one run can report several missing files.
 */
#include "framework/blueprint/reader/BlueprintClass.h"
#include "framework/blueprint/reader/BlueprintRegistry.h"
#include "framework/blueprint/reader/CsvHelper.h"
#include "framework/blueprint/reader/CsvReader.h"
#include "framework/blueprint/types/RecordMembers.h"
#include "game/model/blueprint/BonusLevelDataBlueprint.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/blueprint/DailyRewardDataBlueprint.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ModeDataBlueprint.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopLineRenderData.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/blueprint/ThemeReferentDataBlueprint.h"
#include "game/model/gamedata/LevelData.h"
#include "tools/levels/LevelChecks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

using namespace BlueprintLocal;
using namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader;
using GameData::LevelData;

namespace {

// The environment variable wins over the path compiled into the test. Only its presence counts: a
// variable set to empty text is still used, and the table paths then start at "/Resources".
std::string AssetsFolder()
{
    if (const char* folder = std::getenv("LANTERNFALL_ASSETS")) {
        return folder;
    }
    return LANTERNFALL_SOURCE_ASSETS;
}

// Takes the path without folder or extension, as the reader attribute states it: "MiscParam"
// becomes <assets>/Resources/BlueprintData/MiscParam.csv. Binary mode hands the bytes to the
// parser without any change of line endings.
std::string ReadTable(std::string_view dataPath)
{
    const std::string path = AssetsFolder() + "/Resources/BlueprintData/" + std::string(dataPath) + ".csv";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with
        // empty text and may report further failures that follow from this one.
        ADD_FAILURE() << "missing table " << path;
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Asks the table type itself for its path, so a test cannot pair a table with the wrong file.
// Works only for types that have a static BlueprintReader. Each call reads the file again and
// returns an independent table.
template <class Table> Table Read()
{
    Table table;
    table.DeserializeFromCsv(ReadTable(Table::BlueprintReader.DataPath()));
    return table;
}

class ShippedTables : public ::testing::Test {
protected:
    // The registry is reached through static functions, so one registration before the suite's
    // first test serves all of them.
    static void SetUpTestSuite() { GameBlueprintRegistry::RegisterAll(); }
};

struct Expected {
    std::type_index type;
    std::string_view dataPath;
    std::string_view key;
};

// Looks up each expected type in the registry and compares its file and key column. It checks in
// one direction only: a registered table that is not in the list passes unnoticed here, so a new
// table needs its own row.
TEST_F(ShippedTables, EveryGameTableIsRegisteredWithItsFileAndKeyColumn)
{
    // The key column is compared letter by letter: PencilColorData uses "ItemId" where the shop
    // tables use "ItemID".
    const Expected expected[] = {
        {typeid(ClassicLevelDataBlueprint), "ClassicLevelData", "LevelID"},
        {typeid(BonusLevelDataBlueprint), "BonusLevelData", "LevelID"},
        {typeid(ShopDecorationDataBlueprint), "ShopDecorationData", "ItemID"},
        {typeid(ShopThemeDataBlueprint), "ShopThemeData", "ItemID"},
        {typeid(PencilColorDataBlueprint), "PencilColorData", "ItemId"},
        {typeid(ThemeReferentDataBlueprint), "ThemeReferentData", "PlayerID"},
        {typeid(ModeDataBlueprint), "ModeData", "ModeID"},
        {typeid(DailyRewardDataBlueprint), "DailyRewardData", "ID"},
        {typeid(ShopLineRenderData::ShopLineRenderDataBlueprint), "ShopLineRenderData", "ItemID"},
        {typeid(MiscParamBlueprint), "MiscParam", "ID"},
    };
    auto tables = BlueprintRegistry::Tables();
    for (const auto& e : expected) {
        auto it =
            std::find_if(tables.begin(), tables.end(), [&](const BlueprintClass* c) { return c->Type() == e.type; });
        // A fatal assertion, because the next line dereferences the iterator. The two attribute
        // pointers below are asserted for the same reason before they are used.
        ASSERT_NE(it, tables.end()) << e.dataPath;
        const BlueprintClass& table = **it;
        SCOPED_TRACE(table.FullName());
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the name begins with the prefix.
        EXPECT_EQ(table.FullName().rfind("BlueprintLocal.", 0), 0u);
        ASSERT_NE(table.ReaderAttribute(), nullptr);
        EXPECT_EQ(table.ReaderAttribute()->DataPath(), e.dataPath);
        EXPECT_TRUE(table.ReaderAttribute()->IsLoadFromResource());
        EXPECT_EQ(table.ReaderAttribute()->BlueprintScope(), BlueprintScope::Both);
        ASSERT_NE(table.HeaderKeyAttribute(), nullptr);
        EXPECT_EQ(table.HeaderKeyAttribute()->HeaderKey(), e.key);
        EXPECT_TRUE(table.CanCreate());
    }
}

// Every registered table reads its shipped file with the real readers, as the table load does.
TEST_F(ShippedTables, EveryShippedTableParses)
{
    for (const BlueprintClass* table : BlueprintRegistry::Tables()) {
        // Leaves out tables registered from other namespaces, which have no promise of a shipped
        // file in this folder.
        if (table->FullName().rfind("BlueprintLocal.", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(table->FullName());
        // Creates the table through the registry rather than by its C++ type, so a newly
        // registered game table is covered without a change to this test.
        auto reader = table->Create();
        EXPECT_NO_THROW(reader->DeserializeFromCsv(ReadTable(table->ReaderAttribute()->DataPath())));
    }
}

TEST_F(ShippedTables, EveryMiscParamParameterReadsFromTheShippedSheet)
{
    // The by-column reader ignores rows it does not know and keeps members no row names, so the sheet's
    // names are checked against the member list both ways.
    const std::string text = ReadTable("MiscParam");
    // Collects the first column as raw text with a plain CsvReader, apart from the by-column
    // reader, so that a misspelt name stays visible.
    std::set<std::string> rows;
    CsvReader reader(text, CsvHelper::CsvDataReaderOptions(), "MiscParam");
    EXPECT_EQ(reader.HeaderRecord(), (std::vector<std::string>{"ID", "Value"}));
    while (reader.Read()) {
        // The insert reports false for a name already present. Without this check a repeated row
        // would vanish in the set and the comparison below would still succeed.
        EXPECT_TRUE(rows.insert(std::string(reader.GetField(0))).second) << "twice: " << reader.GetField(0);
        EXPECT_FALSE(reader.GetField(1).empty()) << reader.GetField(0);
    }
    std::set<std::string> members;
    for (const auto& member : Kelvane::Scripts::BlueprintFlow::TypeConversion::MembersOf<MiscParamBlueprint>()) {
        members.insert(member.MemberName());
    }
    // Pins the number of parameters. Adding or removing one means changing the class, the sheet
    // and this number together.
    EXPECT_EQ(members.size(), 40u);
    // Equal sets rule out both a row without a member and a member without a row.
    EXPECT_EQ(rows, members);

    // Names and lists that are tied to other data are compared exactly, while most of the tuning
    // values below need only be positive or in the right order, so they can be rebalanced without
    // touching the test.
    auto misc = Read<MiscParamBlueprint>();
    EXPECT_EQ(misc.CellID, "cell");
    EXPECT_EQ(misc.PlayerTag, "Player");
    EXPECT_EQ(misc.WallTag, "Wall");
    EXPECT_EQ(misc.CoinID, "coin");
    EXPECT_EQ(misc.PencilID, "pencil_marker");
    EXPECT_EQ(misc.ProjectileFireID, "projectile_fire");
    EXPECT_EQ(misc.ProjectileIceID, "projectile_ice");
    EXPECT_EQ(misc.TeleportID, (std::vector<std::string>{"teleport_1", "teleport_2"}));
    EXPECT_EQ(misc.CantDrawTag, (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(misc.OffsetMap, (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(misc.LevelShowRate, (std::vector<int>{2, 4, 10}));
    EXPECT_EQ(misc.DaySendNotifyWhenCloseApp, (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(misc.DecorationRewardType, "Decoration");
    EXPECT_EQ(misc.ThemeRewardType, "Theme");
    EXPECT_EQ(misc.CollectCoinToAdd, 1);
    EXPECT_GT(misc.CoinRewardInStore, 0);
    EXPECT_GT(misc.TimeShowReviewApp, 0);
    EXPECT_FALSE(misc.DontEnoughCoinContent.empty());
    EXPECT_FALSE(misc.BuyItemSucceedContent.empty());
    EXPECT_GT(misc.PointOuterRadius, misc.PointInnerRadius);
    EXPECT_GT(misc.LineWidth, 0.0f);
    EXPECT_GT(misc.GunShootDelay, 0.0f);
    EXPECT_GT(misc.ThornActiveDelay, 0.0f);
    EXPECT_GT(misc.ButtonDurationChange, 0.0f);
}

// A missing file gives an empty object, on which contains() is simply false. Malformed JSON throws
// from parse instead, which ends the calling test as a failure.
nlohmann::json ReadJson(const std::string& relative)
{
    std::ifstream file(AssetsFolder() + "/" + relative, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "missing " << relative;
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(file);
}

// The template that the catalog files under `key`.
nlohmann::json ReadTemplate(const std::string& key)
{
    const nlohmann::json catalog = ReadJson("catalog.json");
    const auto& entries = catalog.at("assets");
    // The contains() test has to come first: the catalog is const, and operator[] on a const json
    // object requires the key to exist. A missing "type" reads as empty text and so counts as no
    // template.
    if (!entries.contains(key) || entries[key].value("type", "") != "template") {
        ADD_FAILURE() << "the catalog has no template \"" << key << "\"";
        return nlohmann::json::object();
    }
    return ReadJson(entries[key].at("path").get<std::string>());
}

// The fields of the first component of `type` on `object` (a template object), or null.
const nlohmann::json* ComponentFields(const nlohmann::json& object, std::string_view type)
{
    // The returned pointer refers into `object`, so the caller must keep that object alive while
    // it uses the fields. An object without components is an ordinary case and gives null.
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const auto& component : object.at("components")) {
        if (component.value("type", "") == type) {
            return &component.at("fields");
        }
    }
    return nullptr;
}

// Speeds against the physics conventions and the shipped colliders: a 0.02 s step, 60 rendered frames per
// second, walls 0.1 thick and the smallest trigger radius 0.2 (the coin).
TEST_F(ShippedTables, SpeedsKeepThePencilAndProjectilesBelowOneColliderPerStep)
{
    // One step covers speed * 0.02 units. A body that is not swept is tested only where each step
    // ends, so a longer move could carry it from one side of a 0.1 wall to the other unnoticed.
    constexpr float step = 0.02f, frame = 1.0f / 60.0f, wallThickness = 0.1f, smallestTrigger = 0.2f;
    auto misc = Read<MiscParamBlueprint>();

    // The pencil: its slowest steering stays below a wall and its own size per step; faster steering (far
    // from the finger) covers step / MaxRangeToAddLine of the distance per step, so it never overshoots, and
    // its body is swept so that no wall or box is passed at any speed.
    const nlohmann::json line = ReadTemplate(misc.LineDrawerID);
    // Points into `line`, which therefore has to outlive every use of it below. The pencil is
    // recognised by its PencilDrawer component, not by its name or position among the children.
    const nlohmann::json* pencil = nullptr;
    ASSERT_TRUE(line.contains("children"));
    for (const auto& child : line.at("children")) {
        if (ComponentFields(child, "PencilDrawer") != nullptr) {
            pencil = &child;
        }
    }
    ASSERT_NE(pencil, nullptr) << "the line template has no pencil";
    const float pencilRadius = ComponentFields(*pencil, "CircleCollider2D")->at("radius").get<float>();
    EXPECT_EQ(ComponentFields(*pencil, "Rigidbody2D")->value("collisionDetectionMode", ""), "Continuous");
    // With a step of 0.02 and walls of 0.1, the steering speed has to stay below 5 units per
    // second.
    EXPECT_LT(misc.PencilMoveSpeed * step, wallThickness);
    EXPECT_LT(misc.PencilMoveSpeed * step, 2 * pencilRadius);
    EXPECT_LE(misc.PencilMoveSpeed * step, misc.MaxRangeToAddLine);
    // Keeps the covered share step / MaxRangeToAddLine below one: with a range of 0.1, for
    // instance, a step covers 0.02 / 0.1, a fifth of the distance.
    EXPECT_GT(misc.MaxRangeToAddLine, step);

    // Projectiles are triggers, which are not swept: a shot fired in a 60 fps frame moves less than a wall's
    // thickness and less than its own size per step.
    for (const std::string& key : {misc.ProjectileFireID, misc.ProjectileIceID}) {
        SCOPED_TRACE(key);
        const nlohmann::json shot = ReadTemplate(key);
        const nlohmann::json* circle = ComponentFields(shot, "CircleCollider2D");
        ASSERT_NE(circle, nullptr);
        EXPECT_TRUE(circle->value("isTrigger", false));
        // The configured speed is scaled by the frame time before the step applies, so the factor
        // is 1/60 * 0.02 = 1/3000. The wall limit of 0.1 thus allows values below 300.
        const float perStep = misc.ProjectileSpeed * frame * step;
        EXPECT_LT(perStep, wallThickness);
        EXPECT_LT(perStep, 2 * circle->at("radius").get<float>());
    }
    // The step enters twice, a factor of 0.0004, so the wall limit allows values below 250. The
    // player's speed below has it once and must stay under 0.2 / 0.02 = 10.
    EXPECT_LT(misc.RockMoveSpeed * step * step, wallThickness);
    EXPECT_LT(misc.PlayerSpeed * step, smallestTrigger);
}

// The names accepted as a theme's TargetID. The lookup is case-sensitive, and the set mixes
// capitalised and lower-case names on purpose of an exact match, so "Carrot" would fail.
const std::set<std::string> kSpriteTargets{"Door",   "Charging", "Grape",      "SpaceShip", "House", "Brain",
                                           "Power",  "Planet",   "carrot",     "banana",    "meat",  "chestnut",
                                           "bamboo", "leaf",     "watermelon", "cactus"};

// The shipped levels keep the level rules the level tool checks (tools/levels/LevelChecks.h): a sound grid,
// known elements in their places, a reachable target.
void CheckLevel(const LevelData& level, bool bonus, const std::string& name)
{
    // A function-local static: the rule tables load on the first checked level and serve every
    // later one, from the assets folder in force at that first call.
    static const auto tables = Lanternfall::Levels::LevelSetTables::Load(AssetsFolder() + "/Resources/BlueprintData");
    // Each problem becomes a failure of its own with the level's name, so one run lists everything
    // wrong with a level.
    for (const auto& problem : Lanternfall::Levels::LevelChecks::Level(level, bonus, tables)) {
        ADD_FAILURE() << name << ": " << problem;
    }
}

// The element ids the level templates provide: the fixed ones, and numbered or directed variants.
const std::set<std::string>& KnownElements()
{
    // Built once, on first use: 9 fixed ids, 4 numbers with 4 ids each and 2 kinds of gun in 4
    // directions, 33 in total.
    static const std::set<std::string> known = [] {
        std::set<std::string> ids{"player", "target", "arrow_tut", "hole", "box", "light", "coin", "thorn", "switch"};
        // The counter is a character, so adding it to a string appends the digit itself: '1' gives
        // "teleport_1" and "gate_1_h".
        for (char n = '1'; n <= '4'; ++n) {
            ids.insert(std::string("teleport_") + n);
            ids.insert(std::string("button_") + n);
            ids.insert(std::string("gate_") + n + "_h");
            ids.insert(std::string("gate_") + n + "_v");
        }
        for (const char* kind : {"fire", "ice"}) {
            for (const char* direction : {"up", "down", "left", "right"}) {
                ids.insert(std::string("gun_") + kind + "_" + direction);
            }
        }
        return ids;
    }();
    return known;
}

// Every element id the levels may use has its template under that key (the boy's comes with his own
// components), and the parameter sheet's pool keys name templates too.
TEST_F(ShippedTables, EveryElementIdAndPoolKeyNamesATemplate)
{
    for (const std::string& id : KnownElements()) {
        if (id != "player") {
            SCOPED_TRACE(id);
            EXPECT_TRUE(ReadTemplate(id).contains("components"));
        }
    }
    auto misc = Read<MiscParamBlueprint>();
    for (const std::string& key :
         {misc.CoinID, misc.PencilID, misc.LineDrawerID, misc.ProjectileFireID, misc.ProjectileIceID}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ReadTemplate(key).contains("components"));
    }
    for (const std::string& key : misc.TeleportID) {
        SCOPED_TRACE(key);
        // The template is a temporary that lives until the end of this expression. That is enough
        // here, as the pointer is only compared with null and never followed.
        EXPECT_NE(ComponentFields(ReadTemplate(key), "TeleportElement"), nullptr);
    }
}

TEST_F(ShippedTables, ClassicLevelsRunFromOneWithoutGapsAndArePlayable)
{
    auto classic = Read<ClassicLevelDataBlueprint>();
    auto themes = Read<ThemeReferentDataBlueprint>();
    auto misc = Read<MiscParamBlueprint>();
    ASSERT_GE(classic.Count(), 5u);
    // Finding every id from 1 to Count() uses up all the records, so neither a gap nor an id
    // outside that range can exist.
    for (int id = 1; id <= static_cast<int>(classic.Count()); ++id) {
        ASSERT_TRUE(classic.contains(id)) << "classic level " << id;
        // Building the level also parses its cell and element texts, so malformed JSON in a
        // shipped row fails the test here with an exception.
        LevelData level(classic.GetDataById(id));
        EXPECT_EQ(level.LevelID, id);
        CheckLevel(level, false, "classic level " + std::to_string(id));
        EXPECT_TRUE(themes.contains(level.Character)) << level.Character;
        // Empty text means a level without a gift. Otherwise the word must equal one of the two
        // reward types in the parameter sheet, not a literal repeated here.
        EXPECT_TRUE(level.LevelRewardType.empty() || level.LevelRewardType == misc.DecorationRewardType ||
                    level.LevelRewardType == misc.ThemeRewardType)
            << level.LevelRewardType;
        EXPECT_GT(level.CoinReward, 0);
    }
    EXPECT_TRUE(classic.GetDataById(1).Tutorial);
}

TEST_F(ShippedTables, BonusLevelsFollowClassicLevelsAndCarryOneCoinPerCell)
{
    auto classic = Read<ClassicLevelDataBlueprint>();
    auto bonus = Read<BonusLevelDataBlueprint>();
    auto themes = Read<ThemeReferentDataBlueprint>();
    ASSERT_GE(bonus.Count(), 2u);
    for (const auto& [key, record] : bonus) {
        // A bonus record has the id of the classic level it follows, so a key without a classic
        // level could never be reached.
        EXPECT_TRUE(classic.contains(key)) << "bonus level after " << key;
        LevelData level(record);
        CheckLevel(level, true, "bonus level after " + std::to_string(key));
        // The reward has to equal the area of the grid: a 5 by 7 level carries 35 coins.
        EXPECT_EQ(level.CoinReward, level.LevelSize.x * level.LevelSize.y);
        EXPECT_GT(level.Timer, 0);
        EXPECT_TRUE(themes.contains(level.Character)) << level.Character;
    }
}

TEST_F(ShippedTables, StoreItemsColoursThemesAndModesAreComplete)
{
    auto decorations = Read<ShopDecorationDataBlueprint>();
    auto shopThemes = Read<ShopThemeDataBlueprint>();
    const std::set<std::string> unlocks{"Gift", "Ads", "Daily"};
    // The counts are asserted first; together with the id loops below they prove that the ids are
    // exactly 1 to 8 and 1 to 4.
    ASSERT_EQ(decorations.Count(), 8u);
    ASSERT_EQ(shopThemes.Count(), 4u);
    for (int id = 1; id <= 8; ++id) {
        ASSERT_TRUE(decorations.contains(id));
        EXPECT_TRUE(unlocks.contains(decorations.GetDataById(id).Unlock));
        EXPECT_GE(decorations.GetDataById(id).Price, 0.0f);
    }
    for (int id = 1; id <= 4; ++id) {
        ASSERT_TRUE(shopThemes.contains(id));
        EXPECT_TRUE(unlocks.contains(shopThemes.GetDataById(id).Unlock));
    }

    auto colours = Read<PencilColorDataBlueprint>();
    // One line colour for each of the 8 decorations, under the decoration's own id, as six
    // hexadecimal digits without a leading "#".
    const std::map<int, std::string> expectedColours{{1, "FF7A2F"}, {2, "E8457C"}, {3, "2F6FE0"}, {4, "16A866"},
                                                     {5, "7E4FE0"}, {6, "E63B2E"}, {7, "00B8D9"}, {8, "FFB000"}};
    for (const auto& [id, colour] : expectedColours) {
        ASSERT_TRUE(colours.contains(id)) << "decoration " << id << " has no line colour";
        EXPECT_EQ(colours.GetDataById(id).Color, colour);
    }

    auto referents = Read<ThemeReferentDataBlueprint>();
    for (const char* character : {"boy", "girl"}) {
        ASSERT_TRUE(referents.contains(character));
        EXPECT_TRUE(kSpriteTargets.contains(referents.GetDataById(character).TargetID));
    }

    auto modes = Read<ModeDataBlueprint>();
    ASSERT_EQ(modes.Count(), 5u);
    EXPECT_TRUE(modes.GetDataById(1).IsPlayable);

    auto rewards = Read<DailyRewardDataBlueprint>();
    // The chances are percentages that must add up to 100. The comparison allows a few rounding
    // units, because adding floats one by one need not give exactly 100.
    float total = 0;
    for (int id = 1; id <= static_cast<int>(rewards.Count()); ++id) {
        ASSERT_TRUE(rewards.contains(id));
        total += rewards.GetDataById(id).Prob;
    }
    EXPECT_FLOAT_EQ(total, 100.0f);

    auto lines = Read<ShopLineRenderData::ShopLineRenderDataBlueprint>();
    EXPECT_EQ(lines.Count(), 8u);
    // Walks the records by iteration, so this check does not depend on which ids the sheet uses.
    for (const auto& [id, record] : lines) {
        EXPECT_EQ(record.Color, nullptr);
    }
}

} // namespace
