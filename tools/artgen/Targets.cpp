/*
 * Paints sixteen small cartoon sprites with cairo and packs them into one atlas. BuildTargets
 * walks the list from TargetNames, gives each name a fresh 128 x 128 canvas and calls PaintTarget,
 * which looks the painter up by name and runs it between a save and a restore. The painters work
 * in fixed coordinates of that box and layer from back to front, starting with the ground shadow,
 * so the order of their calls decides what hides what. The name list and the painter map are
 * separate tables and must agree in spelling and case; a name without a painter leaves its sprite
 * blank.
 */
#include "tools/artgen/Targets.h"

#include "tools/artgen/Paint.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;

// Body shape with the standard outline and gloss, coloured by `body`.
void Part(cairo_t* cr, const Paint::PathFn& path, double y0, double y1, Color body, double gloss = 0.3)
{
    // y0 and y1 are not worked out from the path, so a caller that moves or resizes a shape has to
    // change them too. In Door, an arc of radius 42 about y 48 gives the 6 that is passed for the
    // top.
    Paint::Shape(cr, path, y0, y1, Paint::Glossy(body, 3.0, gloss));
}

// The ellipse is centred on x 64 and its height follows its width: the default rx of 34 gives a
// vertical radius of 7.48, so it covers y 106.5 to 121.5. Leave room at the bottom when enlarging
// it: rx 36 at y 118 already reaches 125.9 of 128.
void GroundShadow(cairo_t* cr, double rx = 34.0, double y = 114.0)
{
    cairo_new_path(cr);
    Paint::Ellipse(cr, 64.0, y, rx, rx * 0.22);
    Paint::SetColor(cr, kBlack.WithAlpha(0.2));
    cairo_fill(cr);
}

// The leaf is drawn lying along the x axis from its root and then turned about that root. With y
// pointing down, a negative angle lifts the tip: -1.57 points straight up, -0.5 up to the right
// and -2.6 up to the left.
void Leaf(cairo_t* cr, double x, double y, double length, double angle, Color c)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    Part(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, 0.0, 0.0);
            cairo_curve_to(k, length * 0.3, -length * 0.35, length * 0.8, -length * 0.3, length, 0.0);
            cairo_curve_to(k, length * 0.8, length * 0.3, length * 0.3, length * 0.35, 0.0, 0.0);
            cairo_close_path(k);
        },
        -length * 0.3, length * 0.3, c, 0.25);
    // The midrib stops short of both ends, from 0.1 to 0.85 of the length, so it stays inside the
    // outline where the leaf narrows to a point.
    Paint::Line(cr, length * 0.1, 0.0, length * 0.85, 0.0, c.Darker(0.35).WithAlpha(0.7), 1.6);
    cairo_restore(cr);
}

// Offsets are multiplied by s about the centre (cx, cy), so at s = 1 the bolt is 16 wide and 32
// high. Power uses 1.3 about y 66, which spans y 45.2 to 86.8 and still fits its window of 26 to
// 106.
void Bolt(cairo_t* cr, double cx, double cy, double s, Color c)
{
    Part(
        cr,
        [&](cairo_t* k) {
            cairo_move_to(k, cx + 4 * s, cy - 16 * s);
            cairo_line_to(k, cx - 8 * s, cy + 2 * s);
            cairo_line_to(k, cx - 1 * s, cy + 2 * s);
            cairo_line_to(k, cx - 4 * s, cy + 16 * s);
            cairo_line_to(k, cx + 8 * s, cy - 3 * s);
            cairo_line_to(k, cx + 1 * s, cy - 3 * s);
            cairo_close_path(k);
        },
        cy - 16 * s, cy + 16 * s, c, 0.35);
}

