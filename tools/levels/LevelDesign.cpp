/*
 * Converts levels drawn as text into level table records and back. Parse splits a text into
 * designs and checks each picture once its design ends; ToRecord then indexes the picture without
 * checking it again. FromRecord goes the other way and lets LevelGrid judge the record before
 * anything is drawn, while ToText and TableText write the two text forms. They all share one
 * layout: w by h cells take 2h + 1 lines of 3w + 1 characters. Picture rows count from the top,
 * but table cells and LevelGrid rows count from the bottom.
 */
#include "tools/levels/LevelDesign.h"

#include "engine/core/Exceptions.h"
#include "game/model/gamedata/LevelData.h"
#include "tools/levels/ElementId.h"
#include "tools/levels/LevelGrid.h"

#include <cmath>
#include <map>
#include <sstream>

namespace Lanternfall::Levels {

namespace {

// Being [[noreturn]], it lets the checks in Parse read straight on: whatever follows a call may
// rely on the tested condition.
[[noreturn]] void Fail(const std::string& source, size_t line, const std::string& what)
{
    throw Engine::FormatException(source + ":" + std::to_string(line) + ": " + what);
}

// Both lookups below scan this one list, so a new element needs a single entry to be read and
// drawn. Each text must be exactly two characters, the width of a cell. Gates are absent because
// they are drawn on edges.
constexpr std::pair<const char*, const char*> Tokens[] = {
    {"P ", "player"},         {"T ", "target"},      {"* ", "arrow_tut"},     {"H ", "hole"},
    {"X ", "thorn"},          {"B ", "box"},         {"L ", "light"},         {"1 ", "teleport_1"},
    {"2 ", "teleport_2"},     {"a ", "button_1"},    {"b ", "button_2"},      {"c ", "button_3"},
    {"d ", "button_4"},       {"F^", "gun_fire_up"}, {"Fv", "gun_fire_down"}, {"F<", "gun_fire_left"},
    {"F>", "gun_fire_right"}, {"I^", "gun_ice_up"},  {"Iv", "gun_ice_down"},  {"I<", "gun_ice_left"},
    {"I>", "gun_ice_right"},
};

// Null marks an unknown token, which is how Parse recognises a bad cell. Blank cells are not in
// the list either, so callers test for them first.
const char* IdOfToken(const std::string& token)
{
    for (const auto& [text, id] : Tokens) {
        if (token == text) {
            return id;
        }
    }
    return nullptr;
}

// Null means the element has no cell drawing; FromRecord turns that into an error.
const char* TokenOfId(const std::string& id)
{
    for (const auto& [text, name] : Tokens) {
        if (id == name) {
            return text;
        }
    }
    return nullptr;
}

// Positions are whole or half units: written as "2", "-1.5".
std::string Number(float value)
{
    // The tolerance absorbs float noise, so 1.99999 is written as "2"; -1.5 is half a unit away
    // from a whole number and goes through the stream instead.
    if (std::fabs(value - std::round(value)) < 1e-4f) {
        long whole = std::lround(value);
        return std::to_string(whole);
    }
    std::ostringstream text;
    text << value;
    return text.str();
}

// A table field holding commas or quotes must be wrapped in quotes with the inner ones doubled:
// {"a":1} becomes "{""a"":1}".
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Upper case only: 'a' to 'd' are the button tokens inside cells, so case keeps a gate apart from
// its button.
bool IsGateLetter(char c)
{
    return c >= 'A' && c <= 'D';
}

} // namespace

int LevelDesign::Width() const
{
    // Each cell adds three characters after the first corner mark: a line of 13 gives (13 - 1) / 3
    // = 4 cells.
    return picture.empty() ? 0 : static_cast<int>((picture.front().size() - 1) / 3);
}

int LevelDesign::Height() const
{
    // Integer division drops the closing corner line: 5 lines give 2 rows.
    return static_cast<int>(picture.size() / 2);
}

std::vector<LevelDesign> LevelDesigns::Parse(const std::string& text, const std::string& source)
{
    std::vector<LevelDesign> designs;
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    // Points at the last element of designs while its picture is being collected, and is null
    // between designs. Adding to the vector may move its elements, so finish() clears the pointer
    // before each push_back.
    LevelDesign* current = nullptr;
    // Checks the collected picture and closes the design. It does nothing when no design is open,
    // so blank lines, comments and headers can all call it freely.
    auto finish = [&]() {
        if (!current) {
            return;
        }
        const LevelDesign& d = *current;
        // An even count would mean a row without its lower corner line, and fewer than three lines
        // hold no row at all.
        if (d.picture.size() < 3 || d.picture.size() % 2 == 0) {
            Fail(source, d.line, "the picture needs a corner line, then a cell line and a corner line per row");
        }
        const size_t width = d.picture.front().size();
        if (width < 4 || (width - 1) % 3 != 0) {
            // Picture lines follow the header without a gap, since a blank or comment line ends
            // the design. Picture line i is therefore file line d.line + 1 + i.
            Fail(source, d.line + 1, "a picture line is '+' and three characters per cell");
        }
        for (size_t i = 0; i < d.picture.size(); ++i) {
            const std::string& row = d.picture[i];
            if (row.size() != width) {
                Fail(source, d.line + 1 + i, "all lines of a picture are " + std::to_string(width) + " characters");
            }
            bool corners = i % 2 == 0;
            // Every third character is a corner mark on even lines and an upright edge on odd
            // ones. Only an inner upright may be open or carry a gate letter; the first and last
            // must be walls.
            for (size_t c = 0; c < width; c += 3) {
                char mark = row[c];
                bool outer = c == 0 || c + 1 == width;
                if (corners ? mark != '+' : (outer ? mark != '|' : mark != '|' && mark != ' ' && !IsGateLetter(mark))) {
                    Fail(source, d.line + 1 + i,
                         std::string("unexpected '") + mark + "' at column " + std::to_string(c + 1));
                }
            }
            // The two characters between those marks are an edge on even lines and a cell on odd
            // ones.
            for (size_t c = 1; c < width; c += 3) {
                std::string part = row.substr(c, 2);
                bool outer = i == 0 || i + 1 == d.picture.size();
                if (corners) {
                    // A gate lying across fills both characters with the same letter, so "AB" or
                    // "A " is refused.
                    bool gate = part[0] == part[1] && IsGateLetter(part[0]);
                    if (part != "--" && (outer || (part != "  " && !gate))) {
                        Fail(source, d.line + 1 + i,
                             "edge \"" + part + "\" at column " + std::to_string(c + 1) +
                                 " (\"--\" a wall, blanks open, \"AA\" a gate; outer edges are walls)");
                    }
                } else if (part != "  " && !IdOfToken(part)) {
                    Fail(source, d.line + 1 + i, "unknown cell \"" + part + "\" at column " + std::to_string(c + 1));
                }
            }
        }
        current = nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        // Text with CRLF line ends leaves a '\r' after getline, which would make each picture line
        // one character too wide.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            finish();
            continue;
        }
        // rfind with position 0 tests only the start of the line. Both prefixes are six characters
        // long, which is why the words are read from offset 6.
        if (line.rfind("level ", 0) == 0 || line.rfind("bonus ", 0) == 0) {
            finish();
            LevelDesign design;
            design.bonus = line[0] == 'b';
            design.line = number;
            std::istringstream words(line.substr(6));
            std::string word;
            if (!(words >> design.id) || design.id < 1) {
                Fail(source, number, "a design header starts with \"level\" or \"bonus\" and a level id");
            }
            // Words may come in any order, and a repeated one overrides the earlier value.
            while (words >> word) {
                auto eq = word.find('=');
                // A word without '=' becomes the key with an empty value, so a bare "timer"
                // reaches the unknown-word error instead of the number conversion.
                std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
                try {
                    if (word == "night") {
                        design.night = true;
                    } else if (word == "tutorial") {
                        design.tutorial = true;
                    } else if (key == "timer" && !value.empty()) {
                        design.timer = std::stoi(value);
                    } else if (key == "coins" && !value.empty()) {
                        design.coins = std::stoi(value);
                    } else if (key == "gift" && (value == "Decoration" || value == "Theme")) {
                        design.gift = value;
                    } else if (key == "character" && !value.empty()) {
                        design.character = value;
                    } else {
                        Fail(source, number, "unknown header word \"" + word + "\"");
                    }
                } catch (const std::logic_error&) {
                    Fail(source, number, "\"" + word + "\" needs a whole number");
                }
            }
            designs.push_back(design);
            current = &designs.back();
            continue;
        }
        if (!current) {
            Fail(source, number, "a picture line outside a design");
        }
        current->picture.push_back(line);
    }
    // The last design may end with the text itself, with no blank line to close it.
    finish();
    return designs;
}

