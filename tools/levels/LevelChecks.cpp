/*
 * Checks level tables and returns what is wrong as readable texts, an empty list meaning that
 * nothing was found. Set is the outer pass: it looks at the order of the ids, runs Level on the
 * classic and then the bonus levels, and compares the levels with one another and with the sheets
 * read by LevelSetTables::Load. Level builds a LevelGrid, tests one level's elements and fields,
 * and asks Reachable last, once nothing else is wrong. Findings are collected instead of thrown,
 * so one run can report many of them.
 */
#include "tools/levels/LevelChecks.h"

#include "game/gameplay/camera/LevelCamera.h"
#include "game/model/blueprint/GameBlueprintRegistry.h"
#include "game/model/localdata/UserLocalData.h"
#include "tools/levels/TextFile.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

constexpr Direction AllDirections[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

// Removes every space, also those inside the text, so " Gift " and "Gi ft" both become "Gift".
// Tabs and other blanks stay.
std::string Trimmed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

std::string CellName(Cell cell)
{
    return "cell " + std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// Cells a gun's projectiles cross, as far as the walls let them.
std::vector<Cell> Lane(const LevelGrid& grid, const PlacedElement& gun)
{
    // The gun's own cell is left out, and a gun facing a wall gets an empty lane. The walk ends
    // only at a wall, so the grid's outer edges must count as walls. Gates, boxes and other
    // elements are not looked at.
    std::vector<Cell> cells;
    Cell cell = gun.cell;
    while (!grid.Wall(cell, gun.id.direction)) {
        cell = cell.Step(gun.id.direction);
        cells.push_back(cell);
    }
    return cells;
}

// The level's play as a comparable text: size, cells and elements in a fixed order.
std::string Content(const GameData::LevelData& level)
{
    // A cell becomes text such as "1,2:0101" and an element "box@1,2", with "|" between the two
    // groups. Sorting makes the row order in the table irrelevant. Character, clock, night and
    // reward are left out, so two levels that differ in those alone count as copies.
    std::vector<std::string> cells, elements;
    for (const auto& cell : level.CellData) {
        std::ostringstream text;
        text << cell.xPos << "," << cell.yPos << ":";
        for (bool flag : cell.flags) {
            text << flag;
        }
        cells.push_back(text.str());
    }
    for (const auto& element : level.ElementData) {
        std::ostringstream text;
        text << element.elementID << "@" << element.xPos << "," << element.yPos;
        elements.push_back(text.str());
    }
    std::sort(cells.begin(), cells.end());
    std::sort(elements.begin(), elements.end());
    std::ostringstream content;
    content << level.LevelSize.x << "x" << level.LevelSize.y;
    for (const auto& c : cells) {
        content << ";" << c;
    }
    content << "|";
    for (const auto& e : elements) {
        content << ";" << e;
    }
    return content.str();
}

} // namespace

// Expects all four sheets in one folder under these fixed names. Level and Set take the result as
// read-only input.
LevelSetTables LevelSetTables::Load(const std::string& folder)
{
    BlueprintLocal::GameBlueprintRegistry::RegisterAll();
    LevelSetTables tables;
    tables.misc.DeserializeFromCsv(TextFile::Read(folder + "/MiscParam.csv"));
    tables.referents.DeserializeFromCsv(TextFile::Read(folder + "/ThemeReferentData.csv"));
    tables.decorations.DeserializeFromCsv(TextFile::Read(folder + "/ShopDecorationData.csv"));
    tables.themes.DeserializeFromCsv(TextFile::Read(folder + "/ShopThemeData.csv"));
    return tables;
}

// A bonus level carries the id of the classic level it follows, so the number alone does not tell
// the two kinds apart.
std::string LevelChecks::Name(int id, bool bonus)
{
    return bonus ? "bonus level after " + std::to_string(id) : "classic level " + std::to_string(id);
}

bool LevelChecks::FitsScreen(int width, int height)
{
    // The level takes at most this share of the screen's height: the title, clock and buttons sit above it,
    // the banner below.
    constexpr float LevelShare = 0.72f;
    constexpr int MaxWidth = 8;
    if (width < 1 || height < 1 || width > MaxWidth) {
        return false;
    }
    // The ratios are screen height over width. Offset plus the grid width is taken as the visible
    // width in cells, and the ratio turns that into the visible height. If Offset gave 1 for 5
    // columns at 16:9, 6 * 16 / 9 = 10.67 cells would be visible, and 0.72 of that, 7.68, admits 7
    // rows but not 8. Offset depends on the ratio, so each ratio is tested.
    for (float ratio : {16.0f / 9, 18.0f / 9, 19.5f / 9, 20.0f / 9, 21.0f / 9}) {
        float visibleHeight = (GamePlay::LevelCamera::Offset(ratio, width) + static_cast<float>(width)) * ratio;
        if (static_cast<float>(height) > LevelShare * visibleHeight) {
            return false;
        }
    }
    return true;
}

// Floods outward from the player and opens gates as their buttons are found. The test is rough:
// boxes, thorns, projectiles and the clock are ignored and an opened gate stays open, so true
// means that a path exists, not that the level can be won.
bool LevelChecks::Reachable(const LevelGrid& grid)
{
    const PlacedElement* player = grid.Find(ElementKind::Player);
    const PlacedElement* target = grid.Find(ElementKind::Target);
    if (!player || !target) {
        return false;
    }
    // Holes and guns stop the flood. The player's own cell is not tested, since it is put into the
    // list directly.
    auto blocked = [&](Cell cell) {
        for (const auto* element : grid.At(cell)) {
            if (element->id.kind == ElementKind::Hole || element->id.kind == ElementKind::Gun) {
                return true;
            }
        }
        return false;
    };
    std::set<int> open;
    std::set<Cell> reached;
    // The open numbers outlive a pass, while the reached cells start afresh. A cell may have been
    // expanded while its gate was still shut, so a new button calls for another pass: with the
    // player beside gate 1, the first pass finds button_1 elsewhere and the second walks through
    // the gate. Each repeat needs a number not seen before, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        reached = {player->cell};
        std::vector<Cell> todo{player->cell};
        while (!todo.empty()) {
            Cell cell = todo.back();
            todo.pop_back();
            std::vector<Cell> next;
            for (Direction d : AllDirections) {
                const PlacedElement* gate = grid.GateOn(cell, d);
                // A wall blocks for good, a gate only until its number is open.
                if (!grid.Wall(cell, d) && (!gate || open.contains(gate->id.number))) {
                    next.push_back(cell.Step(d));
                }
            }
            for (const auto* element : grid.At(cell)) {
                if (element->id.kind == ElementKind::Teleport) {
                    // Every teleport with an equal id becomes a neighbour, this cell included; the
                    // reached test below drops that one. Stepping off the teleport cell on foot
                    // stays possible too.
                    for (const auto& other : grid.Elements()) {
                        if (other.id == element->id) {
                            next.push_back(other.cell);
                        }
                    }
                } else if (element->id.kind == ElementKind::Button && open.insert(element->id.number).second) {
                    // insert reports true only for a number that was not yet open, so a second
                    // button of the same number causes no extra pass.
                    grew = true;
                }
            }
            for (Cell n : next) {
                // A cell enters the list at most once per pass, which ends the inner loop even
                // where paths run in circles.
                if (!blocked(n) && reached.insert(n).second) {
                    todo.push_back(n);
                }
            }
        }
    }
    return reached.contains(target->cell);
}