void Door(cairo_t* cr)
{
    GroundShadow(cr, 40.0);
    const Color stone = Color::Hex("#A9A9B8");
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 22, 116);
            cairo_line_to(k, 22, 48);
            // With y pointing down, an arc from pi to 2 pi runs over the top, here from (22, 48)
            // through (64, 6) to (106, 48). Its ends meet the straight sides, so no extra segment
            // appears.
            cairo_arc(k, 64, 48, 42, kPi, 2 * kPi);
            cairo_line_to(k, 106, 116);
            cairo_close_path(k);
        },
        6, 116, stone, 0.2);
    // Stones of the arch.
    for (int i = 0; i <= 6; ++i) {
        // Seven joints at 30 degree steps. For i = 3 the angle is 1.5 pi and the joint runs from
        // (64, 16) to (64, 6). The inner radius of 32 keeps the joints just outside the door leaf,
        // whose arch has radius 30.
        const double a = kPi + kPi * i / 6.0;
        Paint::Line(cr, 64 + std::cos(a) * 32, 48 + std::sin(a) * 32, 64 + std::cos(a) * 42, 48 + std::sin(a) * 42,
                    stone.Darker(0.4), 2.0);
    }
    const Color wood = Color::Hex("#B8693A");
    // Kept as one path because it is used twice, first to paint the leaf and then to clip the
    // planks; the two must match or the lines would spill over the arch.
    const auto doorPath = [](cairo_t* k) {
        cairo_move_to(k, 34, 114);
        cairo_line_to(k, 34, 50);
        cairo_arc(k, 64, 50, 30, kPi, 2 * kPi);
        cairo_line_to(k, 94, 114);
        cairo_close_path(k);
    };
    Part(cr, doorPath, 20, 114, wood, 0.2);
    cairo_save(cr);
    cairo_new_path(cr);
    doorPath(cr);
    cairo_clip(cr);
    // Gives lines at x 49, 64 and 79; 94 is the door's edge and is left out. They start at y 20,
    // although the arch at x 49 begins near y 24, and the clip trims the excess.
    for (double x = 49; x < 94; x += 15) {
        Paint::Line(cr, x, 20, x, 114, wood.Darker(0.35), 2.0);
    }
    Paint::Line(cr, 34, 62, 94, 62, wood.Darker(0.45), 4.0);
    Paint::Line(cr, 34, 96, 94, 96, wood.Darker(0.45), 4.0);
    cairo_restore(cr);
    Part(
        cr, [](cairo_t* k) { Paint::Circle(k, 84, 80, 5); }, 75, 85, Color::Hex("#FFD23F"), 0.5);
    // Painted last so that the step covers the feet of the wall at y 116 and of the door at y 114.
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 18, 110, 92, 10, 4); }, 110, 120, stone.Darker(0.1), 0.2);
}

void Charging(cairo_t* cr)
{
    GroundShadow(cr, 34.0);
    const Color body = Color::Hex("#3FC27A");
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 34, 14, 60, 100, 14); }, 14, 114, body);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 42, 24, 44, 44, 8); }, 24, 68, Color::Hex("#24324A"), 0.2);
    Bolt(cr, 64, 46, 1.0, Color::Hex("#FFE14A"));
    // Three charge cells at x 44, 58 and 72; the first two are lit and the third is dark, so the
    // charge reads as partial.
    for (int i = 0; i < 3; ++i) {
        Part(
            cr, [i](cairo_t* k) { Paint::RoundedRect(k, 44 + i * 14, 78, 10, 8, 3); }, 78, 86,
            i < 2 ? Color::Hex("#FFE14A") : Color::Hex("#2A8C57"), 0.3);
    }
    // Cable.
    cairo_new_path(cr);
    // The curve is built twice because it is stroked twice: a dark line of width 6, then a lighter
    // one of width 3 that leaves 1.5 of the dark showing on either side. Both copies must stay
    // identical. The start at x 94 is the right edge of the case.
    cairo_move_to(cr, 94, 92);
    cairo_curve_to(cr, 112, 92, 114, 110, 102, 114);
    Paint::Stroke(cr, Color::Hex("#24324A"), 6);
    cairo_new_path(cr);
    cairo_move_to(cr, 94, 92);
    cairo_curve_to(cr, 112, 92, 114, 110, 102, 114);
    Paint::Stroke(cr, Color::Hex("#56627A"), 3);
}

