/*
 * Paints the board sprites as cairo vector shapes and gathers them, together with the character
 * frames, into the gameplay atlas. BuildGameplay() makes a canvas for each sprite painted here,
 * runs one or more painters on it and moves it into the atlas under a fixed name or a prefix with
 * an index. Many painters use fixed coordinates that match the canvas they are given, while a few
 * take a size and scale to it. What they share is the cairo context: they draw from back to front,
 * and each step sets its own path and source, because the previous step has replaced both.
 */
#include "tools/artgen/Elements.h"

#include "tools/artgen/Characters.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Rng.h"

#include <cmath>
#include <numbers>
#include <string>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
const Color kInk = Color::Hex("#3B2A28");
const Color kMetal = Color::Hex("#8E99AB");
const Color kHoleRim = Color::Hex("#8A7B6C");
const Color kBoxWood = Color::Hex("#D08A4E");

std::string N(int i)
{
    return std::to_string(i);
}

// A unit circle with a radial gradient is stretched to rx by ry, which turns the circular fade
// into an elliptical one. Both radii must be non-zero, because a zero scale makes the matrix
// singular and puts the context into an error state. alpha is the strength at the centre, and the
// rim is fully transparent.
void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    Paint::Circle(cr, 0.0, 0.0, 1.0);
    Paint::SetRadial(cr, 0.0, 0.0, 1.0, kBlack.WithAlpha(alpha), kBlack.WithAlpha(0.0));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The middle stop bends the falloff: at 0.35 of the radius the alpha is down to 55 percent, where
// a straight ramp would still have 65. With alpha 0.9 and r 126 that is 0.495 at 44.1 units from
// the centre.
void Glow(cairo_t* cr, double cx, double cy, double r, Color c)
{
    cairo_new_path(cr);
    Paint::Circle(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, c.a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    // The context holds its own reference to the pattern, so ours can be dropped after the fill.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// Works from the outside in: rim, stones, dark pit, then the wall inside the pit. The argument
// recolours the ring and its stones but not the pit, whose shades are fixed.
void PaintHole(cairo_t* cr, Color rim)
{
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::Ellipse(k, 64, 66, 54, 50); }, 16, 116,
        Paint::Fill{rim.Lighter(0.3), rim.Darker(0.1), rim.Darker(0.55), 3.0, 0.2, 0.0});
    // Rim stones.
    Rng rng(5);
    // Twelve stones stand 30 degrees apart with up to 0.1 radian of jitter, on an ellipse between
    // the rim's edge and the pit. Without jitter stone 3 would be at (64, 110). The seed is fixed
    // and each stone draws its angle before its brightness, so an extra draw here would change the
    // stones after it.
    for (int i = 0; i < 12; ++i) {
        const double a = 2.0 * kPi * i / 12.0 + rng.Range(-0.1, 0.1);
        cairo_new_path(cr);
        Paint::Ellipse(cr, 64 + std::cos(a) * 48, 66 + std::sin(a) * 44, 6, 4.5);
        Paint::SetColor(cr, rim.Lighter(0.2 + rng.Range(0.0, 0.2)).WithAlpha(0.8));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    Paint::Ellipse(cr, 64, 67, 42, 38);
    Paint::SetRadial(cr, 64, 74, 44, Color::Hex("#05060A"), Color::Hex("#3A2C26"));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, Color::Hex("#2A1E1A"), 3.0);
    // Inner wall: a lighter crescent at the far (lower) side, dark at the near side.
    cairo_save(cr);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 64, 67, 42, 38);
    cairo_clip(cr);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 64, 60, 40, 34);
    // Under the even-odd rule the rectangle minus the ellipse is filled, and the clip reduces that
    // to the part inside the pit. The ellipse ends at y 94 and the pit at 105, so the wall is 11
    // units thick at the bottom and vanishes at the top.
    cairo_rectangle(cr, 0, 0, 128, 128);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Paint::SetVertical(cr, 30, 105, Color::Hex("#1A1210").WithAlpha(0.0), Color::Hex("#6B5446").WithAlpha(0.8));
    cairo_fill(cr);
    // This also restores the fill rule, so later fills in the same context do not inherit
    // even-odd.
    cairo_restore(cr);
}

namespace {

// height runs from 0, with empty sockets, to 1, with spikes 30 units tall. Plate and sockets do
// not depend on it, so the base stays still while the frames change.
void PaintThorn(cairo_t* cr, double height)
{
    const auto plate = [](cairo_t* k) { Paint::RoundedRect(k, 10, 12, 108, 106, 16); };
    Paint::Shape(cr, plate, 12, 118, Paint::Fill{kMetal.Lighter(0.3), kMetal.Darker(0.15), kInk, 3.0, 0.2, 0.15});
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 16, 18, 96, 94, 12);
    Paint::Stroke(cr, kWhite.WithAlpha(0.25), 2.0);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Centres fall at x 33, 64, 95 and y 40, 70, 100. Rows go from top to bottom, so a
            // tall spike is painted over the row behind it: in the middle row a full spike has its
            // tip at y 42.
            const double cx = 33 + col * 31;
            const double cy = 40 + row * 30;
            cairo_new_path(cr);
            Paint::Ellipse(cr, cx, cy + 2, 9, 6);
            Paint::SetColor(cr, Color::Hex("#2B2F3A"));
            cairo_fill(cr);
            if (height <= 0.0) {
                continue;
            }
            const double h = 30.0 * height;
            const double w = 9.0;
            // A cone: light left half, dark right half, outlined.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - w, cy + 2);
            cairo_line_to(cr, cx, cy + 2 - h);
            cairo_line_to(cr, cx + w, cy + 2);
            cairo_curve_to(cr, cx + w, cy + 6, cx - w, cy + 6, cx - w, cy + 2);
            cairo_close_path(cr);
            // The outline is stroked first and the same path is filled on top, which hides the
            // inner half of the 4 unit line and keeps the spike's full size. Each spike makes its
            // own copy and has to free it.
            cairo_path_t* cone = cairo_copy_path(cr);
            Paint::Stroke(cr, kInk, 4.0);
            cairo_append_path(cr, cone);
            Paint::SetColor(cr, Color::Hex("#C9D1DE"));
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy + 2 - h);
            cairo_line_to(cr, cx + w, cy + 2);
            cairo_curve_to(cr, cx + w, cy + 6, cx, cy + 5, cx, cy + 5);
            cairo_close_path(cr);
            Paint::SetColor(cr, Color::Hex("#7D879A"));
            cairo_fill(cr);
            Paint::Line(cr, cx - 3, cy - 2, cx - 0.5, cy + 1 - h * 0.8, kWhite.WithAlpha(0.8), 1.6);
            cairo_path_destroy(cone);
        }
    }
}

