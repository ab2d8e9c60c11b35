/*
 * Draws the card, title plate, two buttons and badge of the notice popup and packs them into the
 * "popup" atlas. Each builder paints on its own canvas, leaves a transparent margin and adds the
 * drop shadow last, with more room below because the shadow falls downwards. BuildPopups pairs the
 * stretchable pieces with slice borders that depend on the margins and radii used in the builders,
 * so those numbers change together.
 */
#include "tools/artgen/Popups.h"

#include "tools/artgen/Paint.h"

#include <array>
#include <functional>
#include <utility>

namespace ArtGen {

namespace {

const Color kNight = Color::Hex("#27305A");
const Color kParchment = Color::Hex("#FFF4DC");
const Color kAmber = Color::Hex("#FFB23E");
const Color kSlate = Color::Hex("#7F8BA6");
const Color kInk = Color::Hex("#2A2440");

// Takes the borders in the order left, bottom, right, top, which isn't the usual clockwise order.
SpriteOptions Sliced(int l, int b, int r, int t)
{
    return SpriteOptions{0.5, 0.5, std::array<int, 4>{l, b, r, t}};
}

// A night-blue card with a warm inside and a thin lantern-gold line inside the rim; 9-sliced so it stretches to
// any popup size.
Canvas Card(int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double m = 12.0;
    const double r = 60.0;
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, m, m, w - 2 * m, h - 2 * m - 8, r); }, m, h - m - 8,
        Paint::Fill{kNight.Lighter(0.18), kNight.Darker(0.15), kInk, 6.0, 0.0, 0.0});
    const double in = 20.0;
    cairo_new_path(cr);
    // The inner panel is inset by 20 on each side and follows the rim with a smaller radius, 60 -
    // 12 = 48. The extra 8 taken off the height matches the outer card, so the rim is equally
    // thick at the bottom.
    Paint::RoundedRect(cr, m + in, m + in, w - 2 * (m + in), h - 2 * (m + in) - 8, r - in * 0.6);
    Paint::SetVertical(cr, m + in, h - m - in - 8, kParchment.Lighter(0.4), kParchment.Darker(0.04));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, kAmber.Darker(0.2), 4.0);
    c.DropShadow(0, 10, 10, kBlack.WithAlpha(0.35));
    return c;
}

// The plate behind the title: a gold band with a darker lip.
Canvas TitlePlate(int w, int h)
{
    Canvas c(w, h);
    Paint::Shape(
        c.Cr(), [&](cairo_t* k) { Paint::RoundedRect(k, 6, 6, w - 12.0, h - 18.0, (h - 18.0) / 2.0); }, 6, h - 12.0,
        Paint::Fill{kAmber.Lighter(0.3), kAmber.Darker(0.12), kAmber.Darker(0.55).Mix(kInk, 0.3), 5.0, 0.4, 0.15});
    c.DropShadow(0, 5, 4, kBlack.WithAlpha(0.3));
    return c;
}

// A pressable button face over a darker lip.
Canvas Button(int w, int h, Color color)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double lip = 10.0;
    const double x = 8.0;
    const double y = 6.0;
    const double bw = w - 16.0;
    const double bh = h - 22.0 - lip;
    const Color ink = color.Darker(0.6).Mix(kInk, 0.3);
    cairo_new_path(cr);
    // Drawn before the face and 10 lower, so only its bottom strip stays visible. For a height of
    // 150 the face spans 6 to 124 and the lip ends at 134, leaving 16 for outline and shadow.
    Paint::RoundedRect(cr, x, y + lip, bw, bh, 32.0);
    Paint::SetColor(cr, color.Darker(0.3));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, ink, 6.0);
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, x, y, bw, bh, 32.0); }, y, y + bh,
        Paint::Fill{color.Lighter(0.3), color.Darker(0.05), ink, 6.0, 0.4, 0.0});
    c.DropShadow(0.0, 5.0, 4.0, kBlack.WithAlpha(0.28));
    return c;
}

// A round badge with a question mark, the notice popup's emblem.
Canvas QuestionBadge(double size)
{
    const int side = static_cast<int>(size) + 24;
    Canvas c(side, side);
    cairo_t* cr = c.Cr();
    // Raised by 3 to leave more space below: a size of 150 gives a side of 174 and a disc from 9
    // to 159.
    const double cx = side / 2.0;
    const double cy = side / 2.0 - 3.0;
    const double r = size / 2.0;
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::Circle(k, cx, cy, r); }, cy - r, cy + r,
        Paint::Fill{kAmber.Lighter(0.35), kAmber.Darker(0.1), kInk, 6.0, 0.45, 0.2});
    // Shape's outline stroke has consumed its path, so the fill below covers just the question
    // mark.
    Paint::TextPath(cr, "?", size * 0.7, cx, cy + 2.0);
    Paint::SetColor(cr, kNight);
    cairo_fill(cr);
    c.DropShadow(0, 5, 5, kBlack.WithAlpha(0.3));
    return c;
}

} // namespace

Atlas BuildPopups()
{
    Atlas atlas("popup");
    // The side borders must contain the whole rounded corner, or it would stretch. The margin of
    // 12 plus the radius of 60 is 72, well within 104; the bottom border is 8 larger because the
    // card ends 8 higher there.
    atlas.Add("notice_card", Card(320, 320), Sliced(104, 112, 104, 104));
    // The half-round ends have a radius of (120 - 18) / 2 = 51 and start at 6, so they finish at
    // 57, inside the side borders of 60.
    atlas.Add("notice_title_plate", TitlePlate(420, 120), Sliced(60, 50, 60, 50));
    // Both buttons share size and borders, so they stay interchangeable in a layout. Their corners
    // end at 8 + 32 = 40, inside the 64 at the sides.
    atlas.Add("btn_confirm", Button(300, 150, kAmber), Sliced(64, 64, 64, 56));
    atlas.Add("btn_cancel", Button(300, 150, kSlate), Sliced(64, 64, 64, 56));
    atlas.Add("notice_badge", QuestionBadge(150));
    return atlas;
}

} // namespace ArtGen