// Returns a set, so ten holes still give one "hole". Buttons and gates both count as "gate", guns
// are split by projectile, and the clock and night come from the level data instead of the grid.
std::set<std::string> LevelChecks::Mechanics(const GameData::LevelData& level, const LevelGrid& grid)
{
    std::set<std::string> kinds;
    for (const auto& element : grid.Elements()) {
        switch (element.id.kind) {
        case ElementKind::Hole:
            kinds.insert("hole");
            break;
        case ElementKind::Thorn:
            kinds.insert("thorn");
            break;
        case ElementKind::Teleport:
            kinds.insert("teleport");
            break;
        case ElementKind::Box:
            kinds.insert("box");
            break;
        case ElementKind::Button:
        case ElementKind::Gate:
            kinds.insert("gate");
            break;
        case ElementKind::Light:
            kinds.insert("light");
            break;
        case ElementKind::Gun:
            kinds.insert(element.id.gun == GunKind::Fire ? "gun_fire" : "gun_ice");
            break;
        default:
            break;
        }
    }
    if (level.Timer > 0) {
        kinds.insert("timer");
    }
    if (level.IsNight) {
        kinds.insert("night");
    }
    return kinds;
}

std::vector<std::string> LevelChecks::Level(const GameData::LevelData& level, bool bonus, const LevelSetTables& tables)
{
    std::vector<std::string> problems;
    LevelGrid grid = LevelGrid::Build(level, problems);
    // The tests below need a properly built grid, so Build's problems are returned alone.
    if (!problems.empty()) {
        return problems;
    }
    const auto& misc = tables.misc;
    if (grid.Count(ElementKind::Player) != 1) {
        problems.push_back("needs exactly one boy (\"player\"), has " +
                           std::to_string(grid.Count(ElementKind::Player)));
    }
    if (grid.Count(ElementKind::Target) != 1) {
        problems.push_back("needs exactly one target, has " + std::to_string(grid.Count(ElementKind::Target)));
    }
    // Numbers are counted in the loop and judged after it, since partners may come in any order.
    std::map<int, int> teleports, buttons, gates;
    std::map<Cell, int> perCell;
    for (const auto& element : grid.Elements()) {
        const std::string id = element.id.ToString();
        switch (element.id.kind) {
        case ElementKind::Teleport:
            ++teleports[element.id.number];
            if (std::find(misc.TeleportID.begin(), misc.TeleportID.end(), id) == misc.TeleportID.end()) {
                problems.push_back("\"" + id +
                                   "\" is not one of the parameter sheet's TeleportID, so it teleports nowhere");
            }
            break;
        case ElementKind::Button:
            ++buttons[element.id.number];
            break;
        case ElementKind::Gate:
            ++gates[element.id.number];
            break;
        case ElementKind::Switch:
            problems.push_back("a lever (\"switch\") does nothing in play");
            break;
        case ElementKind::Coin:
            problems.push_back("coins are not placed by hand: a bonus level has one on every cell");
            break;
        case ElementKind::TutorialArrow:
            if (!level.Tutorial) {
                problems.push_back("the tutorial checkpoint (\"arrow_tut\") belongs on tutorial levels only");
            }
            break;
        case ElementKind::Gun:
            if (grid.Wall(element.cell, element.id.direction)) {
                problems.push_back("the gun on " + CellName(element.cell) + " faces a wall");
            }
            break;
        default:
            break;
        }
        // Gates sit on cell edges, so they may share a cell with an element. Testing for exactly 2
        // reports a crowded cell once, even when it holds three.
        if (element.id.kind != ElementKind::Gate && ++perCell[element.cell] == 2) {
            problems.push_back("two elements on " + CellName(element.cell));
        }
    }
    if (grid.Count(ElementKind::TutorialArrow) > 1) {
        problems.push_back("more than one tutorial checkpoint");
    }
    // Only numbers that occur are in the map, so a level without teleports passes.
    for (const auto& [number, count] : teleports) {
        if (count != 2) {
            problems.push_back("teleport_" + std::to_string(number) + " needs exactly one partner (" +
                               std::to_string(count) + " gates)");
        }
    }
    // Gates and buttons are matched by number alone, in both directions: one button for three
    // gates is fine, and so are two buttons for one gate.
    for (const auto& [number, count] : gates) {
        if (!buttons.count(number)) {
            problems.push_back("the gates " + std::to_string(number) + " have no button");
        }
    }
    for (const auto& [number, count] : buttons) {
        if (!gates.count(number)) {
            problems.push_back("button_" + std::to_string(number) + " opens no gate");
        }
    }
    // Without a player there is no start to test, and the count above has already reported that.
    if (const PlacedElement* player = grid.Find(ElementKind::Player)) {
        for (const auto& element : grid.Elements()) {
            if (element.id.kind == ElementKind::Gun) {
                auto lane = Lane(grid, element);
                if (std::find(lane.begin(), lane.end(), player->cell) != lane.end()) {
                    problems.push_back("the boy starts in the lane of the gun on " + CellName(element.cell));
                }
            }
        }
    }
    if (!FitsScreen(grid.Width(), grid.Height())) {
        problems.push_back("a grid of " + std::to_string(grid.Width()) + " x " + std::to_string(grid.Height()) +
                           " does not fit a phone screen held upright");
    }
    if (!tables.referents.contains(level.Character)) {
        problems.push_back("the character \"" + level.Character + "\" has no theme record");
    }
    // An empty text means no gift. The message quotes the untrimmed text, as it stands in the
    // table.
    const std::string reward = Trimmed(level.LevelRewardType);
    if (!reward.empty() && reward != misc.DecorationRewardType && reward != misc.ThemeRewardType) {
        problems.push_back("the gift type \"" + level.LevelRewardType + "\" is neither \"" + misc.DecorationRewardType +
                           "\" nor \"" + misc.ThemeRewardType + "\"");
    }
    if (level.CoinReward <= 0) {
        problems.push_back("wins no coins");
    }
    if (level.Timer < 0) {
        problems.push_back("a negative clock");
    }
    // The coin reward must match the cell count exactly, so 5 by 6 cells need 30, while a classic
    // level passes with any positive reward. A clock of 0 is accepted for classic levels but not
    // here.
    if (bonus) {
        if (level.CoinReward != grid.Width() * grid.Height()) {
            problems.push_back("the coin reward of a bonus level is its number of cells, " +
                               std::to_string(grid.Width() * grid.Height()));
        }
        if (level.Timer <= 0) {
            problems.push_back("a bonus level needs a clock");
        }
        if (!reward.empty()) {
            problems.push_back("a bonus level carries no gift (it counts as a replay, so its gift would be used up "
                               "without being given)");
        }
        if (level.Tutorial) {
            problems.push_back("a bonus level is no tutorial");
        }
    }
    // Runs only on a level with no other problem; a missing player or target would make Reachable
    // false anyway and report the same mistake twice.
    if (problems.empty() && !Reachable(grid)) {
        problems.push_back("the target cannot be reached");
    }
    return problems;
}

