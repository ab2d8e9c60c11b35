/*
 * Paints white button glyphs, each designed in a 100 x 100 box with y pointing down. PaintGlyph
 * looks a name up in the table from Glyphs(), scales that box to the wanted size and runs the
 * glyph's function between a save and a restore, so caps, joins and scaling don't reach the
 * caller. The functions start from an empty path and consume it when they paint, which lets
 * compound icons run one after another. GlyphNames() holds the same names in a separate, fixed
 * order, so a new glyph goes into both.
 */
#include "tools/artgen/Icons.h"

#include "tools/artgen/Paint.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;

void Fill(cairo_t* cr)
{
    Paint::SetColor(cr, kWhite);
    cairo_fill(cr);
}

// The width is in design units and shrinks or grows with the glyph: 13 becomes 6.5 when the glyph
// is painted at size 50. The round cap and join stay set on the context until PaintGlyph restores
// it.
void StrokeWhite(cairo_t* cr, double width)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Paint::Stroke(cr, kWhite, width);
}

// The tip lies `size` away from (x, y) along `angle`, and the two back corners lie at 0.9 of that,
// 2.3 radians (about 132 degrees) to either side. The point passed in is therefore inside the
// head, not at its tip.
void ArrowHead(cairo_t* cr, double x, double y, double angle, double size)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x + std::cos(angle) * size, y + std::sin(angle) * size);
    cairo_line_to(cr, x + std::cos(angle + 2.3) * size * 0.9, y + std::sin(angle + 2.3) * size * 0.9);
    cairo_line_to(cr, x + std::cos(angle - 2.3) * size * 0.9, y + std::sin(angle - 2.3) * size * 0.9);
    cairo_close_path(cr);
    Fill(cr);
}

void Undo(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 40);
    cairo_line_to(cr, 62, 40);
    cairo_curve_to(cr, 92, 40, 92, 82, 62, 82);
    cairo_line_to(cr, 40, 82);
    StrokeWhite(cr, 13);
    // Pointing left with size 22, the back corners fall near x = 33, so the head covers the round
    // cap where the shaft starts at x = 30.
    ArrowHead(cr, 20, 40, kPi, 22);
}

void Replay(cairo_t* cr)
{
    // A circular arrow running clockwise, its head at the upper right.
    const double cx = 50.0;
    const double cy = 52.0;
    const double r = 28.0;
    const double start = -kPi * 0.22;
    cairo_new_path(cr);
    // Leaves a gap of one radian for the head: the stroke begins at about -14 degrees and runs
    // clockwise round to about -71 degrees.
    cairo_arc(cr, cx, cy, r, start + 0.45, start + 2.0 * kPi - 0.55);
    StrokeWhite(cr, 13);
    // The head sits at the end of the stroke and points along the direction of travel.
    const double a = start - 0.3;
    // With y pointing down, a growing angle turns clockwise, so the direction of travel at angle a
    // is (-sin a, cos a). atan2 takes the y part first, hence the order of its arguments.
    ArrowHead(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, std::atan2(std::cos(a), -std::sin(a)), 21);
}

void Skip(cairo_t* cr)
{
    for (double x : {18.0, 46.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 24);
        cairo_line_to(cr, x + 30, 50);
        cairo_line_to(cr, x, 76);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Paint::SetColor(cr, kWhite);
        // The path is kept so that the same triangle can be stroked as well; the stroke rounds its
        // corners and adds 3 units on every side.
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, kWhite, 6);
    }
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 78, 24, 10, 52, 4);
    Fill(cr);
}

void Settings(cairo_t* cr)
{
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Teeth and gaps alternate in steps of 22.5 degrees, with step 0 centred on angle 0.
        // Multiplying kPi by i first keeps the division by `teeth` in floating point.
        const double a0 = kPi * i / teeth - kPi / teeth / 2.0;
        const double r = (i % 2 == 0) ? 42.0 : 32.0;
        const double a1 = a0 + kPi / teeth;
        if (i == 0) {
            cairo_move_to(cr, 50 + std::cos(a0 + 0.08) * r, 50 + std::sin(a0 + 0.08) * r);
        }
        // Each arc stops 0.08 radians short at both ends. Cairo joins one arc to the next with a
        // straight line, so the trimmed ends become the sloping flanks between radius 42 and
        // radius 32.
        cairo_arc(cr, 50, 50, r, a0 + 0.08, a1 - 0.08);
    }
    cairo_close_path(cr);
    Paint::Circle(cr, 50, 50, 14);
    // The circle is a second subpath inside the gear, and even-odd filling turns it into a hole.
    // The winding rule is put back afterwards because the fill rule stays on the context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Home(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 14);
    cairo_line_to(cr, 90, 50);
    cairo_line_to(cr, 80, 50);
    cairo_line_to(cr, 80, 86);
    cairo_line_to(cr, 60, 86);
    cairo_line_to(cr, 60, 64);
    cairo_line_to(cr, 40, 64);
    cairo_line_to(cr, 40, 86);
    cairo_line_to(cr, 20, 86);
    cairo_line_to(cr, 20, 50);
    cairo_line_to(cr, 10, 50);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Paint::SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    // The stroke eats into the doorway from both sides: it is drawn 20 units wide and ends up 14
    // wide.
    Paint::Stroke(cr, kWhite, 6);
}