void Grape(cairo_t* cr)
{
    GroundShadow(cr, 28.0);
    const Color berry = Color::Hex("#8E4FD6");
    const double pts[][2] = {{44, 48}, {64, 46}, {84, 48},  {54, 66},  {74, 66}, {44, 80},
                             {84, 80}, {64, 84}, {54, 100}, {74, 100}, {64, 114}};
    // Berries in a row stand 20 apart with a radius of 12.5, so they overlap and later entries lie
    // in front. The highlight belongs to the same pass, which lets a later berry cover it, as it
    // would a real one behind.
    for (const auto& p : pts) {
        const double x = p[0];
        // Lifts the whole bunch by 4, so the lowest berry is centred on y 110 and its disc ends at
        // 122.5.
        const double y = p[1] - 4;
        Paint::Shape(
            cr, [&](cairo_t* k) { Paint::Circle(k, x, y, 12.5); }, y - 12, y + 12,
            Paint::Fill{berry.Lighter(0.25), berry.Darker(0.15), berry.Darker(0.55), 2.6, 0.0});
        cairo_new_path(cr);
        Paint::Circle(cr, x - 4, y - 4, 3.2);
        Paint::SetColor(cr, kWhite.WithAlpha(0.7));
        cairo_fill(cr);
    }
    Paint::Line(cr, 64, 38, 68, 16, Color::Hex("#6B4A2B"), 6);
    Leaf(cr, 66, 24, 32, -0.5, Color::Hex("#5CC24A"));
}

void SpaceShip(cairo_t* cr)
{
    GroundShadow(cr, 30.0, 118.0);
    const Color red = Color::Hex("#F04E4E");
    // Fins.
    for (double side : {-1.0, 1.0}) {
        Part(
            cr,
            [side](cairo_t* k) {
                cairo_move_to(k, 64 + side * 16, 70);
                cairo_curve_to(k, 64 + side * 34, 80, 64 + side * 36, 100, 64 + side * 34, 112);
                cairo_line_to(k, 64 + side * 14, 100);
                cairo_close_path(k);
            },
            70, 112, red);
    }
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 64, 6);
            cairo_curve_to(k, 90, 26, 92, 70, 82, 104);
            cairo_line_to(k, 46, 104);
            cairo_curve_to(k, 36, 70, 38, 26, 64, 6);
            cairo_close_path(k);
        },
        6, 104, Color::Hex("#EEF2F8"), 0.3);
    cairo_save(cr);
    // The hull outline again, now as a clip, so that the plain red rectangle over the top 24 units
    // takes the shape of a nose cone. Any change to the hull path above has to be repeated here.
    // The path needs no closing, since a clip closes it by itself.
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 6);
    cairo_curve_to(cr, 90, 26, 92, 70, 82, 104);
    cairo_line_to(cr, 46, 104);
    cairo_curve_to(cr, 36, 70, 38, 26, 64, 6);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 30, 0, 70, 24);
    Paint::SetColor(cr, red);
    cairo_fill(cr);
    cairo_restore(cr);
    // Two discs about one centre, with radii 13 and 8.5, leave a porthole rim 4.5 wide.
    Part(
        cr, [](cairo_t* k) { Paint::Circle(k, 64, 52, 13); }, 39, 65, Color::Hex("#5B6B86"), 0.2);
    Part(
        cr, [](cairo_t* k) { Paint::Circle(k, 64, 52, 8.5); }, 43, 61, Color::Hex("#6FD3FF"), 0.6);
    // Exhaust flame.
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 50, 104);
            cairo_curve_to(k, 52, 116, 60, 124, 64, 126);
            cairo_curve_to(k, 68, 124, 76, 116, 78, 104);
            cairo_close_path(k);
        },
        104, 126, Color::Hex("#FFA53A"), 0.4);
}