// The gun points along +x. The barrel is drawn first and starts at x 56, so the turret, which
// reaches x 88, hides its root. Fire and ice differ in two colours and the emblem, and the outline
// is shared.
void PaintGun(cairo_t* cr, bool fire)
{
    const Color body = fire ? Color::Hex("#E8503A") : Color::Hex("#3D9BE8");
    const Color ring = fire ? Color::Hex("#FFB23F") : Color::Hex("#BDF0FF");
    SoftShadow(cr, 62, 74, 52, 44, 0.35);
    // Barrel.
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 56, 46, 60, 36, 10); }, 46, 82, Paint::Glossy(body, 3.0, 0.4));
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 106, 40, 16, 48, 6); }, 40, 88, Paint::Glossy(ring, 3.0, 0.4));
    cairo_new_path(cr);
    Paint::Ellipse(cr, 116, 64, 4, 12);
    Paint::SetColor(cr, Color::Hex("#2B2F3A"));
    cairo_fill(cr);
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 72, 44, 10, 40, 4); }, 44, 84, Paint::Glossy(ring, 2.5, 0.4));
    // Turret.
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::Circle(k, 50, 64, 38); }, 26, 102,
        Paint::Fill{Color::Hex("#6B7486"), Color::Hex("#454C5B"), kInk, 3.0, 0.25, 0.0});
    for (int i = 0; i < 8; ++i) {
        const double a = 2.0 * kPi * i / 8.0;
        cairo_new_path(cr);
        Paint::Circle(cr, 50 + std::cos(a) * 31, 64 + std::sin(a) * 31, 2.6);
        Paint::SetColor(cr, Color::Hex("#A9B2C2"));
        cairo_fill(cr);
    }
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::Circle(k, 50, 64, 24); }, 40, 88, Paint::Glossy(body, 3.0, 0.45));
    if (fire) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 48);
        cairo_curve_to(cr, 62, 60, 62, 78, 50, 80);
        cairo_curve_to(cr, 38, 78, 38, 62, 46, 56);
        cairo_curve_to(cr, 46, 64, 50, 64, 50, 48);
        cairo_close_path(cr);
        Paint::SetVertical(cr, 48, 80, Color::Hex("#FFF3A0"), Color::Hex("#FFA030"));
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, Color::Hex("#B8321F"), 2.0);
    } else {
        // Six arms stand 60 degrees apart. Each has two barbs that leave it 9 units out and spread
        // 0.8 radian, about 46 degrees, to either side.
        for (int arm = 0; arm < 6; ++arm) {
            const double a = kPi * arm / 3.0;
            Paint::Line(cr, 50, 64, 50 + std::cos(a) * 14, 64 + std::sin(a) * 14, kWhite, 3.5);
            const double mx = 50 + std::cos(a) * 9;
            const double my = 64 + std::sin(a) * 9;
            Paint::Line(cr, mx, my, mx + std::cos(a + 0.8) * 5, my + std::sin(a + 0.8) * 5, kWhite, 2.2);
            Paint::Line(cr, mx, my, mx + std::cos(a - 0.8) * 5, my + std::sin(a - 0.8) * 5, kWhite, 2.2);
        }
    }
}

void PaintFireball(cairo_t* cr, int frame)
{
    Glow(cr, 32, 26, 30, Color::Hex("#FF8A2A").WithAlpha(0.55));
    // wob is added on the right of the tail and subtracted on the left, so it mainly widens and
    // narrows it. Frames 0, 1 and 2 give about 0, 2.6 and -2.6, which puts the outer flame's two
    // tail points 10, 15.2 and 4.8 units apart in x.
    const double wob = std::sin(frame * 2.1) * 3.0;
    // Leaves a closed path as the current one and paints nothing, so the caller chooses stroke or
    // fill. yOff lowers only the head, which puts the inner flame's top at y 14 instead of 8.
    const auto flame = [&](double scale, double yOff) {
        cairo_new_path(cr);
        cairo_move_to(cr, 32, 8 + yOff);
        cairo_curve_to(cr, 32 + 16 * scale, 10 + yOff, 32 + 15 * scale, 34, 32 + 4 * scale + wob, 46 + 10 * scale);
        cairo_curve_to(cr, 32 + wob * 0.5, 58, 32 - 2 * scale, 48, 32 - 6 * scale - wob, 44 + 4 * scale);
        cairo_curve_to(cr, 32 - 15 * scale, 34, 32 - 16 * scale, 10 + yOff, 32, 8 + yOff);
        cairo_close_path(cr);
    };
    flame(1.0, 0.0);
    cairo_path_t* outer = cairo_copy_path(cr);
    Paint::Stroke(cr, Color::Hex("#B8321F"), 3.0);
    cairo_append_path(cr, outer);
    Paint::SetVertical(cr, 8, 58, Color::Hex("#FF7A2A"), Color::Hex("#E8402A"));
    cairo_fill(cr);
    cairo_path_destroy(outer);
    flame(0.62, 6.0);
    Paint::SetVertical(cr, 14, 50, Color::Hex("#FFD24A"), Color::Hex("#FF9A2A"));
    cairo_fill(cr);
    cairo_new_path(cr);
    Paint::Circle(cr, 32, 22, 6);
    Paint::SetColor(cr, Color::Hex("#FFF7C8"));
    cairo_fill(cr);
}