void Close(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 26);
    cairo_line_to(cr, 74, 74);
    cairo_move_to(cr, 74, 26);
    cairo_line_to(cr, 26, 74);
    StrokeWhite(cr, 16);
}

void Back(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 50);
    cairo_line_to(cr, 36, 50);
    StrokeWhite(cr, 15);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 22);
    cairo_line_to(cr, 22, 50);
    cairo_line_to(cr, 50, 78);
    StrokeWhite(cr, 15);
}

void Next(cairo_t* cr)
{
    cairo_save(cr);
    // Translating before the flip maps x to 100 - x, so the mirrored arrow stays inside the box:
    // Back's tip at x = 22 lands at 78.
    cairo_translate(cr, 100, 0);
    cairo_scale(cr, -1, 1);
    Back(cr);
    cairo_restore(cr);
}

// Shared body of both sound icons. It ends near x = 55 including its stroke, which leaves the
// right side free for the waves or the cross.
void Speaker(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 38);
    cairo_line_to(cr, 30, 38);
    cairo_line_to(cr, 52, 18);
    cairo_line_to(cr, 52, 82);
    cairo_line_to(cr, 30, 62);
    cairo_line_to(cr, 14, 62);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Paint::SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, kWhite, 5);
}

void SoundOn(cairo_t* cr)
{
    Speaker(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 54, 50, 16, -0.9, 0.9);
    StrokeWhite(cr, 8);
    cairo_new_path(cr);
    cairo_arc(cr, 54, 50, 32, -0.85, 0.85);
    StrokeWhite(cr, 8);
}

void SoundOff(cairo_t* cr)
{
    Speaker(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 36);
    cairo_line_to(cr, 90, 64);
    cairo_move_to(cr, 90, 36);
    cairo_line_to(cr, 64, 64);
    StrokeWhite(cr, 9);
}

void Note(cairo_t* cr)
{
    cairo_new_path(cr);
    Paint::Ellipse(cr, 30, 76, 13, 10);
    Paint::Ellipse(cr, 72, 68, 13, 10);
    Fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 38, 76);
    cairo_line_to(cr, 38, 24);
    cairo_line_to(cr, 80, 14);
    cairo_line_to(cr, 80, 68);
    // One open line draws the left stem, the top and the right stem. The slanted quad below it
    // then thickens the top into a beam.
    StrokeWhite(cr, 8);
    cairo_new_path(cr);
    cairo_move_to(cr, 38, 28);
    cairo_line_to(cr, 80, 18);
    cairo_line_to(cr, 80, 32);
    cairo_line_to(cr, 38, 42);
    cairo_close_path(cr);
    Fill(cr);
}

// Goes after the glyph it crosses out. The clear operator erases whatever the target surface holds
// under the band, a background as well as the glyph, so the icon needs a surface where that is
// acceptable.
void Slash(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 86, 86);
    // Set here so the cleared band has round ends too; StrokeWhite would set the cap only for the
    // second stroke.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Cut a gap around the slash so it reads over the glyph.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    // Restoring brings back the operator and the line width but not the path, which Cairo keeps
    // outside the saved state. The same line is thus still there for the white stroke, with 5.5
    // units cleared on either side of it.
    cairo_restore(cr);
    StrokeWhite(cr, 9);
}

void Phone(cairo_t* cr)
{
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 34, 14, 32, 72, 8);
    Paint::RoundedRect(cr, 40, 24, 20, 46, 2);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    Paint::Circle(cr, 50, 78, 3.5);
    Fill(cr);
}

void VibrateOn(cairo_t* cr)
{
    Phone(cr);
    // Multiplying the offsets by `side` mirrors the zigzag: it starts at x = 24 on the left and x
    // = 76 on the right, and its wide points turn away from the phone on both sides.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        const double x = 50 + side * 26;
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x + side * 6, 40);
        cairo_line_to(cr, x - side * 2, 50);
        cairo_line_to(cr, x + side * 6, 60);
        cairo_line_to(cr, x, 70);
        StrokeWhite(cr, 6);
    }
}

void VibrateOff(cairo_t* cr)
{
    Phone(cr);
    Slash(cr);
}