void House(cairo_t* cr)
{
    GroundShadow(cr, 44.0, 116.0);
    // The chimney goes first so that the roof hides its square foot. The right slope lies at about
    // y 31 for x 82 and y 45 for x 96, both above the chimney's end at y 48.
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 82, 18, 14, 30, 3); }, 18, 48, Color::Hex("#B5523B"));
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 26, 56, 76, 58, 6); }, 56, 114, Color::Hex("#FFE7B8"), 0.2);
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 64, 14);
            cairo_line_to(k, 114, 62);
            cairo_curve_to(k, 116, 66, 112, 68, 108, 66);
            cairo_line_to(k, 20, 66);
            cairo_curve_to(k, 16, 68, 12, 66, 14, 62);
            cairo_close_path(k);
        },
        14, 68, Color::Hex("#F25C4A"), 0.35);
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 54, 114);
            cairo_line_to(k, 54, 88);
            cairo_arc(k, 64, 88, 10, kPi, 2 * kPi);
            cairo_line_to(k, 74, 114);
            cairo_close_path(k);
        },
        78, 114, Color::Hex("#9A5A34"), 0.2);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 32, 74, 16, 16, 3); }, 74, 90, Color::Hex("#7ED3FF"), 0.6);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 80, 74, 16, 16, 3); }, 74, 90, Color::Hex("#7ED3FF"), 0.6);
    // The bars stand in the middle of the windows: 32 + 16 / 2 = 40 and 80 + 16 / 2 = 88.
    Paint::Line(cr, 40, 74, 40, 90, Color::Hex("#3E6E8E"), 2);
    Paint::Line(cr, 88, 74, 88, 90, Color::Hex("#3E6E8E"), 2);
    cairo_new_path(cr);
    Paint::Circle(cr, 70, 100, 2.2);
    Paint::SetColor(cr, Color::Hex("#FFD23F"));
    cairo_fill(cr);
}

void Brain(cairo_t* cr)
{
    GroundShadow(cr, 38.0);
    const Color pink = Color::Hex("#FF9EBB");
    // The brain is a union of six overlapping circles. Stroking them first and filling them
    // afterwards covers the arcs that fall inside the union, so just the outer 3 units of the 6
    // wide stroke remain, as one silhouette.
    const auto blob = [](cairo_t* k) {
        const double lobes[][3] = {{40, 56, 22}, {62, 42, 24}, {86, 52, 22}, {44, 80, 22}, {84, 80, 22}, {64, 86, 20}};
        for (const auto& l : lobes) {
            Paint::Circle(k, l[0], l[1], l[2]);
        }
    };
    cairo_new_path(cr);
    blob(cr);
    Paint::Stroke(cr, pink.Darker(0.55), 6.0);
    cairo_new_path(cr);
    blob(cr);
    // Overlaps have to count as inside; with the even-odd rule they would become holes.
    // PaintTarget's restore puts the previous rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint::SetVertical(cr, 20, 108, pink.Lighter(0.25), pink.Darker(0.1));
    cairo_fill(cr);
    const Color fold = pink.Darker(0.35);
    Paint::Line(cr, 64, 24, 64, 104, fold, 3);
    const double folds[][6] = {{36, 50, 46, 42, 54, 52}, {74, 38, 82, 48, 92, 42},  {38, 78, 48, 70, 56, 80},
                               {74, 76, 84, 68, 92, 78}, {50, 96, 58, 90, 58, 100}, {72, 96, 78, 92, 84, 98}};
    for (const auto& f : folds) {
        cairo_new_path(cr);
        cairo_move_to(cr, f[0], f[1]);
        // Start, bend and end points: the middle point serves as both control points, so the curve
        // leans towards it without touching it. The first fold has its bend at y 42 and reaches
        // about y 44 halfway.
        cairo_curve_to(cr, f[2], f[3], f[2], f[3], f[4], f[5]);
        Paint::Stroke(cr, fold, 2.6);
    }
    cairo_new_path(cr);
    Paint::Ellipse(cr, 50, 38, 10, 5);
    Paint::SetColor(cr, kWhite.WithAlpha(0.45));
    cairo_fill(cr);
}

