/*
 * Paints a set of sprites with cairo, one canvas at a time, and adds each to one atlas under the
 * name given in BuildExtras. Every painter gets its pixel size from there, lays its shapes from
 * back to front on a fresh canvas and returns it. The painters share only constant colours, so the
 * calls may run in any order. Two agreements tie the code together: the three cards use the same
 * size and outline, so that they can lie on one another, and the mode number of a badge is its
 * position in the table of BuildExtras.
 */
#include "tools/artgen/Extras.h"

#include "tools/artgen/Elements.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Paint.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
const Color kNight = Color::Hex("#27305A");
const Color kInk = Color::Hex("#2A2440");
const Color kAmber = Color::Hex("#FFB23E");
const Color kParchment = Color::Hex("#FFF4DC");

// The four borders keep the order l, b, r, t in the array. The one call passes 60 four times, so a
// mix-up would show only once the borders differ.
SpriteOptions Sliced(int l, int b, int r, int t)
{
    return SpriteOptions{0.5, 0.5, std::array<int, 4>{l, b, r, t}};
}

// The back of a covered card: night blue with a gold rim, a ring of small stars and a big question mark.
Canvas CardBack(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double m = 10.0;
    // The body stops 6 pixels higher than the margin alone asks for, which leaves room for the
    // shadow that falls 6 pixels down. At 240 x 300 it runs from y = 10 to 284, and the same two
    // values bound its shading.
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, m, m, w - 2 * m, h - 2 * m - 6, 34); }, m, h - m - 6,
        Paint::Fill{kNight.Lighter(0.25), kNight.Darker(0.2), kInk, 6.0, 0.25, 0.15});
    cairo_new_path(cr);
    // Inset by 16 on all four sides of the body: the 38 in the height is 2 * 16 plus the 6 kept
    // for the shadow.
    Paint::RoundedRect(cr, m + 16, m + 16, w - 2 * m - 32, h - 2 * m - 38, 22);
    Paint::Stroke(cr, kAmber.WithAlpha(0.85), 4.0);
    const double cx = w / 2.0;
    // The middle of the body, not of the canvas: (300 - 6) / 2 = 147, halfway between 10 and 284.
    const double cy = (h - 6) / 2.0;
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4.0;
        cairo_new_path(cr);
        // Both axes use the width, so the stars stand on a true circle although the card is taller
        // than wide. At w = 240 the ring has a radius of 72, and the stars reach in to 63, clear
        // of the medallion's radius of 52.8.
        Paint::Star(cr, cx + std::cos(a) * w * 0.3, cy + std::sin(a) * w * 0.3, 9, 4, 5, 0.0, 0.2);
        Paint::SetColor(cr, kAmber.Lighter(0.3).WithAlpha(0.7));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    Paint::Circle(cr, cx, cy, w * 0.22);
    Paint::SetRadial(cr, cx, cy, w * 0.22, kAmber.Lighter(0.5), kAmber.Darker(0.1));
    // Keeps the circle as the current path, so the outline below follows the same edge.
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, kInk, 5.0);
    Paint::TextPath(cr, "?", w * 0.3, cx, cy + 2);
    Paint::SetColor(cr, kNight);
    cairo_fill(cr);
    c.DropShadow(0, 6, 6, kBlack.WithAlpha(0.35));
    return c;
}

// The face of an opened card: warm parchment with a gold rim and a coin.
Canvas CardFace(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double m = 10.0;
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, m, m, w - 2 * m, h - 2 * m - 6, 34); }, m, h - m - 6,
        Paint::Fill{kParchment.Lighter(0.5), kParchment.Darker(0.06), kAmber.Darker(0.35), 6.0, 0.2, 0.1});
    // The coin gets its own canvas so that it casts a small shadow on the parchment, apart from
    // the card's shadow.
    Canvas coin(120, 120);
    PaintCoin(coin.Cr(), 120, 0.0);
    coin.DropShadow(0, 3, 3, kBlack.WithAlpha(0.3));
    // Centres the 120-pixel coin on the body: at 240 x 300 its corner lands at (60, 87).
    c.Blit(coin, (w - 120) / 2.0, (h - 6) / 2.0 - 60);
    c.DropShadow(0, 6, 6, kBlack.WithAlpha(0.3));
    return c;
}

// The shade laid over a spent card: a dark, see-through rounded card.
Canvas CardShade(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    // The same rectangle as the body in CardBack and CardFace, with m = 10 written out: h - 26 is
    // h - 2 * 10 - 6. A change of margin or corner radius there has to be made here too, or the
    // shade no longer covers the card exactly.
    Paint::RoundedRect(cr, 10, 10, w - 20.0, h - 26.0, 34);
    Paint::SetColor(cr, kInk.WithAlpha(0.55));
    cairo_fill(cr);
    return c;
}

