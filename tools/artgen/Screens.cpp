/*
 * Paints the two background pictures from gradients and simple shapes, layer upon layer from the
 * sky to the foreground. Each picture seeds its own Rng with a fixed number and passes it by
 * reference through the scattering helpers. Adding, removing or moving one random draw therefore
 * shifts everything scattered after it in that picture.
 */
#include "tools/artgen/Screens.h"

#include "tools/artgen/Elements.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Rng.h"

#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kPi = std::numbers::pi;

// Fills the whole canvas, so it has to be the first layer. The middle colour sits at 55 percent of
// the height, y = 1056.
void Sky(cairo_t* cr, Color top, Color middle, Color bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgba(p, 0.0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.55, middle.r, middle.g, middle.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, bottom.r, bottom.g, bottom.b, 1);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this drops the one from creation.
    cairo_pattern_destroy(p);
}

void Stars(cairo_t* cr, Rng& rng, int count, double maxY)
{
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, kWidth);
        const double y = rng.Range(0, maxY);
        const double r = rng.Range(1.2, 3.2);
        // Stars fade towards the horizon: full strength at the top, 0.7 of it halfway down and 0.4
        // at maxY.
        const double a = rng.Range(0.35, 0.9) * (1.0 - y / maxY * 0.6);
        cairo_new_path(cr);
        // With radii spread evenly from 1.2 to 3.2, about a quarter of the stars take the pointed
        // shape.
        if (r > 2.7) {
            Paint::Star(cr, x, y, r * 2.4, r * 0.5, 4);
        } else {
            Paint::Circle(cr, x, y, r);
        }
        Paint::SetColor(cr, Color::Hex("#FFF6D8").WithAlpha(a));
        cairo_fill(cr);
    }
}

void Moon(cairo_t* cr, double x, double y, double r)
{
    cairo_new_path(cr);
    Paint::Circle(cr, x, y, r * 3.0);
    Paint::SetRadial(cr, x, y, r * 3.0, Color::Hex("#FFF3C8").WithAlpha(0.35), Color::Hex("#FFF3C8").WithAlpha(0.0));
    cairo_fill(cr);
    cairo_new_path(cr);
    Paint::Circle(cr, x, y, r);
    // The gradient's centre is moved up and left by 0.3 of the radius, which makes the disc look
    // like a lit ball.
    Paint::SetRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, Color::Hex("#FFFBEA"), Color::Hex("#FFE7A6"));
    cairo_fill(cr);
    // Spots as offset and radius in fractions of r, all well inside the disc. With r = 62 the
    // second is 21.7 right, 15.5 up and 7.44 in radius.
    for (const auto& c : {std::array<double, 3>{-0.3, 0.2, 0.18}, std::array<double, 3>{0.35, -0.25, 0.12},
                          std::array<double, 3>{0.2, 0.4, 0.1}}) {
        cairo_new_path(cr);
        Paint::Circle(cr, x + c[0] * r, y + c[1] * r, c[2] * r);
        Paint::SetColor(cr, Color::Hex("#F2D68A").WithAlpha(0.6));
        cairo_fill(cr);
    }
}

// A rolling hill band across the screen, its top at `y` with the given waviness.
void Hill(cairo_t* cr, double y, double amp, double freq, double phase, Color top, Color bottom)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kHeight);
    // Two sine waves added: freq full waves across the screen, plus a smaller ripple 2.55 times as
    // fast. Crests can rise up to 1.4 * amp above y. The loop steps past the right edge so that
    // the outline leaves no gap there.
    for (double x = 0; x <= kWidth + 10; x += 10) {
        cairo_line_to(cr, x,
                      y + amp * std::sin(x / kWidth * freq * 2 * kPi + phase) +
                          amp * 0.4 * std::sin(x / kWidth * freq * 5.1 * kPi + phase * 1.7));
    }
    cairo_line_to(cr, kWidth, kHeight);
    cairo_close_path(cr);
    Paint::SetVertical(cr, y - amp, kHeight, top, bottom);
    cairo_fill(cr);
}

void Tree(cairo_t* cr, double x, double y, double s, Color leaf)
{
    Paint::Line(cr, x, y, x, y - s * 0.5, Color::Hex("#4A2E3A"), s * 0.12);
    // Three stacked triangles, narrower towards the top. For s = 100 their bases are 35, 63 and 91
    // above the ground and each is 45 high, so they overlap and the tree ends 136 above y.
    for (int i = 0; i < 3; ++i) {
        const double ty = y - s * (0.35 + i * 0.28);
        const double w = s * (0.5 - i * 0.12);
        cairo_new_path(cr);
        cairo_move_to(cr, x - w, ty);
        cairo_line_to(cr, x, ty - s * 0.45);
        cairo_line_to(cr, x + w, ty);
        cairo_close_path(cr);
        Paint::SetColor(cr, leaf);
        cairo_fill(cr);
    }
}

void FloatingLantern(cairo_t* cr, double x, double y, double size, double tilt)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    // Moves the middle of the size by size square onto (x, y), so the tilt, in radians, turns the
    // lantern about its centre and not its corner.
    cairo_translate(cr, -size / 2.0, -size / 2.0);
    PaintLantern(cr, size, 1.0);
    cairo_restore(cr);
}