void PaintIceShard(cairo_t* cr, int frame)
{
    Glow(cr, 32, 26, 28, Color::Hex("#7FDBFF").WithAlpha(0.5));
    // Only these ice chips change between frames. Seeding with the frame number gives each frame
    // its own scatter around the shard's lower end, which is at y 46.
    Rng rng(40 + static_cast<std::uint64_t>(frame));
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        Paint::Star(cr, 32 + rng.Range(-10, 10), rng.Range(46, 60), rng.Range(2.5, 4.0), 1.0, 4);
        Paint::SetColor(cr, kWhite.WithAlpha(0.85));
        cairo_fill(cr);
    }
    const auto shard = [](cairo_t* k) {
        cairo_move_to(k, 32, 4);
        cairo_line_to(k, 44, 22);
        cairo_line_to(k, 38, 46);
        cairo_line_to(k, 26, 46);
        cairo_line_to(k, 20, 22);
        cairo_close_path(k);
    };
    Paint::Shape(cr, shard, 4, 46,
                 Paint::Fill{Color::Hex("#E6FAFF"), Color::Hex("#6CCBF2"), Color::Hex("#2A78B8"), 3.0, 0.0, 0.0});
    // The facet lines start and end on the shard's own outline, so they have to be moved with it.
    cairo_new_path(cr);
    cairo_move_to(cr, 32, 4);
    cairo_line_to(cr, 32, 46);
    cairo_move_to(cr, 20, 22);
    cairo_line_to(cr, 32, 28);
    cairo_line_to(cr, 44, 22);
    Paint::Stroke(cr, kWhite.WithAlpha(0.7), 1.8);
}

} // namespace

// Apart from the shadow, the nails and the white highlight, the shades come from wood, so one
// argument recolours the crate.
void PaintBox(cairo_t* cr, Color wood)
{
    SoftShadow(cr, 66, 72, 60, 58, 0.35);
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 8, 8, 112, 112, 10); }, 8, 120,
        Paint::Fill{wood.Lighter(0.2), wood.Darker(0.1), wood.Darker(0.6), 3.5, 0.0, 0.0});
    // Planks behind the brace.
    cairo_save(cr);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 22, 22, 84, 84, 4);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        // Four planks of 21 units fill the 84 unit panel exactly, the last one from y 85 to 106.
        // Each restarts the gradient, which sets the boards apart.
        cairo_rectangle(cr, 22, 22 + i * 21, 84, 21);
        Paint::SetVertical(cr, 22 + i * 21, 43 + i * 21, wood.Darker(0.05), wood.Darker(0.22));
        cairo_fill(cr);
        Paint::Line(cr, 22, 22 + i * 21, 106, 22 + i * 21, wood.Darker(0.5).WithAlpha(0.7), 1.6);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 22, 22, 84, 84, 4);
    Paint::Stroke(cr, wood.Darker(0.6), 2.5);
    // Diagonal brace.
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 96);
    cairo_line_to(cr, 96, 24);
    cairo_line_to(cr, 104, 32);
    cairo_line_to(cr, 32, 104);
    cairo_close_path(cr);
    Paint::SetVertical(cr, 24, 104, wood.Lighter(0.25), wood.Darker(0.05));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, wood.Darker(0.6), 2.5);
    for (const auto& p :
         {std::pair{16.0, 16.0}, std::pair{112.0, 16.0}, std::pair{16.0, 112.0}, std::pair{112.0, 112.0}}) {
        cairo_new_path(cr);
        Paint::Circle(cr, p.first, p.second, 3.2);
        Paint::SetColor(cr, Color::Hex("#5A3A2A"));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 12, 11, 104, 8, 4);
    Paint::SetColor(cr, kWhite.WithAlpha(0.25));
    cairo_fill(cr);
}

namespace {

void PaintRock(cairo_t* cr)
{
    SoftShadow(cr, 66, 80, 56, 44, 0.35);
    const Color stone = Color::Hex("#9AA0AE");
    // Four curves share their end points and close at (18, 84), so moving a joint changes the
    // curves on both sides of it.
    const auto rock = [](cairo_t* k) {
        cairo_move_to(k, 18, 84);
        cairo_curve_to(k, 10, 56, 30, 22, 60, 18);
        cairo_curve_to(k, 92, 14, 118, 40, 114, 74);
        cairo_curve_to(k, 112, 104, 80, 114, 60, 112);
        cairo_curve_to(k, 38, 112, 22, 104, 18, 84);
        cairo_close_path(k);
    };
    Paint::Shape(cr, rock, 16, 114, Paint::Fill{stone.Lighter(0.3), stone.Darker(0.2), kInk, 3.5, 0.3, 0.2});
    Paint::Line(cr, 48, 50, 62, 66, stone.Darker(0.35), 2.4);
    Paint::Line(cr, 62, 66, 58, 82, stone.Darker(0.35), 2.4);
    Paint::Line(cr, 84, 40, 92, 58, stone.Darker(0.3), 2.2);
    cairo_new_path(cr);
    Paint::Ellipse(cr, 82, 86, 7, 5);
    Paint::SetColor(cr, Color::Hex("#7DBE5A").WithAlpha(0.8));
    cairo_fill(cr);
}

// The well has radius 36 and a cap's face 32, so a face centred at (64, 66) leaves a dark ring of
// 4 units around it.
void PaintButtonBase(cairo_t* cr)
{
    SoftShadow(cr, 64, 70, 52, 48, 0.3);
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::Circle(k, 64, 64, 46); }, 18, 110,
        Paint::Fill{kMetal.Lighter(0.25), kMetal.Darker(0.2), kInk, 3.0, 0.15, 0.0});
    cairo_new_path(cr);
    Paint::Circle(cr, 64, 66, 36);
    Paint::SetColor(cr, Color::Hex("#3A404D"));
    cairo_fill(cr);
}

