#include "tools/artgen/GameResult.h"

#include "tools/artgen/Elements.h"
#include "tools/artgen/Paint.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
const Color kInk = Color::Hex("#2A2440");
const Color kNight = Color::Hex("#27305E");
const Color kGold = Color::Hex("#FFC843");

// A deep-blue plate with a gold rim and rounded ends, 9-sliced behind the level title.
Canvas TitlePlate(int width, int height)
{
    Canvas c(width, height);
    cairo_t* cr = c.Cr();
    const double m = 8.0;
    const double r = (height - 2 * m) / 2.0;
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m, m, width - 2 * m, height - 2 * m, r);
    Paint::SetVertical(cr, m, height - m, kNight.Lighter(0.25), kNight.Darker(0.2));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, kGold, 6.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m + 10, m + 8, width - 2 * m - 20, (height - 2 * m) * 0.4, r * 0.6);
    Paint::SetColor(cr, kWhite.WithAlpha(0.12));
    cairo_fill(cr);
    c.DropShadow(0, 5, 5, kBlack.WithAlpha(0.35));
    return c;
}

// A light pill with a dark outline, 9-sliced behind the countdown clock.
Canvas ClockPill(int width, int height)
{
    Canvas c(width, height);
    cairo_t* cr = c.Cr();
    const double m = 6.0;
    const double r = (height - 2 * m) / 2.0;
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m, m, width - 2 * m, height - 2 * m, r);
    Paint::SetVertical(cr, m, height - m, Color::Hex("#FFF4D6"), Color::Hex("#F3D9A0"));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, kInk, 5.0);
    c.DropShadow(0, 4, 4, kBlack.WithAlpha(0.3));
    return c;
}

// A soft warm glow with faint rays, white at the heart; the popups tint it.
Canvas Halo(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double m = size / 2.0;
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6.0;
        cairo_new_path(cr);
        cairo_move_to(cr, m, m);
        cairo_arc(cr, m, m, m * 0.98, a - 0.09, a + 0.09);
        cairo_close_path(cr);
        Paint::SetRadial(cr, m, m, m, kWhite.WithAlpha(0.35), kWhite.WithAlpha(0.0));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    Paint::Circle(cr, m, m, m * 0.7);
    Paint::SetRadial(cr, m, m, m * 0.7, kWhite.WithAlpha(0.85), kWhite.WithAlpha(0.0));
    cairo_fill(cr);
    return c;
}

// One coin of the shower, seen a little turned.
Canvas ShowerCoin(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    PaintCoin(cr, size, 0.25);
    return c;
}

// The gift mark at the end of the gift bar: a small present with a ribbon and a bow.
Canvas GiftMark(int size)
{
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double s = size;
    const Color box = Color::Hex("#E8485F");
    const Color ribbon = kGold;
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, s * 0.16, s * 0.42, s * 0.68, s * 0.46, s * 0.06); }, s * 0.42,
        s * 0.88, Paint::Glossy(box, 3.0, 0.3));
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, s * 0.1, s * 0.3, s * 0.8, s * 0.16, s * 0.05); }, s * 0.3,
        s * 0.46, Paint::Glossy(box.Lighter(0.15), 3.0, 0.3));
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, s * 0.44, s * 0.3, s * 0.12, s * 0.58, s * 0.02); }, s * 0.3,
        s * 0.88, Paint::Glossy(ribbon, 2.0, 0.3));
    for (double side : {-1.0, 1.0}) {
        Paint::Shape(
            cr, [&](cairo_t* k) { Paint::Ellipse(k, s * (0.5 + side * 0.14), s * 0.22, s * 0.13, s * 0.08); }, s * 0.14,
            s * 0.3, Paint::Glossy(ribbon, 2.0, 0.3));
    }
    return c;
}

} // namespace

Atlas BuildGameResult()
{
    Atlas atlas("gameresult");
    atlas.Add("title_plate", TitlePlate(240, 110), SpriteOptions{0.5, 0.5, std::array<int, 4>{60, 50, 60, 50}});
    atlas.Add("clock_pill", ClockPill(160, 90), SpriteOptions{0.5, 0.5, std::array<int, 4>{44, 40, 44, 40}});
    atlas.Add("halo", Halo(256));
    atlas.Add("shower_coin", ShowerCoin(64));
    atlas.Add("gift_mark", GiftMark(128));
    return atlas;
}

} // namespace ArtGen
