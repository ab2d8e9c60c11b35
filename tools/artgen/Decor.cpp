/*
 * Draws pencil artwork from a table of decorations and collects it in one atlas. Decorations()
 * supplies the rows; BuildDecor() walks them twice, once for the pencil icons and once for the
 * pictures that add a sample line, and then adds a ray background. The painters nest: the offer
 * picture calls the icon painter, which rotates the context and calls the painter of a horizontal
 * pencil. They draw into the caller's cairo context from back to front, so the order of the fills
 * decides what stays visible.
 */
#include "tools/artgen/Decor.h"

#include "tools/artgen/Paint.h"

#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;

// Draws a pencil lying along +x from x = 0 (eraser end) to x = length (tip), centred on y = 0.
void PaintPencil(cairo_t* cr, const Decoration& d, double length, double width)
{
    const double half = width / 2.0;
    // The parts are fractions of the length, so the pencil scales as a whole. The 180 unit icon
    // passes 183.6 here, which gives an eraser of 22.0, a ferrule of 18.4, a cone of 36.7 and a
    // body that ends at 146.9.
    const double eraser = length * 0.12;
    const double ferrule = length * 0.1;
    const double cone = length * 0.2;
    const double bodyEnd = length - cone;
    // The table stores the line colour without a leading #, and Hex() needs it to reach its 7
    // character form.
    const Color line = Color::Hex("#" + d.lineColor);
    const Color ink = Color::Hex("#3B2A28");

    // Outline pass for the whole pencil, then fills on top.
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 0.0, -half, bodyEnd, width, half * 0.6);
    cairo_move_to(cr, bodyEnd - 1.0, -half);
    cairo_line_to(cr, length, 0.0);
    cairo_line_to(cr, bodyEnd - 1.0, half);
    cairo_close_path(cr);
    // Half of the 6 unit stroke lies inside the shape and is covered by the fills below, which
    // leaves a 3 unit rim.
    Paint::Stroke(cr, ink, 6.0);

    // Eraser.
    cairo_new_path(cr);
    // The eraser runs 6 units past its own length so that its rounded right end goes under the
    // ferrule, which is painted later.
    Paint::RoundedRect(cr, 0.0, -half, eraser + 6.0, width, half * 0.6);
    Paint::SetVertical(cr, -half, half, Color::Hex("#FFB3C7"), Color::Hex("#F07A9A"));
    cairo_fill(cr);
    // Body.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, eraser + ferrule, -half, bodyEnd - eraser - ferrule, width);
    // The clip keeps the patterns off the ferrule and the cone. cairo_clip consumes the path, so
    // the rectangle is built again for the fill.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, eraser + ferrule, -half, bodyEnd - eraser - ferrule, width);
    Paint::SetVertical(cr, -half, half, d.body.Lighter(0.3), d.body.Darker(0.15));
    cairo_fill(cr);
    const double x0 = eraser + ferrule;
    const double span = bodyEnd - x0;
    switch (d.pattern) {
    case PencilPattern::Plain:
        break;
    case PencilPattern::Stripes:
        // Stripes lean half a width toward the tip as they rise, so the loop starts one width
        // early and ends one width late to leave no bare corner.
        for (double x = x0 - width; x < bodyEnd + width; x += width * 0.9) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, half);
            cairo_line_to(cr, x + width * 0.35, half);
            cairo_line_to(cr, x + width * 0.85, -half);
            cairo_line_to(cr, x + width * 0.5, -half);
            cairo_close_path(cr);
            Paint::SetColor(cr, d.trim.WithAlpha(0.85));
            cairo_fill(cr);
        }
        break;
    case PencilPattern::Flames:
        for (int i = 0; i < 3; ++i) {
            // The tongues start at 0.15, 0.43 and 0.71 of the body. At icon size the last one
            // reaches past bodyEnd, and the clip cuts it.
            const double fx = x0 + span * (0.15 + i * 0.28);
            cairo_new_path(cr);
            cairo_move_to(cr, fx, half);
            cairo_curve_to(cr, fx + width * 0.1, 0.0, fx + width * 0.6, -half * 0.2, fx + width * 0.9, -half * 0.9);
            cairo_curve_to(cr, fx + width * 0.9, 0.0, fx + width * 1.2, half * 0.2, fx + width * 1.4, half);
            cairo_close_path(cr);
            Paint::SetColor(cr, d.trim);
            cairo_fill(cr);
        }
        break;
    case PencilPattern::Rainbow: {
        const Color bands[6] = {Color::Hex("#FF5B5B"), Color::Hex("#FF9F40"), Color::Hex("#FFE14A"),
                                Color::Hex("#5BD36B"), Color::Hex("#4AA8FF"), Color::Hex("#9B6BFF")};
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            // Each band is half a unit taller than its sixth, so the next one overlaps it and no
            // seam shows.
            cairo_rectangle(cr, x0, -half + width * i / 6.0, span, width / 6.0 + 0.5);
            Paint::SetColor(cr, bands[i]);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, -half, span, width);
        // The opaque bands hide the body's gradient, so a translucent light-to-dark layer puts the
        // shading back.
        Paint::SetVertical(cr, -half, half, kWhite.WithAlpha(0.3), kBlack.WithAlpha(0.15));
        cairo_fill(cr);
        break;
    }
    case PencilPattern::Bands:
        // Four bands result, at 0.12, 0.34, 0.56 and 0.78 of the span. The fifth step would land
        // on bodyEnd, and the 4 unit margin stops it even with rounding error.
        for (double x = x0 + span * 0.12; x < bodyEnd - 4.0; x += span * 0.22) {
            cairo_new_path(cr);
            cairo_rectangle(cr, x, -half, span * 0.07, width);
            Paint::SetColor(cr, d.trim);
            cairo_fill(cr);
        }
        break;
    case PencilPattern::Stars:
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            Paint::Star(cr, x0 + span * (0.14 + i * 0.24), (i % 2 ? 0.25 : -0.25) * half, half * 0.55, half * 0.24, 5);
            Paint::SetColor(cr, d.trim);
            cairo_fill(cr);
        }
        break;
    case PencilPattern::Dots:
        for (int i = 0; i < 7; ++i) {
            cairo_new_path(cr);
            Paint::Circle(cr, x0 + span * (0.08 + i * 0.14), (i % 2 ? 0.4 : -0.35) * half, half * 0.26);
            Paint::SetColor(cr, d.trim);
            cairo_fill(cr);
        }
        break;
    }
    // Facet lines of the hexagonal body.
    Paint::Line(cr, x0, -half * 0.34, bodyEnd, -half * 0.34, kWhite.WithAlpha(0.3), 2.0);
    Paint::Line(cr, x0, half * 0.34, bodyEnd, half * 0.34, kBlack.WithAlpha(0.12), 2.0);
    // The ferrule and the cone lie outside the body clip, so it has to be lifted before they are
    // drawn.
    cairo_restore(cr);
    // Ferrule.
    cairo_new_path(cr);
    cairo_rectangle(cr, eraser, -half, ferrule, width);
    Paint::SetVertical(cr, -half, half, Color::Hex("#F2F4F8"), Color::Hex("#9AA3B2"));
    cairo_fill(cr);
    for (int i = 1; i < 3; ++i) {
        Paint::Line(cr, eraser + ferrule * i / 3.0, -half, eraser + ferrule * i / 3.0, half, Color::Hex("#7A8394"),
                    1.6);
    }
    // Sharpened wood and the coloured lead.
    cairo_new_path(cr);
    cairo_move_to(cr, bodyEnd, -half);
    cairo_line_to(cr, length, 0.0);
    cairo_line_to(cr, bodyEnd, half);
    cairo_curve_to(cr, bodyEnd - 3.0, half * 0.4, bodyEnd - 3.0, -half * 0.4, bodyEnd, -half);
    cairo_close_path(cr);
    Paint::SetVertical(cr, -half, half, Color::Hex("#FCE1B6"), Color::Hex("#E3B47A"));
    cairo_fill(cr);
    const double leadStart = length - cone * 0.38;
    cairo_new_path(cr);
    // The cone narrows linearly, so at 0.38 of its length from the tip it has 0.38 of its height,
    // and the lead meets its edges exactly.
    cairo_move_to(cr, leadStart, -half * 0.38);
    cairo_line_to(cr, length, 0.0);
    cairo_line_to(cr, leadStart, half * 0.38);
    cairo_close_path(cr);
    Paint::SetColor(cr, line);
    cairo_fill(cr);
    // Re-stroke the outline lightly over the joins.
    Paint::Line(cr, eraser, -half, eraser, half, ink.WithAlpha(0.6), 2.0);
    Paint::Line(cr, eraser + ferrule, -half, eraser + ferrule, half, ink.WithAlpha(0.6), 2.0);
    cairo_new_path(cr);
    cairo_move_to(cr, bodyEnd, -half);
    cairo_curve_to(cr, bodyEnd - 3.0, -half * 0.4, bodyEnd - 3.0, half * 0.4, bodyEnd, half);
    Paint::Stroke(cr, ink.WithAlpha(0.5), 1.8);
}