// The pressable cap: `raise` 1 is up (side visible), 0 is pressed flush.
void PaintButtonCap(cairo_t* cr, Color c, double cx, double cy, double raise)
{
    // Raising lifts the face by half of side and stretches the body below it downward. With raise
    // 1 at cy 62 the face is centred at y 59.5 and the body reaches y 105. With raise 0 at cy 64
    // both are centred at y 66 and nearly coincide, so the face drops 6.5 units between the two.
    const double side = 9.0 * raise;
    const Color top = raise > 0.5 ? c : c.Darker(0.18);
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::Ellipse(k, cx, cy + 2 + side * 0.5, 33, 32 + side * 0.5); }, cy - 30,
        cy + 34 + side, Paint::Fill{c.Darker(0.3), c.Darker(0.45), kInk, 3.0, 0.0, 0.0});
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::Circle(k, cx, cy - side * 0.5 + 2, 32); }, cy - 30 - side, cy + 34 - side,
        Paint::Fill{top.Lighter(0.3), top.Darker(0.05), kInk, 3.0, raise > 0.5 ? 0.4 : 0.15, 0.0});
    cairo_new_path(cr);
    Paint::Circle(cr, cx, cy - side * 0.5 + 2, 18);
    Paint::Stroke(cr, kWhite.WithAlpha(0.35), 3.0);
}

void PaintGate(cairo_t* cr, Color c, bool open)
{
    const Color frame = Color::Hex("#5E6677");
    SoftShadow(cr, 64, 70, 64, 60, 0.28);
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 6, 6, 116, 116, 14); }, 6, 122,
        Paint::Fill{frame.Lighter(0.3), frame.Darker(0.1), kInk, 3.0, 0.2, 0.0});
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 18, 18, 92, 92, 8);
    Paint::SetColor(cr, open ? Color::Hex("#3A404D").WithAlpha(0.55) : Color::Hex("#2B303B"));
    cairo_fill(cr);
    const double barTop = 18.0;
    // Closed bars span the 92 unit recess from y 18 to 110. Open ones end at y 30 and remain as 12
    // unit stubs, so the gate's colour still shows at the top.
    const double barBottom = open ? 30.0 : 110.0;
    for (int i = 0; i < 4; ++i) {
        const double x = 28 + i * 24;
        Paint::Shape(
            cr, [&](cairo_t* k) { Paint::RoundedRect(k, x - 6, barTop, 12, barBottom - barTop, 5); }, barTop, barBottom,
            Paint::Fill{c.Lighter(0.35), c.Darker(0.15), kInk, 2.5, 0.0, 0.0});
        Paint::Line(cr, x - 2, barTop + 4, x - 2, barBottom - 4, kWhite.WithAlpha(0.45), 2.0);
    }
    // The lock comes after the bars because it lies across the two middle ones.
    if (!open) {
        Paint::Shape(
            cr, [](cairo_t* k) { Paint::Circle(k, 64, 64, 20); }, 44, 84, Paint::Glossy(c, 3.0, 0.45));
        cairo_new_path(cr);
        Paint::Circle(cr, 64, 60, 5.5);
        cairo_move_to(cr, 61, 62);
        cairo_line_to(cr, 59, 74);
        cairo_line_to(cr, 69, 74);
        cairo_line_to(cr, 67, 62);
        cairo_close_path(cr);
        Paint::SetColor(cr, kInk);
        cairo_fill(cr);
    } else {
        // Open: the slot the bars went into, with a light of the gate's colour.
        cairo_new_path(cr);
        Paint::Circle(cr, 64, 72, 10);
        Paint::SetColor(cr, c.WithAlpha(0.75));
        cairo_fill(cr);
    }
}

void PaintTeleport(cairo_t* cr, Color c)
{
    SoftShadow(cr, 64, 70, 60, 54, 0.25);
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::Circle(k, 64, 64, 54); }, 10, 118,
        Paint::Fill{Color::Hex("#A9B2C2"), Color::Hex("#636C7E"), kInk, 3.0, 0.25, 0.0});
    cairo_new_path(cr);
    Paint::Circle(cr, 64, 64, 44);
    Paint::SetRadial(cr, 64, 64, 44, c.Lighter(0.7), c.Darker(0.25));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, c.Darker(0.55), 3.0);
    // Swirl arms.
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 30; ++i) {
            // Each arm is a spiral of 30 short segments: the radius grows from 6 to 40 while the
            // angle advances 2.4 radians, and the arms start 120 degrees apart. At the far end
            // half of the 5 unit stroke reaches 42.5, still inside the dish of radius 44.
            const double t = i / 30.0;
            const double a = arm * 2.0 * kPi / 3.0 + t * 2.4;
            const double r = 6.0 + t * 34.0;
            const double x = 64 + std::cos(a) * r;
            const double y = 64 + std::sin(a) * r;
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        Paint::Stroke(cr, kWhite.WithAlpha(0.55), 5.0);
    }
    Glow(cr, 64, 64, 20, kWhite.WithAlpha(0.9));
    for (int i = 0; i < 6; ++i) {
        const double a = 2.0 * kPi * i / 6.0;
        cairo_new_path(cr);
        // Radius 49 is the middle of the ring between the dish at 44 and the rim's edge at 54.
        Paint::Circle(cr, 64 + std::cos(a) * 49, 64 + std::sin(a) * 49, 3.0);
        Paint::SetColor(cr, c.Lighter(0.6));
        cairo_fill(cr);
    }
}