void Hint(cairo_t* cr)
{
    cairo_new_path(cr);
    // Runs clockwise over the top from 144 to 396 degrees, leaving the bottom of the bulb open for
    // the neck. It starts near (29, 55.3), which is why the last curve below ends at (29.2, 55.3).
    cairo_arc(cr, 50, 40, 26, kPi * 0.8, kPi * 2.2);
    cairo_curve_to(cr, 72, 58, 62, 64, 62, 70);
    cairo_line_to(cr, 38, 70);
    cairo_curve_to(cr, 38, 64, 28, 58, 29.2, 55.3);
    cairo_close_path(cr);
    Fill(cr);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 38, 74, 24, 8, 3);
    Paint::RoundedRect(cr, 41, 84, 18, 7, 3);
    Fill(cr);
}

void Store(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 20);
    cairo_line_to(cr, 22, 20);
    cairo_line_to(cr, 32, 66);
    cairo_line_to(cr, 80, 66);
    cairo_line_to(cr, 88, 34);
    cairo_line_to(cr, 26, 34);
    StrokeWhite(cr, 8);
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 36);
    cairo_line_to(cr, 86, 36);
    cairo_line_to(cr, 79, 62);
    cairo_line_to(cr, 34, 62);
    cairo_close_path(cr);
    Fill(cr);
    cairo_new_path(cr);
    Paint::Circle(cr, 38, 82, 7);
    Paint::Circle(cr, 74, 82, 7);
    Fill(cr);
}

void Play(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 32, 18);
    cairo_line_to(cr, 82, 50);
    cairo_line_to(cr, 32, 82);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Paint::SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, kWhite, 10);
}

void Levels(cairo_t* cr)
{
    cairo_new_path(cr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Cells 19 wide at a pitch of 24 leave gaps of 5, and the grid spans 16 to 83 on both
            // axes.
            Paint::RoundedRect(cr, 16 + x * 24, 16 + y * 24, 19, 19, 5);
        }
    }
    Fill(cr);
}

void Check(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 20, 52);
    cairo_line_to(cr, 42, 74);
    cairo_line_to(cr, 82, 28);
    StrokeWhite(cr, 15);
}

void Plus(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 20);
    cairo_line_to(cr, 50, 80);
    cairo_move_to(cr, 20, 50);
    cairo_line_to(cr, 80, 50);
    StrokeWhite(cr, 16);
}

void Rate(cairo_t* cr)
{
    cairo_new_path(cr);
    // The centre is below the middle because a five-pointed star reaches less far down than up:
    // before rounding, its corners span y = 12 to about 88, which centres it in the box.
    Paint::Star(cr, 50, 54, 42, 20, 5, 0.0, 0.2);
    Fill(cr);
}

// Built on first use and then kept. The values are std::function so that a lambda combining two
// glyphs can sit beside plain functions.
const std::map<std::string, std::function<void(cairo_t*)>>& Glyphs()
{
    static const std::map<std::string, std::function<void(cairo_t*)>> glyphs = {
        {"undo", Undo},
        {"replay", Replay},
        {"skip", Skip},
        {"settings", Settings},
        {"home", Home},
        {"close", Close},
        {"back", Back},
        {"next", Next},
        {"sound_on", SoundOn},
        {"sound_off", SoundOff},
        {"music_on", Note},
        {"music_off",
         [](cairo_t* cr) {
             Note(cr);
             Slash(cr);
         }},
        {"vibrate_on", VibrateOn},
        {"vibrate_off", VibrateOff},
        {"hint", Hint},
        {"store", Store},
        {"play", Play},
        {"levels", Levels},
        {"check", Check},
        {"plus", Plus},
        {"rate", Rate},
    };
    return glyphs;
}

} // namespace

const std::vector<std::string>& GlyphNames()
{
    static const std::vector<std::string> names = {
        "undo", "replay",   "skip",      "settings", "home",      "close",      "back",
        "next", "sound_on", "sound_off", "music_on", "music_off", "vibrate_on", "vibrate_off",
        "hint", "store",    "play",      "levels",   "check",     "plus",       "rate"};
    return names;
}

// An unknown name returns before the context is touched, so a misspelt one paints nothing and
// reports nothing. The size must not be zero, since Cairo rejects such a scale and puts the
// context into an error state. A path the caller had under construction is lost.
void PaintGlyph(cairo_t* cr, const std::string& name, double size)
{
    const auto& glyphs = Glyphs();
    const auto it = glyphs.find(name);
    if (it == glyphs.end()) {
        return;
    }
    cairo_save(cr);
    cairo_scale(cr, size / 100.0, size / 100.0);
    it->second(cr);
    cairo_restore(cr);
}

} // namespace ArtGen