void Power(cairo_t* cr)
{
    GroundShadow(cr, 30.0);
    const Color shell = Color::Hex("#4B5568");
    // The terminal extends to y 22 while the case starts at y 18, so the case painted next hides
    // the joint.
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 54, 10, 20, 12, 3); }, 10, 22, Color::Hex("#C9CFDA"));
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 36, 18, 56, 96, 12); }, 18, 114, shell, 0.25);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 43, 26, 42, 80, 7); }, 26, 106, Color::Hex("#4BE06A"), 0.4);
    Bolt(cr, 64, 66, 1.3, Color::Hex("#FFE14A"));
}

void Planet(cairo_t* cr)
{
    GroundShadow(cr, 36.0, 118.0);
    const Color body = Color::Hex("#FFA94D");
    // Back half of the ring.
    cairo_save(cr);
    cairo_translate(cr, 64, 64);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 58, 16);
    cairo_new_path(cr);
    // With y down, pi to 2 pi is the upper half of the ring, which must be painted before the
    // planet to pass behind it. The scale turns the unit circle into an ellipse of 58 by 16.
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    // The restore comes before the stroke on purpose. The current path is not part of the saved
    // state, so the ellipse survives, while the pen is no longer stretched and keeps an even width
    // of 10.
    cairo_restore(cr);
    Paint::Stroke(cr, Color::Hex("#8C5BD6"), 10);
    Part(
        cr, [](cairo_t* k) { Paint::Circle(k, 64, 64, 36); }, 28, 100, body, 0.3);
    cairo_save(cr);
    cairo_new_path(cr);
    Paint::Circle(cr, 64, 64, 36);
    cairo_clip(cr);
    // The bands run from x 20 to 108, past the disc's 28 to 100, and depend on the clip to end at
    // its edge.
    Paint::Line(cr, 20, 54, 108, 44, body.Darker(0.15), 7);
    Paint::Line(cr, 20, 80, 108, 70, body.Darker(0.15), 5);
    cairo_new_path(cr);
    Paint::Circle(cr, 76, 84, 6);
    Paint::SetColor(cr, body.Darker(0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    Paint::Circle(cr, 64, 64, 36);
    // Strokes the rim again, because the bands were painted right up to the clip edge and cover
    // the part of the outline that lies inside it.
    Paint::Stroke(cr, body.Darker(0.5), 3);
    // Front half of the ring.
    cairo_save(cr);
    cairo_translate(cr, 64, 64);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 58, 16);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    // The ring is stroked twice, 13 dark and then 8 light, which leaves a border of 2.5. The copy
    // is taken after the restore, so its coordinates fit the transform in force when it is
    // appended. The caller owns the copy and has to destroy it.
    cairo_path_t* ring = cairo_copy_path(cr);
    Paint::Stroke(cr, Color::Hex("#5A3A9A"), 13);
    cairo_append_path(cr, ring);
    Paint::Stroke(cr, Color::Hex("#B58CFF"), 8);
    cairo_path_destroy(ring);
}