// Needs a picture of the shape Parse accepts: characters are picked by computed offsets, and each
// cell that is not blank must hold a known token.
BlueprintLocal::LevelDataRecord LevelDesigns::ToRecord(const LevelDesign& design)
{
    const int w = design.Width(), h = design.Height();
    // Centring puts 4 columns at -1.5, -0.5, 0.5 and 1.5, and 3 columns at -1, 0 and 1.
    auto x = [&](int column) { return static_cast<float>(column) - (w - 1) / 2.0f; };
    auto y = [&](int row) { return (h - 1) / 2.0f - static_cast<float>(row); }; // row 0 is the top one
    auto cellToken = [&](int row, int column) { return design.picture[2 * row + 1].substr(1 + 3 * column, 2); };

    std::ostringstream tiles;
    tiles << "[";
    // Runs from the bottom picture row upwards because LevelGrid takes the first cell record as
    // the grid's origin.
    for (int row = h - 1; row >= 0; --row) {
        for (int column = 0; column < w; ++column) {
            // Neighbouring cells read the same characters for their shared edge, so their flags
            // agree, as LevelGrid::Build demands. A gate's letters are not a wall, so its edge
            // stays open in both cells.
            bool top = design.picture[2 * row].substr(1 + 3 * column, 2) == "--";
            bool down = design.picture[2 * row + 2].substr(1 + 3 * column, 2) == "--";
            bool left = design.picture[2 * row + 1][3 * column] == '|';
            bool right = design.picture[2 * row + 1][3 * column + 3] == '|';
            tiles << (row == h - 1 && column == 0 ? "" : ",") << "{\"flags\":[" << std::boolalpha << top << "," << down
                  << "," << left << "," << right << "],\"xPos\":" << Number(x(column)) << ",\"yPos\":" << Number(y(row))
                  << "}";
        }
    }
    tiles << "]";

    std::vector<std::string> elements;
    std::string player, target;
    auto element = [](const std::string& id, float ex, float ey) {
        return "{\"elementID\":\"" + id + "\",\"xPos\":" + Number(ex) + ",\"yPos\":" + Number(ey) + "}";
    };
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            std::string token = cellToken(row, column);
            if (token == "  ") {
                continue;
            }
            std::string id = IdOfToken(token);
            std::string text = element(id, x(column), y(row));
            // The first player and target are held back to open and close the list. Further ones
            // stay among the elements, so a doubled one is still visible to later checks.
            if (id == "player" && player.empty()) {
                player = text;
            } else if (id == "target" && target.empty()) {
                target = text;
            } else {
                elements.push_back(text);
            }
        }
    }
    // Gates come after the cell elements. Each cell looks only at its right and lower edge, so an
    // inner edge is visited once, and the bounds tests leave out the outer frame.
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            char upright = design.picture[2 * row + 1][3 * column + 3];
            if (column + 1 < w && IsGateLetter(upright)) {
                elements.push_back(
                    element("gate_" + std::to_string(upright - 'A' + 1) + "_v", x(column) + 0.5f, y(row)));
            }
            char across = design.picture[2 * row + 2][1 + 3 * column];
            if (row + 1 < h && IsGateLetter(across)) {
                // In a 4 by 2 grid, "AA" under the last cell of the top row becomes gate_1_h at x
                // 1.5 and y 0.5 - 0.5 = 0.
                elements.push_back(
                    element("gate_" + std::to_string(across - 'A' + 1) + "_h", x(column), y(row) - 0.5f));
            }
        }
    }
    std::ostringstream list;
    list << "[";
    bool first = true;
    auto add = [&](const std::string& text) {
        // A design without a player or target leaves its text empty; skipping it avoids a stray
        // comma in the list.
        if (!text.empty()) {
            list << (first ? "" : ",") << text;
            first = false;
        }
    };
    add(player);
    for (const auto& text : elements) {
        add(text);
    }
    add(target);
    list << "]";

    BlueprintLocal::LevelDataRecord record;
    record.LevelID = design.id;
    record.LevelSize = {static_cast<float>(w), static_cast<float>(h)};
    record.IsNight = design.night;
    record.TileData = tiles.str();
    record.ElementData = list.str();
    record.LevelRewardType = design.gift;
    // A bonus design's own coins value is ignored: a 4 by 2 bonus level gives 8.
    record.CoinReward = design.bonus ? w * h : design.coins;
    record.Timer = design.timer;
    record.Tutorial = design.tutorial;
    record.Character = design.character;
    return record;
}