// Pencil at 45 degrees with its tip at the lower left, filling a size x size box.
void PaintPencilIcon(cairo_t* cr, const Decoration& d, double size)
{
    cairo_save(cr);
    cairo_translate(cr, size * 0.86, size * 0.14);
    // With y pointing down, a turn of 135 degrees sends +x to the lower left. For size 180 the
    // eraser end is at (154.8, 25.2) and the tip at about (25, 155).
    cairo_rotate(cr, kPi * 0.75);
    PaintPencil(cr, d, size * 1.02, size * 0.2);
    cairo_restore(cr);
}

void PaintOfferPicture(cairo_t* cr, const Decoration& d, double size)
{
    const Color line = Color::Hex("#" + d.lineColor);
    // A loop of line drawn by the pencil.
    cairo_new_path(cr);
    cairo_move_to(cr, size * 0.1, size * 0.72);
    cairo_curve_to(cr, size * 0.3, size * 0.98, size * 0.62, size * 0.98, size * 0.6, size * 0.74);
    cairo_curve_to(cr, size * 0.58, size * 0.56, size * 0.36, size * 0.6, size * 0.3, size * 0.76);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The copy lets the same curve be stroked twice; it belongs to this function until
    // cairo_path_destroy.
    cairo_path_t* path = cairo_copy_path(cr);
    // The dark stroke is wider by 0.03 of the size, so 0.015 shows on each side of the lighter
    // one: 1.8 units at size 120.
    Paint::Stroke(cr, line.Darker(0.35), size * 0.1);
    cairo_append_path(cr, path);
    Paint::Stroke(cr, line, size * 0.07);
    cairo_path_destroy(path);
    cairo_save(cr);
    cairo_translate(cr, size * 0.06, -size * 0.04);
    cairo_scale(cr, 0.86, 0.86);
    PaintPencilIcon(cr, d, size);
    cairo_restore(cr);
}