// scale changes the glow and the star together, so frames differ in size and keep their shape. At
// size 64 and scale 1 the points reach 30.4 units from the centre and the notches 5.8.
void PaintSparkle(cairo_t* cr, double size, double scale)
{
    const double c = size / 2.0;
    Glow(cr, c, c, c * 0.8 * scale, Color::Hex("#FFF3A0").WithAlpha(0.7));
    cairo_new_path(cr);
    Paint::Star(cr, c, c, c * 0.95 * scale, c * 0.18 * scale, 4);
    Paint::SetColor(cr, kWhite);
    cairo_fill(cr);
}

} // namespace

void PaintHand(cairo_t* cr, bool pressed)
{
    const Color skin = Color::Hex("#FFD3AE");
    const Color ink = Color::Hex("#5A3A2E");
    cairo_save(cr);
    if (pressed) {
        // The calls apply to points in reverse: (64, 60) moves to the origin, everything shrinks
        // to 0.92, and the result is centred on (64, 64). The fingertip at (41, 8) ends at about
        // (42.8, 16.2), lower and smaller.
        cairo_translate(cr, 64, 64);
        cairo_scale(cr, 0.92, 0.92);
        cairo_translate(cr, -64, -60);
        // Tap ripple around the fingertip.
        cairo_new_path(cr);
        // The ring is drawn before the hand so that the finger covers its middle, and in the
        // scaled coordinates so that it stays on the fingertip.
        Paint::Circle(cr, 40, 14, 14);
        Paint::Stroke(cr, kWhite.WithAlpha(0.9), 4.0);
    }
    const auto hand = [](cairo_t* k) {
        // Index finger pointing up, fist below.
        Paint::RoundedRect(k, 32, 8, 18, 58, 9);
        Paint::RoundedRect(k, 32, 48, 58, 50, 18);
        Paint::RoundedRect(k, 48, 42, 16, 30, 8);
        Paint::RoundedRect(k, 62, 46, 16, 28, 8);
        Paint::RoundedRect(k, 76, 52, 14, 26, 7);
        Paint::RoundedRect(k, 18, 60, 26, 16, 8);
    };
    cairo_new_path(cr);
    hand(cr);
    Paint::Stroke(cr, ink, 6.0);
    cairo_new_path(cr);
    hand(cr);
    // Under even-odd, places where two pieces overlap would become holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Paint::SetVertical(cr, 8, 98, skin.Lighter(0.2), skin.Darker(0.08));
    cairo_fill(cr);
    // The fill also hid the lines between the fingers, so short strokes bring two of them back.
    Paint::Line(cr, 57, 52, 57, 64, ink.WithAlpha(0.5), 2.0);
    Paint::Line(cr, 71, 56, 71, 66, ink.WithAlpha(0.5), 2.0);
    Paint::Line(cr, 37, 16, 37, 40, kWhite.WithAlpha(0.5), 3.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 36, 10, 10, 10, 4);
    Paint::SetColor(cr, Color::Hex("#FFE9EE"));
    cairo_fill(cr);
    // Sleeve cuff.
    Paint::Shape(
        cr, [](cairo_t* k) { Paint::RoundedRect(k, 36, 94, 52, 22, 6); }, 94, 116,
        Paint::Glossy(Color::Hex("#4A8BFF"), 3.0, 0.35));
    cairo_restore(cr);
}

namespace {

// The pill leaves 8 units free above and 14 below, where callers add a drop shadow. For h 120 it
// spans y 8 to 106 with an end radius of 49, and its middle is y 57, the same (h - 6) / 2 that
// places the text. Empty text gives a blank banner.
void PaintHint(cairo_t* cr, double w, double h, const std::string& text)
{
    const Color purple = Color::Hex("#5B3FA0");
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, 8, 8, w - 16, h - 22, (h - 22) / 2.0); }, 8, h - 14,
        Paint::Fill{kWhite, Color::Hex("#EDE6FF"), purple, 5.0, 0.0, 0.0});
    if (!text.empty()) {
        cairo_new_path(cr);
        Paint::TextPath(cr, text, h * 0.36, w / 2.0, (h - 6) / 2.0);
        Paint::SetColor(cr, purple);
        cairo_fill(cr);
    }
}

void PaintCurvedArrow(cairo_t* cr)
{
    const Color yellow = Color::Hex("#FFD23F");
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 130);
    cairo_curve_to(cr, 30, 70, 60, 40, 104, 40);
    // The order hides the joins: dark shaft, dark head outline, yellow shaft, yellow head. With
    // the head's fill last, no dark line crosses where the two meet. The shaft is copied because
    // it is stroked 24 wide and then 16, which leaves 4 units of outline on each side.
    cairo_path_t* shaft = cairo_copy_path(cr);
    Paint::Stroke(cr, kInk, 24);
    const auto head = [](cairo_t* k) {
        cairo_move_to(k, 98, 14);
        cairo_line_to(k, 140, 42);
        cairo_line_to(k, 98, 70);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    head(cr);
    Paint::Stroke(cr, kInk, 6);
    cairo_append_path(cr, shaft);
    Paint::Stroke(cr, yellow, 16);
    cairo_path_destroy(shaft);
    cairo_new_path(cr);
    head(cr);
    Paint::SetVertical(cr, 14, 70, yellow.Lighter(0.3), yellow.Darker(0.1));
    cairo_fill(cr);
}

void PaintDownArrow(cairo_t* cr)
{
    // The shape is symmetric about x 48, the middle of the 96 unit canvas it is drawn on.
    const auto arrow = [](cairo_t* k) {
        cairo_move_to(k, 34, 8);
        cairo_line_to(k, 62, 8);
        cairo_line_to(k, 62, 44);
        cairo_line_to(k, 84, 44);
        cairo_line_to(k, 48, 88);
        cairo_line_to(k, 12, 44);
        cairo_line_to(k, 34, 44);
        cairo_close_path(k);
    };
    Paint::Shape(cr, arrow, 8, 88, Paint::Fill{Color::Hex("#FFE45E"), Color::Hex("#FF9F1F"), kInk, 4.0, 0.4, 0.0});
}

} // namespace