void Carrot(cairo_t* cr)
{
    GroundShadow(cr, 22.0, 116.0);
    // The leaves grow from y 34 and are painted before the root, whose top edge at about y 32
    // hides their bases. The upright leaf comes last and so lies in front of the two slanted ones.
    Leaf(cr, 62, 34, 30, -2.0, Color::Hex("#4CC44A"));
    Leaf(cr, 66, 34, 30, -1.15, Color::Hex("#3DAA3E"));
    Leaf(cr, 64, 34, 26, -1.57, Color::Hex("#5BD35A"));
    const Color orange = Color::Hex("#FF8A2A");
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 44, 38);
            cairo_curve_to(k, 50, 30, 78, 30, 84, 38);
            cairo_curve_to(k, 82, 70, 70, 100, 64, 118);
            cairo_curve_to(k, 58, 100, 46, 70, 44, 38);
            cairo_close_path(k);
        },
        32, 118, orange, 0.3);
    Paint::Line(cr, 52, 56, 60, 56, orange.Darker(0.35), 2.4);
    Paint::Line(cr, 68, 72, 77, 72, orange.Darker(0.35), 2.4);
    Paint::Line(cr, 56, 88, 63, 88, orange.Darker(0.35), 2.4);
}

void Banana(cairo_t* cr)
{
    GroundShadow(cr, 36.0);
    const Color yellow = Color::Hex("#FFD93B");
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 22, 34);
            // The first curve is the outer edge down to the tip; after a short turn there, the
            // third runs back along the inner edge. The brown stroke and dot below cover the two
            // ends.
            cairo_curve_to(k, 24, 86, 70, 110, 110, 84);
            cairo_curve_to(k, 112, 80, 108, 76, 104, 78);
            cairo_curve_to(k, 72, 92, 42, 72, 38, 30);
            cairo_close_path(k);
        },
        30, 104, yellow, 0.35);
    Paint::Line(cr, 26, 34, 36, 28, Color::Hex("#6B4A2B"), 6);
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 50);
    cairo_curve_to(cr, 42, 80, 70, 96, 98, 86);
    Paint::Stroke(cr, yellow.Darker(0.25).WithAlpha(0.7), 2.2);
    cairo_new_path(cr);
    Paint::Circle(cr, 108, 81, 3);
    Paint::SetColor(cr, Color::Hex("#6B4A2B"));
    cairo_fill(cr);
}

void Meat(cairo_t* cr)
{
    GroundShadow(cr, 38.0);
    const Color bone = Color::Hex("#FFF4DE");
    for (const auto& p : {std::pair{96.0, 36.0}, std::pair{108.0, 48.0}}) {
        Part(
            cr, [&](cairo_t* k) { Paint::Circle(k, p.first, p.second, 10); }, p.second - 10, p.second + 10, bone);
    }
    // The shaft is painted over the two knobs to hide where they join. Its lower corners, (76, 58)
    // and (84, 68), both lie inside the meat ellipse painted next, so the open end does not show.
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 76, 58);
            cairo_line_to(k, 98, 36);
            cairo_line_to(k, 106, 46);
            cairo_line_to(k, 84, 68);
            cairo_close_path(k);
        },
        36, 68, bone);
    const Color meat = Color::Hex("#C8553D");
    Part(
        cr, [](cairo_t* k) { Paint::Ellipse(k, 54, 78, 38, 30); }, 48, 108, meat, 0.35);
    cairo_save(cr);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 54, 78, 38, 30);
    // The shading ellipse pokes out of the meat at the lower left, so it is clipped to the meat's
    // outline.
    cairo_clip(cr);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 50, 90, 30, 16);
    Paint::SetColor(cr, meat.Darker(0.15).WithAlpha(0.6));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 40, 64, 12, 6);
    Paint::SetColor(cr, kWhite.WithAlpha(0.4));
    cairo_fill(cr);
}

void Chestnut(cairo_t* cr)
{
    GroundShadow(cr, 34.0);
    const Color brown = Color::Hex("#9A5430");
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 64, 18);
            cairo_curve_to(k, 80, 30, 104, 56, 100, 86);
            cairo_curve_to(k, 96, 112, 32, 112, 28, 86);
            cairo_curve_to(k, 24, 56, 48, 30, 64, 18);
            cairo_close_path(k);
        },
        18, 108, brown, 0.35);
    // The pale base follows the body but stays inside it: x 30 to 98 against 28 to 100 at y 86,
    // and its lowest point at y 104 against 105.5, so a thin brown edge remains.
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 30, 86);
            cairo_curve_to(k, 44, 80, 84, 80, 98, 86);
            cairo_curve_to(k, 94, 110, 34, 110, 30, 86);
            cairo_close_path(k);
        },
        80, 108, Color::Hex("#E8C28A"), 0.1);
    Paint::Line(cr, 64, 18, 64, 11, brown.Darker(0.5), 4);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 50, 44, 8, 12);
    Paint::SetColor(cr, kWhite.WithAlpha(0.35));
    cairo_fill(cr);
}