LevelDesign LevelDesigns::FromRecord(const BlueprintLocal::LevelDataRecord& record, bool bonus)
{
    GameData::LevelData level(record);
    std::vector<std::string> problems;
    LevelGrid grid = LevelGrid::Build(level, problems);
    const std::string name = "level " + std::to_string(record.LevelID);
    // One fault is enough to refuse the record: a picture has a single place for each cell and
    // edge, so it cannot show cells that are missing or disagree.
    if (!problems.empty()) {
        throw Engine::FormatException(name + " cannot be drawn: " + problems.front());
    }
    LevelDesign design;
    design.id = record.LevelID;
    design.bonus = bonus;
    design.night = record.IsNight;
    design.tutorial = record.Tutorial;
    design.timer = record.Timer;
    design.gift = record.LevelRewardType;
    design.coins = record.CoinReward;
    design.character = record.Character;
    const int w = grid.Width(), h = grid.Height();
    // Starts from blanks, which mean open edges and empty cells, so only walls, marks and elements
    // need drawing.
    for (int row = 0; row <= 2 * h; ++row) {
        design.picture.push_back(std::string(static_cast<size_t>(1 + 3 * w), ' '));
    }
    for (int cy = 0; cy < h; ++cy) {
        // Flips the row: with h = 2, grid row 0 is picture row 1.
        int row = h - 1 - cy;
        for (int cx = 0; cx < w; ++cx) {
            Cell cell{cx, cy};
            std::string& above = design.picture[2 * row];
            std::string& middle = design.picture[2 * row + 1];
            std::string& below = design.picture[2 * row + 2];
            above[3 * cx] = above[3 * cx + 3] = below[3 * cx] = below[3 * cx + 3] = '+';
            if (grid.Wall(cell, Direction::Up)) {
                above.replace(1 + 3 * cx, 2, "--");
            }
            if (grid.Wall(cell, Direction::Down)) {
                below.replace(1 + 3 * cx, 2, "--");
            }
            if (grid.Wall(cell, Direction::Left)) {
                middle[3 * cx] = '|';
            }
            if (grid.Wall(cell, Direction::Right)) {
                middle[3 * cx + 3] = '|';
            }
            for (const auto* element : grid.At(cell)) {
                const char* token = TokenOfId(element->id.ToString());
                // Refuses an element without a token and also a second one on the same cell, whose
                // two characters are already taken.
                if (!token || middle.substr(1 + 3 * cx, 2) != "  ") {
                    throw Engine::FormatException(name + ": a design cannot show \"" + element->id.ToString() +
                                                  "\" there");
                }
                middle.replace(1 + 3 * cx, 2, token);
            }
        }
    }
    for (const auto& element : grid.Elements()) {
        if (element.id.kind != ElementKind::Gate) {
            continue;
        }
        char letter = static_cast<char>('A' + element.id.number - 1);
        int row = h - 1 - element.cell.y;
        // The gate's cell is the one left of or below its edge, so an upright gate goes on that
        // cell's right side and a lying one on the line above it.
        if (element.id.vertical) {
            design.picture[2 * row + 1][3 * element.cell.x + 3] = letter;
        } else {
            design.picture[2 * row].replace(1 + 3 * element.cell.x, 2, std::string(2, letter));
        }
    }
    return design;
}