void PaintRays(cairo_t* cr, double size, Color core, Color ray)
{
    const double c = size / 2.0;
    cairo_save(cr);
    cairo_new_path(cr);
    Paint::Circle(cr, c, c, c);
    cairo_clip(cr);
    const int rays = 16;
    for (int i = 0; i < rays; ++i) {
        const double a0 = 2.0 * kPi * i / rays;
        // A ray fills half of its 22.5 degree slot, so 16 rays alternate with 16 equal gaps.
        const double a1 = a0 + kPi / rays;
        cairo_new_path(cr);
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, c, a0, a1);
        cairo_close_path(cr);
        Paint::SetRadial(cr, c, c, c, ray, ray.WithAlpha(0.0));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    Paint::Circle(cr, c, c, c);
    Paint::SetRadial(cr, c, c, c * 0.6, core, core.WithAlpha(0.0));
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Ids become sprite names in BuildDecor(), so changing one renames two sprites.
const std::vector<Decoration>& Decorations()
{
    static const std::vector<Decoration> decorations = {
        Decoration{1, "Sunny", Color::Hex("#FFC93C"), Color::Hex("#F29A1F"), PencilPattern::Plain, "FF7A2F"},
        Decoration{2, "Berry", Color::Hex("#FF6FA5"), Color::Hex("#FFFFFF"), PencilPattern::Dots, "E8457C"},
        Decoration{3, "Ocean", Color::Hex("#3D8BFF"), Color::Hex("#BFE3FF"), PencilPattern::Stripes, "2F6FE0"},
        Decoration{4, "Mint", Color::Hex("#3CC98A"), Color::Hex("#E9FFF4"), PencilPattern::Bands, "16A866"},
        Decoration{5, "Grape", Color::Hex("#9B6BFF"), Color::Hex("#FFE45E"), PencilPattern::Stars, "7E4FE0"},
        Decoration{6, "Ember", Color::Hex("#F5533D"), Color::Hex("#FFC53D"), PencilPattern::Flames, "E63B2E"},
        Decoration{7, "Rainbow", Color::Hex("#FFFFFF"), Color::Hex("#FFFFFF"), PencilPattern::Rainbow, "00B8D9"},
        Decoration{8, "Golden", Color::Hex("#FFC83D"), Color::Hex("#3B2A28"), PencilPattern::Bands, "FFB000"},
    };
    return decorations;
}

Atlas BuildDecor()
{
    Atlas atlas("decor");
    for (const Decoration& d : Decorations()) {
        // The canvas is larger than the 180 unit icon, which leaves room for the shadow. The
        // shadow comes before Add() because the canvas is moved from there.
        Canvas c(200, 200);
        cairo_translate(c.Cr(), 6.0, 0.0);
        PaintPencilIcon(c.Cr(), d, 180.0);
        c.DropShadow(3.0, 6.0, 6.0, kBlack.WithAlpha(0.28));
        atlas.Add(std::to_string(d.id), std::move(c));
    }
    for (const Decoration& d : Decorations()) {
        Canvas c(128, 128);
        PaintOfferPicture(c.Cr(), d, 120.0);
        c.DropShadow(2.0, 3.0, 3.0, kBlack.WithAlpha(0.25));
        atlas.Add("target_" + std::to_string(d.id), std::move(c));
    }
    {
        Canvas c(560, 560);
        PaintRays(c.Cr(), 560.0, Color::Hex("#FFF6C8"), Color::Hex("#FFD86B").WithAlpha(0.75));
        atlas.Add("DecorBG", std::move(c));
    }
    return atlas;
}

} // namespace ArtGen