// The reward view's chest: an open wooden chest with coins and a warm light behind it.
Canvas RewardChest(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double s = size;
    cairo_new_path(cr);
    Paint::Circle(cr, s / 2, s * 0.45, s * 0.46);
    // The light fades to nothing at the circle's edge, so no rim shows, even at the top where the
    // circle reaches slightly past the canvas.
    Paint::SetRadial(cr, s / 2, s * 0.45, s * 0.46, kAmber.Lighter(0.6).WithAlpha(0.9), kAmber.WithAlpha(0.0));
    cairo_fill(cr);
    const Color wood = Color::Hex("#B8693A");
    // Lid, tipped back.
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, s * 0.2, s * 0.28, s * 0.6, s * 0.18, s * 0.06); }, s * 0.28,
        s * 0.46, Paint::Fill{wood.Lighter(0.2), wood.Darker(0.2), kInk, 5.0, 0.3, 0.0});
    // Coins spilling over the rim.
    for (int i = 0; i < 5; ++i) {
        // Coins are a fixed 70 pixels while their places scale with the chest, so another chest
        // size needs another coin size. Odd coins are turned a little and sit higher, which breaks
        // up the row.
        Canvas coin(70, 70);
        PaintCoin(coin.Cr(), 70, i % 2 == 0 ? 0.0 : 0.4);
        // The coins must come after the lid and before the body. At size 360 the even ones span y
        // = 158 to 228 and the body starts at 187, so it hides their lower part and they seem to
        // lie inside.
        c.Blit(coin, s * 0.22 + i * s * 0.1, s * 0.44 - (i % 2) * s * 0.05);
    }
    // Body.
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, s * 0.17, s * 0.52, s * 0.66, s * 0.32, s * 0.05); }, s * 0.52,
        s * 0.84, Paint::Fill{wood.Lighter(0.1), wood.Darker(0.3), kInk, 5.0, 0.25, 0.2});
    // The lock plate, drawn last so that it lies on the front of the body.
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, s * 0.44, s * 0.58, s * 0.12, s * 0.14, s * 0.03); }, s * 0.58,
        s * 0.72, Paint::Glossy(kAmber, 4.0));
    c.DropShadow(0, 6, 5, kBlack.WithAlpha(0.3));
    return c;
}