// Ids start at 1 and wrap after 4, so 5 gives the same colour as 1. In C++ the remainder of a
// negative number is negative or zero, so 4 is added before the second modulo: id 0 gives -1, then
// index 3, the last colour.
Color IdColor(int id)
{
    static const Color colors[4] = {Color::Hex("#F0483E"), Color::Hex("#3D8BFF"), Color::Hex("#FFC53D"),
                                    Color::Hex("#3CC56B")};
    return colors[((id - 1) % 4 + 4) % 4];
}

void PaintCoin(cairo_t* cr, double size, double turn)
{
    const double c = size / 2.0;
    const double r = size * 0.42;
    // turn 0 shows the face and turn 1 the edge. The width follows the cosine, so 1/3 gives 0.87
    // and 2/3 gives 0.5; the floor of 0.12 leaves a visible sliver where the cosine reaches zero.
    const double sx = std::max(0.12, std::cos(turn * kPi / 2.0));
    const Color gold = Color::Hex("#FFC530");
    const Color edge = Color::Hex("#D98A12");
    // The rim is a second disc shifted to the right, and the shift grows as the face narrows: at
    // size 80 from 1.9 units face-on to about 4.5 edge-on.
    const double thick = size * 0.06 * (1.0 - sx * 0.6);
    // Rim seen from the side.
    cairo_new_path(cr);
    Paint::Ellipse(cr, c + thick, c, r * sx, r);
    Paint::SetColor(cr, edge);
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, Color::Hex("#8A5206"), size * 0.04);
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::Ellipse(k, c, c, r * sx, r); }, c - r, c + r,
        Paint::Fill{gold.Lighter(0.35), gold.Darker(0.05), Color::Hex("#8A5206"), size * 0.04, 0.35, 0.0});
    // Near edge-on there is no room for the inner ring and the star, so they are left out.
    if (sx > 0.3) {
        cairo_new_path(cr);
        Paint::Ellipse(cr, c, c, r * sx * 0.74, r * 0.74);
        Paint::Stroke(cr, edge.WithAlpha(0.8), size * 0.03);
        cairo_save(cr);
        cairo_translate(cr, c, c);
        // Squeezing the star by the same sx as the disc makes it look fixed to the turning face.
        cairo_scale(cr, sx, 1.0);
        cairo_new_path(cr);
        Paint::Star(cr, 0, 0, r * 0.45, r * 0.2, 5, 0.0, 0.2);
        Paint::SetColor(cr, edge);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Both states use one outline, so either can replace the other without a shift. The gradient ends
// 0.8 r below the centre because the lower points of an upright five-pointed star reach only cos
// 36 degrees, about 0.81 of r.
void PaintStar(cairo_t* cr, double cx, double cy, double r, bool filled)
{
    const auto star = [&](cairo_t* k) { Paint::Star(k, cx, cy, r, r * 0.5, 5, 0.0, 0.18); };
    if (filled) {
        Paint::Shape(
            cr, star, cy - r, cy + r * 0.8,
            Paint::Fill{Color::Hex("#FFE873"), Color::Hex("#FFAE1A"), Color::Hex("#A85A00"), r * 0.08, 0.45, 0.0});
        cairo_new_path(cr);
        Paint::Star(cr, cx, cy + r * 0.05, r * 0.55, r * 0.28, 5, 0.0, 0.2);
        Paint::SetColor(cr, kWhite.WithAlpha(0.18));
        cairo_fill(cr);
    } else {
        Paint::Shape(
            cr, star, cy - r, cy + r * 0.8,
            Paint::Fill{Color::Hex("#B9A892"), Color::Hex("#8F7F6C"), Color::Hex("#5E5044"), r * 0.08, 0.1, 0.0});
    }
}

// Coordinates are laid out on a 96 unit grid and scaled to size, line widths included. flicker
// changes only the glow behind the body: 0 gives an alpha of 0.45 and 1 gives 0.55.
void PaintLantern(cairo_t* cr, double size, double flicker)
{
    const double k = size / 96.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    Glow(cr, 48, 54, 46, Color::Hex("#FFB347").WithAlpha(0.45 + 0.1 * flicker));
    const Color paper = Color::Hex("#FF6B3D");
    const auto body = [](cairo_t* c) { Paint::Ellipse(c, 48, 54, 30, 26); };
    cairo_new_path(cr);
    body(cr);
    Paint::SetRadial(cr, 48, 56, 32, Color::Hex("#FFE08A"), paper);
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, Color::Hex("#8E2B1A"), 3.0);
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    // The ribs bulge from 0.6x at their ends to about 1.58x at mid-height, so the outermost pair
    // passes 28 units from the axis, just inside the body's 30. Their ends start outside the
    // ellipse, and the clip trims them.
    for (double x : {-18.0, -8.0, 0.0, 8.0, 18.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 48 + x * 0.6, 28);
        cairo_curve_to(cr, 48 + x * 1.9, 44, 48 + x * 1.9, 64, 48 + x * 0.6, 80);
        Paint::Stroke(cr, Color::Hex("#C2401F").WithAlpha(0.55), 1.8);
    }
    cairo_restore(cr);
    Paint::Shape(
        cr, [](cairo_t* c) { Paint::RoundedRect(c, 34, 22, 28, 9, 3); }, 22, 31,
        Paint::Glossy(Color::Hex("#FFC530"), 2.5, 0.4));
    Paint::Shape(
        cr, [](cairo_t* c) { Paint::RoundedRect(c, 36, 77, 24, 8, 3); }, 77, 85,
        Paint::Glossy(Color::Hex("#FFC530"), 2.5, 0.4));
    cairo_new_path(cr);
    // Angles from pi to 2 pi trace the upper half of the circle, because y points down.
    cairo_arc(cr, 48, 22, 8, std::numbers::pi, 2 * std::numbers::pi);
    Paint::Stroke(cr, Color::Hex("#8E5A12"), 2.5);
    Paint::Line(cr, 48, 85, 48, 94, Color::Hex("#C2401F"), 3.0);
    cairo_restore(cr);
}