void Fireflies(cairo_t* cr, Rng& rng, int count, double y0, double y1)
{
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0, kWidth);
        const double y = rng.Range(y0, y1);
        const double r = rng.Range(4, 9);
        cairo_new_path(cr);
        Paint::Circle(cr, x, y, r * 3);
        Paint::SetRadial(cr, x, y, r * 3, Color::Hex("#FFF08A").WithAlpha(0.5), Color::Hex("#FFF08A").WithAlpha(0.0));
        cairo_fill(cr);
        cairo_new_path(cr);
        Paint::Circle(cr, x, y, r * 0.45);
        Paint::SetColor(cr, Color::Hex("#FFFBD0"));
        cairo_fill(cr);
    }
}

} // namespace

Canvas PaintHomeBackground()
{
    Canvas c(kWidth, kHeight);
    cairo_t* cr = c.Cr();
    Sky(cr, Color::Hex("#2B2466"), Color::Hex("#7A4FA8"), Color::Hex("#FFB27A"));
    Rng rng(1001);
    Stars(cr, rng, 140, 1100);
    Moon(cr, 870, 800, 62);
    // Far lanterns rising into the sky, small and faint; near ones larger.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(40, kWidth - 40);
        const double y = rng.Range(200, 1200);
        // Size grows with y, so lanterns high in the sky look farther away: the factor is about
        // 0.73 at y = 200 and 1.4 at y = 1200.
        const double size = rng.Range(40, 70) * (0.6 + y / 1500.0);
        // The lantern is painted whole into a group and then faded once. Fading its shapes one by
        // one would let overlapping parts show through each other.
        cairo_push_group(cr);
        FloatingLantern(cr, x, y, size, rng.Range(-0.15, 0.15));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.75);
    }
    // The hills run from far to near, each painted down to the bottom edge over the one before.
    // The trees go in between, so they stand on the far hill and behind the nearer ones.
    Hill(cr, 1330, 40, 1.2, 0.4, Color::Hex("#6E4C9E"), Color::Hex("#4A3478"));
    for (int i = 0; i < 9; ++i) {
        Tree(cr, 60 + i * 125 + rng.Range(-20, 20), 1350 + rng.Range(-10, 20), rng.Range(90, 140),
             Color::Hex("#3E2C6A"));
    }
    Hill(cr, 1480, 50, 0.9, 2.0, Color::Hex("#3FA35A"), Color::Hex("#2A7A48"));
    Hill(cr, 1650, 45, 1.4, 4.1, Color::Hex("#58BE5E"), Color::Hex("#36904A"));
    Fireflies(cr, rng, 26, 1400, 1880);
    for (int i = 0; i < 4; ++i) {
        FloatingLantern(cr, 140 + i * 270 + rng.Range(-30, 30), 1250 + rng.Range(-120, 60), rng.Range(90, 130),
                        rng.Range(-0.12, 0.12));
    }
    // Soft vignette keeps the buttons readable at the edges.
    cairo_pattern_t* v =
        cairo_pattern_create_radial(kWidth / 2.0, kHeight * 0.45, 300, kWidth / 2.0, kHeight * 0.45, 1300);
    // Clear within 300 pixels of the centre (540, 864), then darker outwards. The bottom corners
    // are about 1186 away, which gives an alpha of about 0.40.
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.05, 0.02, 0.12, 0.45);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    return c;
}

Canvas PaintLoadingBackground()
{
    Canvas c(kWidth, kHeight);
    cairo_t* cr = c.Cr();
    Sky(cr, Color::Hex("#1E1A4E"), Color::Hex("#4E3A8E"), Color::Hex("#E98A7A"));
    Rng rng(2002);
    Stars(cr, rng, 200, 1300);
    // A halo where the logo sits.
    cairo_new_path(cr);
    Paint::Circle(cr, kWidth / 2.0, 640, 560);
    Paint::SetRadial(cr, kWidth / 2.0, 640, 560, Color::Hex("#C79BFF").WithAlpha(0.3),
                     Color::Hex("#C79BFF").WithAlpha(0.0));
    cairo_fill(cr);
    for (int i = 0; i < 22; ++i) {
        const double x = rng.Range(30, kWidth - 30);
        const double y = rng.Range(150, 1650);
        // Tests just the lantern's centre. A skipped try has used two random numbers and a painted
        // one uses four, so changing this area also rearranges the later lanterns.
        if (std::abs(x - kWidth / 2.0) < 300 && y > 400 && y < 900) {
            continue; // keep the logo area clear
        }
        const double size = rng.Range(36, 100) * (0.5 + y / 2000.0);
        cairo_push_group(cr);
        FloatingLantern(cr, x, y, size, rng.Range(-0.2, 0.2));
        cairo_pop_group_to_source(cr);
        // Lower lanterns are more solid as well as larger: alpha runs from about 0.59 at y = 150
        // to 0.95 at y = 1650.
        cairo_paint_with_alpha(cr, 0.55 + 0.4 * (y / 1650.0));
    }
    // Painted after the lanterns so that the lowest ones sink behind the hills.
    Hill(cr, 1620, 36, 1.1, 1.0, Color::Hex("#3A2C6A"), Color::Hex("#241A48"));
    Hill(cr, 1760, 30, 1.6, 3.0, Color::Hex("#2A1F52"), Color::Hex("#170F30"));
    Fireflies(cr, rng, 18, 1600, 1900);
    return c;
}

} // namespace ArtGen
