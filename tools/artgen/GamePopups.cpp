/*
 * Paints three popup sprites with cairo and adds them to one atlas. Each painter fills a square
 * canvas of the size chosen in BuildGamePopups and derives its measures from that size, apart from
 * the frame, whose margins, radii and line widths are fixed pixels. The painters keep no common
 * state beyond the colours, but within each one the order of drawing decides what lies on top.
 */
#include "tools/artgen/GamePopups.h"

#include "tools/artgen/Elements.h"
#include "tools/artgen/Paint.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
const Color kGold = Color::Hex("#FFC843");
const Color kInk = Color::Hex("#2A2440");

// A four-pointed glint with a soft halo, white at the heart; the particles tint it.
Canvas Sparkle(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double m = size / 2.0;
    Paint::SetRadial(cr, m, m, m * 0.75, kWhite.WithAlpha(0.55), kWhite.WithAlpha(0.0));
    // Paints without a path, over the whole canvas. That works because the halo's outer colour has
    // no alpha, so the corners stay clear.
    cairo_paint(cr);
    cairo_new_path(cr);
    Paint::Star(cr, m, m, m * 0.95, m * 0.16, 4, 0.0, 0.2);
    Paint::SetRadial(cr, m, m, m * 0.95, kWhite, Color::Hex("#FFF2B8").WithAlpha(0.85));
    cairo_fill(cr);
    cairo_new_path(cr);
    // Turned by 45 degrees, half the angle between two arms, so the short points fall in the gaps
    // of the large star.
    Paint::Star(cr, m, m, m * 0.45, m * 0.1, 4, kPi / 4.0, 0.2);
    Paint::SetColor(cr, kWhite.WithAlpha(0.8));
    cairo_fill(cr);
    return c;
}

// A gold rim with rounded corners around a hollow middle, 9-sliced over the offered item's picture.
Canvas ItemFrame(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double m = 10.0;
    const double r = 56.0;
    const double w = size - 2 * m;
    // With the even-odd rule the area inside both rectangles counts as outside, so one fill leaves
    // a band 22 pixels wide and a hollow middle. The plain winding rule could fill the middle as
    // well.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m, m, w, w, r);
    Paint::RoundedRect(cr, m + 22, m + 22, w - 44, w - 44, r - 20);
    Paint::SetVertical(cr, m, m + w, kGold.Lighter(0.35), kGold.Darker(0.25));
    cairo_fill(cr);
    // The rule stays set on the context, so it goes back to cairo's default for the fills that
    // follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m, m, w, w, r);
    Paint::Stroke(cr, kInk, 5.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m + 22, m + 22, w - 44, w - 44, r - 20);
    Paint::Stroke(cr, kGold.Darker(0.55).Mix(kInk, 0.3), 4.0);
    // Small rivets at the corners.
    for (double x : {m + 11.0, size - m - 11.0}) {
        for (double y : {m + 11.0, size - m - 11.0}) {
            cairo_new_path(cr);
            Paint::Circle(cr, x, y, 5);
            Paint::SetColor(cr, kWhite.WithAlpha(0.8));
            cairo_fill(cr);
        }
    }
    c.DropShadow(0, 6, 6, kBlack.WithAlpha(0.3));
    return c;
}

// The rate popup's emblem: a glowing lantern with a happy face and three little stars about it.
Canvas RateLantern(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double lantern = size * 0.86;
    cairo_save(cr);
    // PaintLantern draws in a box at the origin, so the origin is moved. At size 320 the lantern
    // is 275.2 wide and its box starts at (22.4, 16).
    cairo_translate(cr, (size - lantern) / 2.0, (size - lantern) / 2.0 - size * 0.02);
    PaintLantern(cr, lantern, 1.0);
    cairo_restore(cr);
    // The face sits on the lantern's paper body (its centre is at 48/96, 54/96 of the lantern).
    const double k = lantern / 96.0;
    // The shift was undone by the restore, so it is added again by hand here and in cy. At size
    // 320 this gives cx = 22.4 + 137.6 = 160, the canvas's middle. A change to the translation
    // must be repeated in both.
    const double cx = (size - lantern) / 2.0 + 48 * k;
    const double cy = (size - lantern) / 2.0 - size * 0.02 + 56 * k;
    const Color face = Color::Hex("#7A2414");
    for (double dx : {-9.0, 9.0}) {
        cairo_new_path(cr);
        // From pi to 2 * pi is the upper half of the circle, as y points down: eyes closed in a
        // smile. The mouth below uses the lower part.
        cairo_arc(cr, cx + dx * k, cy - 3 * k, 3.6 * k, kPi, 2 * kPi);
        Paint::Stroke(cr, face, 2.6 * k);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 3 * k, 8 * k, 0.15 * kPi, 0.85 * kPi);
    Paint::Stroke(cr, face, 2.6 * k);
    for (double dx : {-14.0, 14.0}) {
        cairo_new_path(cr);
        Paint::Ellipse(cr, cx + dx * k, cy + 4 * k, 4 * k, 2.6 * k);
        Paint::SetColor(cr, Color::Hex("#FF8FA3").WithAlpha(0.7));
        cairo_fill(cr);
    }
    // Each row holds centre x, centre y and radius as fractions of the size. The first gives a
    // star at (38.4, 70.4) with radius 28.8 at size 320, shaded from y = 41.6 to 99.2.
    const std::array<std::array<double, 3>, 3> stars{{{0.12, 0.22, 0.09}, {0.88, 0.3, 0.07}, {0.82, 0.78, 0.05}}};
    for (const auto& s : stars) {
        Paint::Shape(
            cr, [&](cairo_t* k2) { Paint::Star(k2, s[0] * size, s[1] * size, s[2] * size, s[2] * size * 0.45, 5); },
            (s[1] - s[2]) * size, (s[1] + s[2]) * size, Paint::Glossy(kGold, 2.5, 0.4));
    }
    return c;
}

} // namespace

Atlas BuildGamePopups()
{
    Atlas atlas("gamepopup");
    atlas.Add("sparkle", Sparkle(96));
    // The borders of 80 contain the rounded corners, which end at 66 outside and 68 inside, so
    // stretching leaves their shape alone.
    atlas.Add("item_frame", ItemFrame(240), SpriteOptions{0.5, 0.5, std::array<int, 4>{80, 80, 80, 80}});
    atlas.Add("rate_lantern", RateLantern(320));
    return atlas;
}

} // namespace ArtGen
