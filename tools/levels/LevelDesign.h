#pragma once

#include "game/model/blueprint/LevelDataRecord.h"

#include <string>
#include <vector>

namespace Lanternfall::Levels {

// A level drawn as text, the form in which the level set is designed and reviewed. A design opens with its
// header line, then the picture:
//
//   level 12 night timer=40 gift=Decoration coins=20 character=girl tutorial
//   +--+--+--+--+
//   |P    |L   T|
//   +  +--+  +AA+
//   |   H  a    |
//   +--+--+--+--+
//
// ("bonus 12 ..." for the bonus level after classic level 12, whose coins are its cells). Every cell is two
// characters wide between corner marks '+'; an edge is "--" or '|' for a wall, blanks when open, a gate's
// letter ("AA" across, 'A' upright: A to D are gates 1 to 4). Cells: "P " the boy, "T " the target, "* " the
// tutorial checkpoint, "H " a hole, "X " a thorn, "B " a box, "L " a light, "1 " and "2 " teleport pairs,
// "a " to "d " the buttons of gates 1 to 4, and guns as "F" (fire) or "I" (ice) with their direction
// '^', 'v', '<' or '>'. Lines starting with '#' are comments; blank lines separate designs.
struct LevelDesign {
    int id = 0;
    bool bonus = false;
    bool night = false;
    bool tutorial = false;
    int timer = 0;
    std::string gift;
    int coins = 10;
    std::string character = "boy";
    std::vector<std::string> picture;
    // The line of the header in its file.
    size_t line = 0;

    // The picture's size in cells.
    int Width() const;
    int Height() const;
};

class LevelDesigns {
public:
    // Every design of a file's text; a FormatException names the source, the line and what is wrong.
    static std::vector<LevelDesign> Parse(const std::string& text, const std::string& source);
    // The table record of a design: cells centred on the origin, the first one bottom-left.
    static BlueprintLocal::LevelDataRecord ToRecord(const LevelDesign& design);
    // A record drawn back as a design; FormatException when it holds what a design cannot show.
    static LevelDesign FromRecord(const BlueprintLocal::LevelDataRecord& record, bool bonus);
    static std::string ToText(const LevelDesign& design);
    // A whole level table: its comment, its header and one row per record.
    static std::string TableText(const std::vector<BlueprintLocal::LevelDataRecord>& records, bool bonus);
};

} // namespace Lanternfall::Levels