void Bamboo(cairo_t* cr)
{
    GroundShadow(cr, 36.0, 118.0);
    const Color green = Color::Hex("#6CCB4E");
    const double stems[][3] = {{44, 20, 116}, {66, 8, 116}, {88, 28, 116}};
    for (const auto& s : stems) {
        const double x = s[0];
        const double top = s[1];
        const double bottom = s[2];
        Part(
            cr, [&](cairo_t* k) { Paint::RoundedRect(k, x - 8, top, 16, bottom - top, 5); }, top, bottom, green, 0.3);
        // Joints every 24 units from the top. The limit of bottom - 4 keeps one off the foot: the
        // first stem, from 20 to 116, gets joints at 44, 68 and 92, and the next step would land
        // on 116 itself.
        for (double y = top + 24; y < bottom - 4; y += 24) {
            Paint::Line(cr, x - 8, y, x + 8, y, green.Darker(0.45), 3);
        }
    }
    Leaf(cr, 66, 36, 30, -0.5, Color::Hex("#3FA83F"));
    Leaf(cr, 44, 50, 26, -2.6, Color::Hex("#4DB94A"));
    Leaf(cr, 88, 58, 26, -0.3, Color::Hex("#4DB94A"));
}

void LeafTarget(cairo_t* cr)
{
    GroundShadow(cr, 34.0);
    const Color green = Color::Hex("#58C24A");
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 24, 108);
            cairo_curve_to(k, 14, 60, 50, 18, 108, 16);
            cairo_curve_to(k, 112, 72, 74, 112, 24, 108);
            cairo_close_path(k);
        },
        16, 110, green, 0.3);
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 116);
    cairo_curve_to(cr, 44, 84, 70, 50, 100, 24);
    Paint::Stroke(cr, green.Darker(0.4), 3.2);
    for (int i = 0; i < 4; ++i) {
        // The side veins start on the straight line between the midrib's ends, which the curve
        // follows closely. For i = 0, t is 0.25 and the pair starts at (38.5, 93); the last pair
        // has t = 0.76.
        const double t = 0.25 + i * 0.17;
        const double x = 18 + (100 - 18) * t;
        const double y = 116 + (24 - 116) * t;
        Paint::Line(cr, x, y, x - 14, y - 18, green.Darker(0.3), 2);
        Paint::Line(cr, x, y, x + 18, y + 8, green.Darker(0.3), 2);
    }
}

void Watermelon(cairo_t* cr)
{
    GroundShadow(cr, 46.0);
    const auto slice = [](cairo_t* k, double r) {
        cairo_move_to(k, 64 - r, 46);
        // Going from pi down to 0, the negative arc passes through the bottom, which gives a half
        // disc with its flat side up at y 46. Radii 52, 45 and 40 leave a rind of 7 and a pale
        // band of 5.
        cairo_arc_negative(k, 64, 46, r, kPi, 0);
        cairo_close_path(k);
    };
    Part(
        cr, [&](cairo_t* k) { slice(k, 52); }, 46, 98, Color::Hex("#3DAE4A"), 0.0);
    Part(
        cr, [&](cairo_t* k) { slice(k, 45); }, 46, 91, Color::Hex("#F0F7D4"), 0.0);
    Part(
        cr, [&](cairo_t* k) { slice(k, 40); }, 46, 86, Color::Hex("#FF4F5E"), 0.25);
    const double seeds[][2] = {{46, 56}, {64, 60}, {82, 56}, {54, 72}, {74, 72}, {64, 80}};
    for (const auto& s : seeds) {
        cairo_new_path(cr);
        Paint::Ellipse(cr, s[0], s[1], 2.6, 4.0);
        Paint::SetColor(cr, Color::Hex("#3A2320"));
        cairo_fill(cr);
    }
    // Flat top edge highlight.
    Paint::Line(cr, 26, 48, 102, 48, kWhite.WithAlpha(0.5), 2.5);
}