// Writes the header words Parse reads. Night, tutorial, timer and gift are left out at their
// defaults, and coins for a bonus level, where ToRecord works them out.
std::string LevelDesigns::ToText(const LevelDesign& design)
{
    std::ostringstream text;
    text << (design.bonus ? "bonus " : "level ") << design.id;
    if (design.tutorial) {
        text << " tutorial";
    }
    if (design.night) {
        text << " night";
    }
    if (design.timer > 0) {
        text << " timer=" << design.timer;
    }
    if (!design.gift.empty()) {
        text << " gift=" << design.gift;
    }
    if (!design.bonus) {
        text << " coins=" << design.coins;
    }
    text << " character=" << design.character << "\n";
    for (const auto& line : design.picture) {
        text << line << "\n";
    }
    return text.str();
}

std::string LevelDesigns::TableText(const std::vector<BlueprintLocal::LevelDataRecord>& records, bool bonus)
{
    std::ostringstream text;
    text << "# Written by tools/levels from tools/levels/designs/" << (bonus ? "bonus" : "classic")
         << ".txt: change the designs, then run tools/levels/update.sh.\n";
    if (bonus) {
        text << "# Bonus levels, keyed by the classic level after which each is played; a full rectangle, first cell "
                "bottom-left; CoinReward = the number of cells (one coin per cell).\n";
    } else {
        text << "# Cells: one per grid cell; flags = edges shown, in the cell template's order top, down, left, right; "
                "cell pitch 1 world unit; the first cell is the bottom-left one; positions are cell centres (gates sit "
                "on edges).\n";
    }
    text << "LevelID,LevelSize,IsNight,TileData,ElementData,LevelRewardType,CoinReward,Timer,Tutorial,Character\n";
    // The fields must keep the order of the header row above. The size is quoted because it
    // contains a comma, as in "4,2"; the tile and element lists also contain quotes and go through
    // Quoted.
    for (const auto& r : records) {
        text << r.LevelID << ",\"" << Number(r.LevelSize.x) << "," << Number(r.LevelSize.y) << "\","
             << (r.IsNight ? "true" : "false") << "," << Quoted(r.TileData) << "," << Quoted(r.ElementData) << ","
             << r.LevelRewardType << "," << r.CoinReward << "," << r.Timer << "," << (r.Tutorial ? "true" : "false")
             << "," << r.Character << "\n";
    }
    return text.str();
}

} // namespace Lanternfall::Levels