// A canvas is moved from when it is added, so shadows and glows have to be applied before Add().
// Sprite names are assembled here, so a changed prefix or loop range changes the names in the
// atlas.
Atlas BuildGameplay()
{
    Atlas atlas("gameplay");
    AddCharacterFrames(atlas);
    {
        Canvas c(128, 128);
        PaintHole(c.Cr(), kHoleRim);
        atlas.Add("hole", std::move(c));
    }
    for (int i = 0; i < 4; ++i) {
        Canvas up(128, 128);
        // Heights go 0, 1/3, 2/3, 1 here and run backwards in the next loop, so the last up frame
        // looks the same as the first down frame.
        PaintThorn(up.Cr(), i / 3.0);
        atlas.Add("thorn_Up_" + N(i), std::move(up));
    }
    for (int i = 0; i < 4; ++i) {
        Canvas down(128, 128);
        PaintThorn(down.Cr(), 1.0 - i / 3.0);
        atlas.Add("thorn_Down_" + N(i), std::move(down));
    }
    for (bool fire : {true, false}) {
        Canvas c(128, 128);
        PaintGun(c.Cr(), fire);
        atlas.Add(fire ? "gun_fire" : "gun_ice", std::move(c));
    }
    for (int i = 0; i < 3; ++i) {
        Canvas f(64, 64);
        PaintFireball(f.Cr(), i);
        atlas.Add("projectile_fire_" + N(i), std::move(f));
        Canvas ice(64, 64);
        PaintIceShard(ice.Cr(), i);
        atlas.Add("projectile_ice_" + N(i), std::move(ice));
    }
    {
        Canvas c(128, 128);
        PaintBox(c.Cr(), kBoxWood);
        atlas.Add("box", std::move(c));
        Canvas r(128, 128);
        PaintRock(r.Cr());
        atlas.Add("rock", std::move(r));
    }
    {
        Canvas c(128, 128);
        PaintButtonBase(c.Cr());
        atlas.Add("button_base", std::move(c));
    }
    // A button and a gate with the same id take the same IdColor(), which shows that they match.
    for (int id = 1; id <= 4; ++id) {
        Canvas up(128, 128);
        PaintButtonBase(up.Cr());
        PaintButtonCap(up.Cr(), IdColor(id), 64, 62, 1.0);
        atlas.Add("button_up_" + N(id), std::move(up));
        Canvas down(128, 128);
        PaintButtonBase(down.Cr());
        PaintButtonCap(down.Cr(), IdColor(id), 64, 64, 0.0);
        atlas.Add("button_down_" + N(id), std::move(down));
        Canvas cap(80, 96);
        // The cap without its base fits a smaller canvas: at (40, 46) it covers x 7 to 73 and y
        // 11.5 to 89 before its outline.
        PaintButtonCap(cap.Cr(), IdColor(id), 40, 46, 1.0);
        atlas.Add("button_cap_" + N(id), std::move(cap));
        Canvas closed(128, 128);
        PaintGate(closed.Cr(), IdColor(id), false);
        atlas.Add("gate_closed_" + N(id), std::move(closed));
        Canvas open(128, 128);
        PaintGate(open.Cr(), IdColor(id), true);
        atlas.Add("gate_open_" + N(id), std::move(open));
    }
    static const Color portal[4] = {Color::Hex("#9B5CFF"), Color::Hex("#27C7E0"), Color::Hex("#FF9A2E"),
                                    Color::Hex("#FF5FA2")};
    for (int id = 1; id <= 4; ++id) {
        Canvas pad(128, 128);
        // Portals use their own palette, indexed from 0, so changing IdColor() does not affect
        // them.
        PaintTeleport(pad.Cr(), portal[id - 1]);
        atlas.Add("teleport_" + N(id), std::move(pad));
        Canvas glow(192, 192);
        // A radius of 94 around the centre at 96 leaves 2 units clear, so the glow fades out
        // before the canvas ends.
        Glow(glow.Cr(), 96, 96, 94, portal[id - 1].Lighter(0.3).WithAlpha(0.8));
        atlas.Add("teleport_glow_" + N(id), std::move(glow));
    }
    {
        Canvas lantern(96, 96);
        PaintLantern(lantern.Cr(), 96, 0.0);
        atlas.Add("light", std::move(lantern));
        Canvas glow(256, 256);
        Glow(glow.Cr(), 128, 128, 126, Color::Hex("#FFE6A8").WithAlpha(0.9));
        atlas.Add("light_glow", std::move(glow));
    }
    for (int i = 0; i < 6; ++i) {
        Canvas c(80, 80);
        // The turn goes 0, 1/3, 2/3, 1, 2/3, 1/3, so the coin narrows and widens again. A seventh
        // step would be 0, the first frame, so the loop has no jump.
        PaintCoin(c.Cr(), 80, i / 3.0 > 1.0 ? 2.0 - i / 3.0 : i / 3.0);
        atlas.Add("coin_" + N(i), std::move(c));
    }
    const double sparkle[4] = {0.4, 1.0, 0.75, 0.35};
    for (int i = 0; i < 4; ++i) {
        Canvas c(64, 64);
        PaintSparkle(c.Cr(), 64, sparkle[i]);
        atlas.Add("sparkle_" + N(i), std::move(c));
    }
    {
        Canvas c(96, 96);
        // An upright star reaches further up than down, so its centre sits 2 units below the
        // middle of the canvas.
        PaintStar(c.Cr(), 48, 50, 44, true);
        atlas.Add("star_vfx", std::move(c));
    }
    static const Color confetti[6] = {Color::Hex("#FF5B5B"), Color::Hex("#FFC53D"), Color::Hex("#4AA8FF"),
                                      Color::Hex("#5BD36B"), Color::Hex("#B06BFF"), Color::Hex("#FF7FC0")};
    for (int i = 0; i < 6; ++i) {
        Canvas c(28, 18);
        cairo_new_path(c.Cr());
        if (i % 3 == 2) {
            Paint::Ellipse(c.Cr(), 14, 9, 8, 7);
        } else {
            Paint::RoundedRect(c.Cr(), 2, 3, 24, 12, 3);
        }
        Paint::SetVertical(c.Cr(), 2, 16, confetti[i].Lighter(0.3), confetti[i].Darker(0.1));
        cairo_fill(c.Cr());
        atlas.Add("confetti_" + N(i), std::move(c));
    }
    {
        Canvas c(256, 256);
        cairo_new_path(c.Cr());
        Paint::Circle(c.Cr(), 128, 128, 110);
        // The stroke reaches radius 117, which leaves 11 units on each side for the glow.
        Paint::Stroke(c.Cr(), Color::Hex("#FFF3A0"), 14);
        c.Glow(10.0, Color::Hex("#FFC530").WithAlpha(0.9));
        atlas.Add("win_ring", std::move(c));
    }
    {
        Canvas hand(128, 128);
        PaintHand(hand.Cr(), false);
        hand.DropShadow(3, 5, 4, kBlack.WithAlpha(0.3));
        atlas.Add("hand", std::move(hand));
        Canvas press(128, 128);
        PaintHand(press.Cr(), true);
        // The pressed hand casts a shorter shadow, 2 by 3 instead of 3 by 5, so it seems closer to
        // the surface.
        press.DropShadow(2, 3, 3, kBlack.WithAlpha(0.3));
        atlas.Add("hand_press", std::move(press));
    }
    {
        Canvas tap(480, 120);
        PaintHint(tap.Cr(), 480, 120, "TAP TO DRAW");
        tap.DropShadow(0, 6, 5, kBlack.WithAlpha(0.25));
        atlas.Add("hint_tap_to_draw", std::move(tap), SpriteOptions{0.5, 0.5, std::array<int, 4>{56, 20, 56, 20}});
        Canvas every(600, 120);
        PaintHint(every.Cr(), 600, 120, "DRAW EVERYWHERE!");
        every.DropShadow(0, 6, 5, kBlack.WithAlpha(0.25));
        atlas.Add("hint_draw_every_where", std::move(every),
                  SpriteOptions{0.5, 0.5, std::array<int, 4>{56, 20, 56, 20}});
        Canvas blank(240, 120);
        PaintHint(blank.Cr(), 240, 120, "");
        blank.DropShadow(0, 6, 5, kBlack.WithAlpha(0.25));
        atlas.Add("hint_banner", std::move(blank), SpriteOptions{0.5, 0.5, std::array<int, 4>{56, 20, 56, 20}});
        Canvas arrow(160, 160);
        PaintCurvedArrow(arrow.Cr());
        arrow.DropShadow(2, 4, 4, kBlack.WithAlpha(0.3));
        atlas.Add("hint_arrow", std::move(arrow));
        Canvas down(96, 96);
        PaintDownArrow(down.Cr());
        down.DropShadow(0, 4, 3, kBlack.WithAlpha(0.3));
        atlas.Add("arrow_tut", std::move(down));
    }
    {
        // White so the line renderer's colour tints it; soft edges across the width.
        Canvas line(64, 32);
        // Each alpha ramp takes 12 percent of the height, 3.84 units of 32. Nothing varies along
        // x, so the texture can be stretched or repeated lengthwise without a visible seam.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 32);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.12, 1, 1, 1, 1.0);
        cairo_pattern_add_color_stop_rgba(p, 0.88, 1, 1, 1, 1.0);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
        cairo_rectangle(line.Cr(), 0, 0, 64, 32);
        cairo_set_source(line.Cr(), p);
        cairo_fill(line.Cr());
        cairo_pattern_destroy(p);
        atlas.Add("line_tex", std::move(line));
        Canvas dot(32, 32);
        cairo_new_path(dot.Cr());
        Paint::Circle(dot.Cr(), 16, 16, 14);
        Paint::SetColor(dot.Cr(), kWhite);
        cairo_fill(dot.Cr());
        atlas.Add("line_dot", std::move(dot));
        Canvas shadow(96, 32);
        // Radii of 46 and 14 end the fade 2 units inside the 96 by 32 canvas.
        SoftShadow(shadow.Cr(), 48, 16, 46, 14, 0.4);
        atlas.Add("shadow", std::move(shadow));
    }
    {
        Canvas base(96, 96);
        Paint::Shape(
            base.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 14, 30, 68, 44, 12); }, 30, 74,
            Paint::Fill{kMetal.Lighter(0.25), kMetal.Darker(0.2), kInk, 3.0, 0.2, 0.0});
        cairo_new_path(base.Cr());
        Paint::Circle(base.Cr(), 48, 56, 9);
        Paint::SetColor(base.Cr(), Color::Hex("#2B303B"));
        cairo_fill(base.Cr());
        atlas.Add("switch_base", std::move(base));
        // The handle is a sprite of its own, so it can be placed and turned without the base. The
        // knob is painted after the rod and covers its top 10 units.
        Canvas handle(32, 80);
        Paint::Shape(
            handle.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 12, 18, 8, 58, 4); }, 18, 76,
            Paint::Glossy(Color::Hex("#A9B2C2"), 2.5));
        Paint::Shape(
            handle.Cr(), [](cairo_t* k) { Paint::Circle(k, 16, 16, 12); }, 4, 28,
            Paint::Glossy(Color::Hex("#F0483E"), 2.5, 0.45));
        atlas.Add("switch_handle", std::move(handle));
    }
    return atlas;
}

} // namespace ArtGen