void Cactus(cairo_t* cr)
{
    GroundShadow(cr, 30.0, 118.0);
    const Color green = Color::Hex("#4FB86A");
    // Arms first, then the pieces joining them, then the trunk, which hides the inner ends of the
    // joins. The pot in turn covers the trunk's foot, and its rim covers the pot's top edge.
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 24, 46, 16, 34, 8); }, 46, 80, green);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 88, 36, 16, 38, 8); }, 36, 74, green);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 28, 70, 30, 12, 6); }, 70, 82, green);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 70, 62, 30, 12, 6); }, 62, 74, green);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 48, 14, 32, 86, 16); }, 14, 100, green, 0.3);
    for (double x : {58.0, 70.0}) {
        Paint::Line(cr, x, 24, x, 92, green.Darker(0.3).WithAlpha(0.7), 2);
    }
    Part(
        cr, [](cairo_t* k) { Paint::Circle(k, 64, 16, 7); }, 9, 23, Color::Hex("#FF6FA5"), 0.4);
    Part(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 38, 92);
            cairo_line_to(k, 90, 92);
            cairo_line_to(k, 84, 118);
            cairo_line_to(k, 44, 118);
            cairo_close_path(k);
        },
        92, 118, Color::Hex("#D9713F"), 0.25);
    Part(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 34, 88, 60, 10, 4); }, 88, 98, Color::Hex("#E8864F"), 0.3);
}

const std::map<std::string, std::function<void(cairo_t*)>>& Painters()
{
    // Built on the first call and shared afterwards, so returning a reference is fine. The keys
    // are case-sensitive and mix both styles.
    static const std::map<std::string, std::function<void(cairo_t*)>> painters = {
        {"Door", Door},           {"Charging", Charging}, {"Grape", Grape},
        {"SpaceShip", SpaceShip}, {"House", House},       {"Brain", Brain},
        {"Power", Power},         {"Planet", Planet},     {"carrot", Carrot},
        {"banana", Banana},       {"meat", Meat},         {"chestnut", Chestnut},
        {"bamboo", Bamboo},       {"leaf", LeafTarget},   {"watermelon", Watermelon},
        {"cactus", Cactus},
    };
    return painters;
}

} // namespace

const std::vector<std::string>& TargetNames()
{
    static const std::vector<std::string> names = {"Door",   "Charging", "Grape",      "SpaceShip", "House", "Brain",
                                                   "Power",  "Planet",   "carrot",     "banana",    "meat",  "chestnut",
                                                   "bamboo", "leaf",     "watermelon", "cactus"};
    return names;
}

void PaintTarget(cairo_t* cr, const std::string& name)
{
    const auto& painters = Painters();
    const auto it = painters.find(name);
    if (it == painters.end()) {
        return;
    }
    // Painters change the colour source and, in Brain, the fill rule; the save and restore keep
    // that from the caller, who may be in the middle of a larger drawing.
    cairo_save(cr);
    it->second(cr);
    cairo_restore(cr);
}

Atlas BuildTargets()
{
    Atlas atlas("targetImg");
    for (const std::string& name : TargetNames()) {
        Canvas c(128, 128);
        PaintTarget(c.Cr(), name);
        // The canvas is handed over by move, so it must not be used after this line; the next
        // round makes a new one.
        atlas.Add(name, std::move(c));
    }
    return atlas;
}

} // namespace ArtGen