std::vector<std::string> LevelChecks::Set(const std::vector<TableLevel>& classic, const std::vector<TableLevel>& bonus,
                                          const LevelSetTables& tables)
{
    std::vector<std::string> problems;
    std::set<int> classicIds;
    for (size_t i = 0; i < classic.size(); ++i) {
        int id = classic[i].level.LevelID;
        classicIds.insert(id);
        if (id != static_cast<int>(i) + 1) {
            problems.push_back("classic level ids must run from 1 without gaps: found " + std::to_string(id) +
                               " where " + std::to_string(i + 1) + " belongs");
            // One gap shifts all the ids after it, so only the first mismatch is reported.
            break;
        }
    }
    if (classic.empty()) {
        problems.push_back("no classic levels");
    } else if (!classic.front().level.Tutorial) {
        problems.push_back("classic level 1 must be a tutorial level");
    }
    // Maps a level's Content to the name of the first level that had it. emplace keeps the older
    // entry, so a third copy still names the first.
    std::map<std::string, std::string> contents;
    std::set<std::string> characters;
    auto each = [&](const std::vector<TableLevel>& levels, bool isBonus) {
        for (const auto& level : levels) {
            const std::string name = Name(level.level.LevelID, isBonus);
            for (const auto& problem : Level(level.level, isBonus, tables)) {
                problems.push_back(name + " (row " + std::to_string(level.row) + "): " + problem);
            }
            if (isBonus && !classicIds.contains(level.level.LevelID)) {
                problems.push_back(name + ": there is no classic level " + std::to_string(level.level.LevelID));
            }
            auto [it, added] = contents.emplace(Content(level.level), name);
            if (!added) {
                problems.push_back(name + " is a copy of " + it->second);
            }
            characters.insert(level.level.Character);
        }
    };
    // Classic levels go first, so when a bonus level repeats one, the bonus level is the one
    // reported as the copy.
    each(classic, false);
    each(bonus, true);
    // A character counts as played when a level of either list uses it.
    for (const auto& [character, referent] : tables.referents) {
        if (!characters.contains(character)) {
            problems.push_back("no level plays the character \"" + character + "\"");
        }
    }

    // Gifts: every store item the player does not have from the start must be obtainable, by a gift level
    // (the "Gift" pool) or by an advert in the store (the "Ads" pool).
    const GameData::UserLocalData fresh;
    // Compares, for one item type, the items to be won with the levels that give them; it is
    // generic so that decorations and themes can share it. Of six items with two unlocked from the
    // start and one on "Ads", three remain in the pool, so three gift levels are wanted. More or
    // fewer are both reported.
    auto gifts = [&](const auto& items, const std::vector<int>& unlocked, const std::string& type, const char* what) {
        int pool = 0;
        for (const auto& [id, item] : items) {
            if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) {
                continue;
            }
            const std::string unlock = Trimmed(item.Unlock);
            if (unlock == "Gift") {
                ++pool;
            } else if (unlock != "Ads") {
                problems.push_back(std::string(what) + " " + std::to_string(id) + " (" + item.ItemName +
                                   ") can never be had: nothing hands out the \"" + unlock + "\" pool");
            }
        }
        int levels = 0;
        // Bonus levels are not counted, because Level already reports a gift on one as a problem.
        for (const auto& level : classic) {
            levels += Trimmed(level.level.LevelRewardType) == type ? 1 : 0;
        }
        if (levels < pool) {
            problems.push_back(std::to_string(levels) + " " + type + " gift levels for " + std::to_string(pool) +
                               " gift items: some can never be won");
        } else if (levels > pool) {
            problems.push_back(std::to_string(levels) + " " + type + " gift levels for " + std::to_string(pool) +
                               " gift items: the last ones give nothing new");
        }
    };
    // The unlocked lists come from a default-constructed UserLocalData, which stands for a player
    // who has just started.
    gifts(tables.decorations, fresh.UnlockedDecorationIDList, tables.misc.DecorationRewardType, "decoration");
    gifts(tables.themes, fresh.UnlockedThemeIDList, tables.misc.ThemeRewardType, "theme");
    return problems;
}

} // namespace Lanternfall::Levels