// A round badge of one play mode, with its emblem.
Canvas ModeBadge(int size, Color body, int mode)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double s = size;
    const double cx = s / 2;
    // Raised by 3 to leave more room below for the shadow: at size 130 the disc spans y = 5 to
    // 119.
    const double cy = s / 2 - 3;
    const double r = s / 2 - 8;
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::Circle(k, cx, cy, r); }, cy - r, cy + r, Paint::Glossy(body, 5.0, 0.3));
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    switch (mode) {
    case 0: { // classic: a lantern
        Canvas lantern(static_cast<int>(s * 0.7), static_cast<int>(s * 0.7));
        PaintLantern(lantern.Cr(), s * 0.7, 1.0);
        // Half of the lantern's 0.7 * s, which puts its middle on the disc's centre.
        c.Blit(lantern, cx - s * 0.35, cy - s * 0.35);
        break;
    }
    case 1: { // monster: a round face with horns and a grin
        cairo_new_path(cr);
        // Each horn's inner foot lies inside the head circle drawn next. Both are white, so they
        // merge into one outline.
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.2);
        cairo_line_to(cr, cx - r * 0.45, cy - r * 0.75);
        cairo_line_to(cr, cx - r * 0.2, cy - r * 0.35);
        cairo_close_path(cr);
        cairo_move_to(cr, cx + r * 0.55, cy - r * 0.2);
        cairo_line_to(cr, cx + r * 0.45, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.2, cy - r * 0.35);
        cairo_close_path(cr);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy + r * 0.05, r * 0.5);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        for (double dx : {-0.2, 0.2}) {
            cairo_new_path(cr);
            Paint::Circle(cr, cx + r * dx, cy - r * 0.05, r * 0.09);
            Paint::SetColor(cr, kInk);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        // Angles grow clockwise because y points down, so this arc passes through the lowest point
        // and makes a grin. The new path before it keeps cairo from joining the arc to an earlier
        // point.
        cairo_arc(cr, cx, cy + r * 0.12, r * 0.25, 0.15 * kPi, 0.85 * kPi);
        Paint::Stroke(cr, kInk, r * 0.08);
        break;
    }
    case 2: // trap: a row of spikes on a plate
        cairo_new_path(cr);
        for (int i = 0; i < 3; ++i) {
            // Spikes stand 0.55 * r apart and are 0.48 * r wide, leaving a narrow gap between
            // them.
            const double x = cx - r * 0.55 + i * r * 0.55;
            cairo_move_to(cr, x - r * 0.24, cy + r * 0.35);
            cairo_line_to(cr, x, cy - r * 0.45);
            cairo_line_to(cr, x + r * 0.24, cy + r * 0.35);
            cairo_close_path(cr);
        }
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        cairo_new_path(cr);
        // The plate starts at 0.32 * r, just above the spikes' feet at 0.35 * r, so no seam shows.
        Paint::RoundedRect(cr, cx - r * 0.8, cy + r * 0.32, r * 1.6, r * 0.22, r * 0.08);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        break;
    case 3: // time: an hourglass
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.45, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.08, cy);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.6);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.6);
        cairo_line_to(cr, cx - r * 0.08, cy);
        cairo_close_path(cr);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        cairo_new_path(cr);
        // The sand in the lower half. At this height the glass is about 0.39 * r wide to each
        // side, so a white border remains around it.
        cairo_move_to(cr, cx - r * 0.25, cy + r * 0.5);
        cairo_line_to(cr, cx + r * 0.25, cy + r * 0.5);
        cairo_line_to(cr, cx, cy + r * 0.2);
        cairo_close_path(cr);
        Paint::SetColor(cr, kAmber);
        cairo_fill(cr);
        break;
    // Takes mode 4 and any other number, so a sixth mode without its own case would get footprints
    // too.
    default: // moves: a footprint pair
        for (int i = 0; i < 2; ++i) {
            // The left foot is set lower than the right, as in a step.
            const double fx = cx + (i == 0 ? -r * 0.25 : r * 0.25);
            const double fy = cy + (i == 0 ? r * 0.15 : -r * 0.2);
            cairo_new_path(cr);
            Paint::Ellipse(cr, fx, fy, r * 0.16, r * 0.28);
            Paint::SetColor(cr, kWhite);
            cairo_fill(cr);
            for (int t = -1; t <= 1; ++t) {
                cairo_new_path(cr);
                Paint::Circle(cr, fx + t * r * 0.1, fy - r * 0.38, r * 0.06);
                // The toes use the white set for the sole, since a fill keeps the source colour.
                cairo_fill(cr);
            }
        }
        break;
    }
    c.DropShadow(0, 4, 3, kBlack.WithAlpha(0.3));
    return c;
}

// The highlight around the selected mode: a glowing gold ring, 9-sliced to the button's size.
Canvas Highlight(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 14, 14, w - 28.0, h - 28.0, 40);
    Paint::Stroke(cr, kAmber.Lighter(0.4), 8.0);
    // This is the canvas's own method, not the Glow function below. The ring's outer edge is 10
    // pixels from the border, which leaves space for the glow.
    c.Glow(8, kAmber.WithAlpha(0.9));
    return c;
}

// A soft warm glow, strongest in the middle.
Canvas Glow(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    // The circle touches all four sides, but its colour has no alpha left there, so the glow shows
    // no cut edge.
    Paint::Circle(cr, size / 2.0, size / 2.0, size / 2.0);
    Paint::SetRadial(cr, size / 2.0, size / 2.0, size / 2.0, kAmber.Lighter(0.5).WithAlpha(0.95),
                     kAmber.WithAlpha(0.0));
    cairo_fill(cr);
    return c;
}

} // namespace

Atlas BuildExtras()
{
    Atlas atlas("extras");
    atlas.Add("card_back", CardBack(240, 300));
    atlas.Add("card_face", CardFace(240, 300));
    atlas.Add("card_shade", CardShade(240, 300));
    atlas.Add("reward_chest", RewardChest(360));
    // The order matters: the index goes to ModeBadge as the mode, so moving a row would pair a
    // name and colour with another emblem.
    const std::array<std::pair<const char*, Color>, 5> modes = {{
        {"mode_classic", Color::Hex("#58CC52")},
        {"mode_monster", Color::Hex("#A36BFF")},
        {"mode_trap", Color::Hex("#F2544A")},
        {"mode_time", Color::Hex("#3C9DFF")},
        {"mode_move", Color::Hex("#FF9436")},
    }};
    for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
        atlas.Add(modes[i].first, ModeBadge(130, modes[i].second, i));
    }
    // The corners end at 14 + 40 = 54 pixels, inside the border of 60, so stretching affects only
    // the straight sides.
    atlas.Add("highlight", Highlight(200, 200), Sliced(60, 60, 60, 60));
    atlas.Add("glow", Glow(256));
    return atlas;
}

} // namespace ArtGen
