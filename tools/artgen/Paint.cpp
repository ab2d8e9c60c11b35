/*
 * Builds Cairo paths and paints them with gradients, highlights and outlines. The outline helpers,
 * from RoundedRect to Polygon, only append a closed subpath, so several can be combined before one
 * fill. Shape, Line and TitleText instead start a new path, discarding any pending one, and paint
 * it themselves. The colour setters and Stroke leave their source and line width on the context,
 * while Shape and TitleText wrap their changes in save and restore.
 */
#include "tools/artgen/Paint.h"

#include <cmath>
#include <numbers>

namespace ArtGen::Paint {

void SetColor(cairo_t* cr, Color c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void SetVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom)
{
    // The coordinates are in user space, and outside y0 to y1 the nearest end colour continues, as
    // Cairo pads gradients by default.
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference after cairo_set_source, so this only gives up ours.
    cairo_pattern_destroy(p);
}

void SetRadial(cairo_t* cr, double cx, double cy, double radius, Color inner, Color outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0.0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Limits the radius to half the shorter side, so an oversized value gives a pill: 40 x 20 with
    // r = 60 uses 10.
    r = std::min({r, w / 2.0, h / 2.0});
    const double pi = std::numbers::pi;
    // Without a new subpath, the first arc would be joined by a line to the point where the
    // previous shape ended. The straight edges below come from the same joining between arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, pi / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2.0, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3.0 * pi / 2.0);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_close_path(cr);
    // Path points are already transformed when they are added, so undoing the scale keeps the
    // ellipse and lets a later stroke have an even width. Both radii must be non-zero for the
    // scale to be valid.
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation, double roundness)
{
    const double pi = std::numbers::pi;
    const int corners = points * 2;
    auto corner = [&](int i, double& x, double& y) {
        // Subtracting a quarter turn puts corner 0 at the top. With 5 points the 10 corners are 36
        // degrees apart, even ones on the outer radius and odd ones on the inner.
        const double angle = rotation - pi / 2.0 + pi * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        x = cx + std::cos(angle) * r;
        y = cy + std::sin(angle) * r;
    };
    cairo_new_sub_path(cr);
    if (roundness <= 0.0) {
        for (int i = 0; i < corners; ++i) {
            double x = 0.0;
            double y = 0.0;
            corner(i, x, y);
            if (i == 0) {
                cairo_move_to(cr, x, y);
            } else {
                cairo_line_to(cr, x, y);
            }
        }
        cairo_close_path(cr);
        return;
    }
    // Rounded tips: each corner is replaced by a curve through points a fraction along its two edges.
    for (int i = 0; i < corners; ++i) {
        double px = 0.0, py = 0.0, x = 0.0, y = 0.0, nx = 0.0, ny = 0.0;
        // Adding `corners` before taking the remainder avoids a negative index: for i = 0 and 10
        // corners the previous corner is 9.
        corner((i + corners - 1) % corners, px, py);
        corner(i, x, y);
        corner((i + 1) % corners, nx, ny);
        const double ax = x + (px - x) * roundness;
        const double ay = y + (py - y) * roundness;
        const double bx = x + (nx - x) * roundness;
        const double by = y + (ny - y) * roundness;
        if (i == 0) {
            cairo_move_to(cr, ax, ay);
        } else {
            cairo_line_to(cr, ax, ay);
        }
        // Both control points sit on the original corner, which pulls the curve towards the tip.
        // At a roundness of 0.5 the cuts of two neighbours meet in the middle of their edge;
        // beyond that they overlap.
        cairo_curve_to(cr, x, y, x, y, bx, by);
    }
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation)
{
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double angle = rotation - pi / 2.0 + 2.0 * pi * i / sides;
        const double x = cx + std::cos(angle) * r;
        const double y = cy + std::sin(angle) * r;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

// Takes the path as a function because it is built twice, once for the body and once for the
// outline. It should therefore give the same shape on each call.
void Shape(cairo_t* cr, const PathFn& path, double y0, double y1, const Fill& fill)
{
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    SetVertical(cr, y0, y1, fill.top, fill.bottom);
    cairo_fill_preserve(cr);
    // Confines the shade and the gloss to the shape, so both can be painted as larger simple
    // areas.
    cairo_clip(cr);
    const double h = y1 - y0;
    if (fill.bottomShade > 0.0) {
        // Covers the lowest 35 %: for a span of 0 to 100 the shade starts at 65. Above that the
        // padded gradient stays fully transparent, so painting the whole clip is harmless.
        cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y1 - h * 0.35, 0.0, y1);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 0, 0, 0, fill.bottomShade);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    if (fill.gloss > 0.0) {
        // A soft white band over the top 45 %, strongest at the top edge.
        double x1 = 0.0, cy0 = 0.0, x2 = 0.0, cy1 = 0.0;
        // The width comes from the clip since callers pass only the vertical span. The gloss
        // ellipse is scaled by both, so neither may be zero.
        cairo_clip_extents(cr, &x1, &cy0, &x2, &cy1);
        const double w = x2 - x1;
        cairo_new_path(cr);
        // Wider than the shape, so only its curved lower edge shows. For a span of 0 to 100 it is
        // centred at 12 and ends at 48, where its gradient reaches zero.
        Ellipse(cr, (x1 + x2) / 2.0, y0 + h * 0.12, w * 0.62, h * 0.36);
        cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y0, 0.0, y0 + h * 0.48);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, fill.gloss);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The clip must go before the outline is drawn, or the outer half of the stroke would be cut
    // off.
    cairo_restore(cr);
    if (fill.outlineWidth > 0.0 && fill.outline.a > 0.0) {
        cairo_save(cr);
        cairo_new_path(cr);
        path(cr);
        SetColor(cr, fill.outline);
        cairo_set_line_width(cr, fill.outlineWidth);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

Fill Flat(Color body, Color outline, double width)
{
    return Fill{body, body, outline, width, 0.0, 0.0};
}

Fill Glossy(Color body, double outlineWidth, double gloss)
{
    // The values are positional and must follow the field order of the Fill struct.
    return Fill{body.Lighter(0.22), body.Darker(0.12), body.Darker(0.5), outlineWidth, gloss, 0.12};
}

void Stroke(cairo_t* cr, Color c, double width)
{
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, Color c, double width)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    Stroke(cr, c, width);
}

void TextPath(cairo_t* cr, const std::string& text, double size, double cx, double cy, bool bold)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the visible ink, not the advance width or the baseline. With width 40, x_bearing 2
    // and cx 100 the origin is 78 and the ink spans 80 to 120. Letters with descenders therefore
    // move the baseline up.
    cairo_move_to(cr, cx - ext.width / 2.0 - ext.x_bearing, cy - ext.height / 2.0 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
}

void TitleText(cairo_t* cr, const std::string& text, double size, double cx, double cy, Color top, Color bottom,
               Color outline, double outlineWidth)
{
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, text, size, cx, cy);
    // The outline stroke consumes the path, so a copy is kept for the fill; it belongs to this
    // function and is destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    SetColor(cr, outline);
    // Doubled because the fill drawn next covers the inner half: an outline width of 5 strokes 10
    // and leaves 5 showing.
    cairo_set_line_width(cr, outlineWidth * 2.0);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    SetVertical(cr, y1, y2, top, bottom);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // The clip trims this band to the letters. Starting 4 above them and adding 4 to the height
    // keeps its lower edge at 45 %: for letters from 20 to 60 it runs from 16 to 38.
    cairo_rectangle(cr, x1 - 4, y1 - 4, x2 - x1 + 8, (y2 - y1) * 0.45 + 4);
    SetColor(cr, kWhite.WithAlpha(0.22));
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

} // namespace ArtGen::Paint
