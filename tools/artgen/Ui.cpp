/*
 * Draws the interface sprites in code with cairo and packs them into atlases under fixed string
 * names. Small painters add shapes to a cairo context, the button and glyph helpers wrap some of
 * them in a Canvas, and the build functions finish each canvas, often with a shadow, and move it
 * into the Atlas with optional slice borders. Sizes, margins and slice borders are tied together
 * by hand, so a change in a painter has to be checked against the borders passed where its result
 * is added. The logo and loading bars go through shared helpers, so both atlases get identical
 * pictures.
 */
#include "tools/artgen/Ui.h"

#include "tools/artgen/Elements.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Paint.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
const Color kInk = Color::Hex("#3B2A28");

struct NamedColor {
    const char* name;
    Color color;
};

// One table drives both the button sprites and the colour lookup: each name here becomes
// "btn_<name>" and "btn_round_<name>" in BuildUi. The first entry doubles as the fallback of
// ButtonColor, so moving green from the top changes what unknown names get.
const std::vector<NamedColor>& ButtonColors()
{
    static const std::vector<NamedColor> colors = {
        {"green", Color::Hex("#58CC52")},  {"yellow", Color::Hex("#FFC233")}, {"red", Color::Hex("#F2544A")},
        {"blue", Color::Hex("#3C9DFF")},   {"grey", Color::Hex("#A3ABB9")},   {"purple", Color::Hex("#A36BFF")},
        {"orange", Color::Hex("#FF9436")},
    };
    return colors;
}

// Linear search by exact name. An unknown name gives the first table entry, green, instead of
// failing, so a misspelt colour shows up only as a green button.
Color ButtonColor(const std::string& name)
{
    for (const NamedColor& c : ButtonColors()) {
        if (name == c.name) {
            return c.color;
        }
    }
    return ButtonColors().front().color;
}

// Borders go left, bottom, right, top, in pixels of the source canvas. Bottom comes second: in
// Sliced(96, 104, 96, 96) the 104 is the bottom one. Corners and end caps have to fit inside these
// borders to keep their form when the middle is stretched.
SpriteOptions Sliced(int l, int b, int r, int t)
{
    return SpriteOptions{0.5, 0.5, std::array<int, 4>{l, b, r, t}};
}

// A pressable body: a darker lip under a glossy face, one outline around both. `shape` builds the face path at a
// vertical offset.
void PaintPressable(cairo_t* cr, const std::function<void(cairo_t*, double)>& shape, double top, double bottom,
                    double lip, Color color)
{
    // `shape` must only append to the current path: it is called twice in a row below to build
    // face and lip as one path, and a cairo_new_path inside it would drop the first copy. `bottom`
    // is the lower edge of the lip, so the face ends at bottom - lip.
    const Color ink = color.Darker(0.6).Mix(kInk, 0.3);
    cairo_new_path(cr);
    shape(cr, 0.0);
    shape(cr, lip);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The outline is stroked before the fills. The two fills then cover its inner half as well as
    // the lines where face and lip cross, which leaves one contour about 3 units wide around the
    // pair.
    Paint::Stroke(cr, ink, 6.0);
    cairo_new_path(cr);
    shape(cr, lip);
    Paint::SetColor(cr, color.Darker(0.3));
    cairo_fill(cr);
    Paint::Shape(
        cr, [&](cairo_t* k) { shape(k, 0.0); }, top, bottom - lip,
        Paint::Fill{color.Lighter(0.3), color.Darker(0.05), kClear, 0.0, 0.4, 0.0});
    // Thin inner light rim along the top of the face.
    cairo_save(cr);
    // The rim is what remains of the face after taking away the same face moved down by 3. The
    // clip limits painting to the face, and the even-odd fill of a huge rectangle plus the moved
    // face paints everything outside that moved copy. The result is a crescent that is thickest at
    // the top and fades out along the sides.
    cairo_new_path(cr);
    shape(cr, 0.0);
    cairo_clip(cr);
    cairo_new_path(cr);
    shape(cr, 3.0);
    // The rectangle only has to enclose the shape completely. It covers -1000 to 2000 on both
    // axes, so a shape reaching beyond that range would lose part of its rim.
    cairo_rectangle(cr, -1000, -1000, 3000, 3000);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Paint::SetColor(cr, kWhite.WithAlpha(0.35));
    cairo_fill(cr);
    // Brings back the winding rule as well as the old clip. Without it the even-odd rule would
    // leak into whatever is drawn next on this context.
    cairo_restore(cr);
}

// The canvas is 20 larger than the button, and the circle sits 4 above its centre to leave room
// for the lip. For size 150 the canvas is 170, the radius 71 and the centre (85, 81), so the face
// spans 10 to 152 and the lip ends at 160.
Canvas RoundButton(double size, Color color)
{
    const int side = static_cast<int>(size) + 20;
    Canvas c(side, side);
    const double r = size / 2.0 - 4.0;
    const double cx = side / 2.0;
    const double cy = side / 2.0 - 4.0;
    PaintPressable(
        c.Cr(), [&](cairo_t* k, double dy) { Paint::Circle(k, cx, cy + dy, r); }, cy - r, cy + r + 8.0, 8.0, color);
    c.DropShadow(0.0, 5.0, 5.0, kBlack.WithAlpha(0.28));
    return c;
}

// Unlike RoundButton, w and h are the full canvas size and the body is inset from them. At 280 x
// 150 the face is 264 x 118 from y = 6 to 124 and the lip ends at 134, with the rest left for
// outline and shadow. The 34 corners, including the lower ones of the face at y = 90, stay within
// the slice borders of 64 and 56 used in BuildUi.
Canvas RectButton(int w, int h, Color color)
{
    Canvas c(w, h);
    const double lip = 10.0;
    const double x = 8.0;
    const double y = 6.0;
    const double bw = w - 16.0;
    const double bh = h - 22.0 - lip;
    PaintPressable(
        c.Cr(), [&](cairo_t* k, double dy) { Paint::RoundedRect(k, x, y + dy, bw, bh, 34.0); }, y, y + bh + lip, lip,
        color);
    c.DropShadow(0.0, 5.0, 4.0, kBlack.WithAlpha(0.28));
    return c;
}

// A white glyph on its own canvas with a soft shadow, ready to place on a button.
Canvas Glyph(const std::string& name, double size)
{
    // The canvas is 12 larger than the glyph, so size 84 gives 96. The glyph starts at (6, 4),
    // which centres it sideways and leaves 8 free below for the shadow. Callers placing the result
    // should use Width() and Height(), not the size they passed in.
    const int side = static_cast<int>(size) + 12;
    Canvas c(side, side);
    cairo_translate(c.Cr(), 6.0, 4.0);
    PaintGlyph(c.Cr(), name, size);
    c.DropShadow(0.0, 4.0, 2.0, kInk.WithAlpha(0.35));
    return c;
}

void PaintBadgeAd(cairo_t* cr, double w, double h)
{
    // The radius is half the inner height, which makes the ends full half circles. At 84 x 52 it
    // is 23. The 3 unit inset leaves room for the outer half of the outline.
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, 3, 3, w - 6, h - 6, (h - 6) / 2.0); }, 3, h - 3,
        Paint::Fill{Color::Hex("#FFE45E"), Color::Hex("#FFA91F"), Color::Hex("#8A4A06"), 3.5, 0.35, 0.0});
    cairo_new_path(cr);
    Paint::TextPath(cr, "AD", h * 0.5, w / 2.0, h / 2.0);
    Paint::SetColor(cr, Color::Hex("#7A3A06"));
    cairo_fill(cr);
}

void PaintLock(cairo_t* cr, double s)
{
    // Coordinates below are on a 100 x 100 grid, which the scale maps to s x s. That lets the same
    // code draw the 96 icon and the 80 lock on the locked level tile.
    const double k = s / 100.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi run over the top, from (30, 42) to (70,
    // 42), which gives the arch of the shackle.
    cairo_arc(cr, 50, 42, 20, kPi, 2 * kPi);
    cairo_line_to(cr, 70, 52);
    Paint::Stroke(cr, Color::Hex("#5E6677"), 16);
    cairo_new_path(cr);
    cairo_arc(cr, 50, 42, 20, kPi, 2 * kPi);
    cairo_line_to(cr, 70, 52);
    cairo_move_to(cr, 30, 42);
    cairo_line_to(cr, 30, 52);
    // A 9 wide light stroke over the 16 wide dark one leaves 3.5 of dark on either side of the
    // arch. The body is painted afterwards from y = 46 and hides the ends of the legs at y = 52.
    Paint::Stroke(cr, Color::Hex("#C9CFDA"), 9);
    Paint::Shape(
        cr, [](cairo_t* c) { Paint::RoundedRect(c, 20, 46, 60, 46, 10); }, 46, 92,
        Paint::Fill{Color::Hex("#FFD44D"), Color::Hex("#F2A21F"), Color::Hex("#7A4A06"), 4.0, 0.4, 0.0});
    cairo_new_path(cr);
    Paint::Circle(cr, 50, 64, 7);
    cairo_move_to(cr, 47, 66);
    cairo_line_to(cr, 45, 80);
    cairo_line_to(cr, 55, 80);
    cairo_line_to(cr, 53, 66);
    cairo_close_path(cr);
    Paint::SetColor(cr, Color::Hex("#7A4A06"));
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintGift(cairo_t* cr, double s, bool open)
{
    const double k = s / 100.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    const Color box = Color::Hex("#A05CFF");
    const Color ribbon = Color::Hex("#FFD23F");
    Paint::Shape(
        cr, [](cairo_t* c) { Paint::RoundedRect(c, 16, 46, 68, 46, 6); }, 46, 92, Paint::Glossy(box, 4.0, 0.2));
    cairo_new_path(cr);
    cairo_rectangle(cr, 43, 46, 14, 46);
    Paint::SetColor(cr, ribbon);
    cairo_fill(cr);
    // Closed, the lid covers 32 to 50 and overlaps the box, which starts at 46. Open, it covers 18
    // to 36, which leaves a gap of 10 above the box.
    const double lidY = open ? 18.0 : 32.0;
    cairo_save(cr);
    if (open) {
        // Moving to the pivot, rotating and moving back turns the lid about (50, 28) instead of
        // the canvas origin. A negative angle turns it anticlockwise on screen, so the right end
        // rises.
        cairo_translate(cr, 50, lidY + 10);
        cairo_rotate(cr, -0.35);
        cairo_translate(cr, -50, -(lidY + 10));
    }
    Paint::Shape(
        cr, [&](cairo_t* c) { Paint::RoundedRect(c, 10, lidY, 80, 18, 6); }, lidY, lidY + 18,
        Paint::Glossy(box.Lighter(0.1), 4.0, 0.35));
    cairo_new_path(cr);
    cairo_rectangle(cr, 43, lidY, 14, 18);
    Paint::SetColor(cr, ribbon);
    cairo_fill(cr);
    // Bow.
    for (double side : {-1.0, 1.0}) {
        Paint::Shape(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, 50, lidY);
                cairo_curve_to(c, 50 + side * 10, lidY - 24, 50 + side * 30, lidY - 16, 50 + side * 20, lidY - 2);
                cairo_close_path(c);
            },
            lidY - 22, lidY, Paint::Fill{ribbon.Lighter(0.3), ribbon.Darker(0.1), Color::Hex("#8A5A06"), 3.5});
    }
    // Drops the tilt but keeps the 100 unit scale, so the sparkles below are placed relative to
    // the box and not to the turned lid.
    cairo_restore(cr);
    if (open) {
        for (int i = 0; i < 5; ++i) {
            // Fans five sparkles evenly around straight up, 0.45 rad apart. The middle one, i = 2,
            // lands at (50, 14), and i = 0 lands at about (23, 24), with i = 4 as its mirror
            // image.
            const double a = -kPi / 2.0 + (i - 2) * 0.45;
            cairo_new_path(cr);
            Paint::Star(cr, 50 + std::cos(a) * 34, 40 + std::sin(a) * 26, 6, 2.2, 4);
            Paint::SetColor(cr, Color::Hex("#FFF3A0"));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void PaintClock(cairo_t* cr, double s)
{
    const double k = s / 100.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    // The bells come first so that the body, drawn next, covers their lower inner parts. The body
    // reaches up to y = 18 and the bells down to y = 31, so they do overlap.
    for (double side : {-1.0, 1.0}) {
        Paint::Shape(
            cr, [side](cairo_t* c) { Paint::Circle(c, 50 + side * 26, 20, 11); }, 9, 31,
            Paint::Glossy(Color::Hex("#F2544A"), 3.5, 0.4));
    }
    Paint::Shape(
        cr, [](cairo_t* c) { Paint::Circle(c, 50, 56, 38); }, 18, 94,
        Paint::Fill{Color::Hex("#FF7A6B"), Color::Hex("#D93A30"), Color::Hex("#6E1A14"), 4.0, 0.35});
    cairo_new_path(cr);
    Paint::Circle(cr, 50, 56, 29);
    Paint::SetColor(cr, Color::Hex("#FFF8EC"));
    cairo_fill(cr);
    Paint::Line(cr, 50, 56, 50, 36, kInk, 5);
    Paint::Line(cr, 50, 56, 64, 62, kInk, 5);
    cairo_new_path(cr);
    Paint::Circle(cr, 50, 56, 4);
    Paint::SetColor(cr, Color::Hex("#F2544A"));
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintNoWifi(cairo_t* cr, double s)
{
    const double k = s / 100.0;
    cairo_save(cr);
    cairo_scale(cr, k, k);
    const Color grey = Color::Hex("#8E99AB");
    for (int i = 0; i < 3; ++i) {
        // Radii are 16, 31 and 46 around the same centre. The angles 1.22 pi and 1.78 pi lie
        // equally far from 1.5 pi, which is straight up, so each arc is symmetric about x = 50.
        const double r = 16 + i * 15;
        cairo_new_path(cr);
        cairo_arc(cr, 50, 78, r, kPi * 1.22, kPi * 1.78);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The copy allows the same arc to be laid down again for the second, narrower stroke.
        // cairo_copy_path hands the path to the caller, so it has to be destroyed on every turn of
        // the loop. Widths 14 and 8 leave a dark edge of 3 on each side.
        cairo_path_t* arc = cairo_copy_path(cr);
        Paint::Stroke(cr, grey.Darker(0.5), 14);
        cairo_append_path(cr, arc);
        Paint::Stroke(cr, grey.Lighter(0.2), 8);
        cairo_path_destroy(arc);
    }
    cairo_new_path(cr);
    Paint::Circle(cr, 50, 80, 7);
    Paint::SetColor(cr, grey.Lighter(0.2));
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, grey.Darker(0.5), 3);
    // The red badge and its white cross come last, so they lie on top of the right-hand end of the
    // arcs.
    Paint::Shape(
        cr, [](cairo_t* c) { Paint::Circle(c, 76, 74, 17); }, 57, 91, Paint::Glossy(Color::Hex("#F2544A"), 3.5, 0.4));
    Paint::Line(cr, 70, 68, 82, 80, kWhite, 5);
    Paint::Line(cr, 82, 68, 70, 80, kWhite, 5);
    cairo_restore(cr);
}

void PaintPanel(cairo_t* cr, double w, double h, Color rim, Color inside)
{
    // `m` is the free margin around the rim, with another 8 left at the bottom for the shadow
    // callers add. On a 300 canvas the rim runs from 10 to 282 vertically, which is why the panels
    // use a bottom slice border of 104 against 96 on the other sides.
    const double m = 10.0;
    const double r = 56.0;
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, m, m, w - 2 * m, h - 2 * m - 8, r); }, m, h - m - 8,
        Paint::Fill{rim.Lighter(0.25), rim.Darker(0.12), rim.Darker(0.6).Mix(kInk, 0.3), 6.0, 0.0, 0.0});
    const double in = 18.0;
    cairo_new_path(cr);
    // The inside starts 18 in from the rim's edge, so for 300 it spans 28 to 264 vertically. Its
    // radius shrinks to 45.2 so that the corner follows the rim's corner.
    Paint::RoundedRect(cr, m + in, m + in, w - 2 * (m + in), h - 2 * (m + in) - 8, r - in * 0.6);
    Paint::SetVertical(cr, m + in, h - m - in - 8, inside.Lighter(0.3), inside);
    cairo_fill_preserve(cr);
    Paint::Stroke(cr, rim.Darker(0.35), 3.0);
    // Highlight along the rim's top, inside the rim.
    cairo_save(cr);
    cairo_new_path(cr);
    // The highlight strip is straight while the rim is curved at its corners. At 300 wide the
    // strip begins at x = 32.4, y = 14, where the rim itself only starts near y = 21, so without
    // this clip the strip's ends would stick out past the corners.
    Paint::RoundedRect(cr, m + 3, m + 3, w - 2 * m - 6, h - 2 * m - 14, r - 3);
    cairo_clip(cr);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, m + r * 0.4, m + 4, w - 2 * m - r * 0.8, 10, 5);
    Paint::SetColor(cr, kWhite.WithAlpha(0.3));
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintRibbon(cairo_t* cr, double w, double h, Color color)
{
    const Color ink = color.Darker(0.6).Mix(kInk, 0.3);
    const double tail = 60.0;
    // Folded tails behind the band.
    for (double side : {-1.0, 1.0}) {
        // `side` picks the outer end x0 and the inner end x1 of a tail. On the left they are 6 and
        // 70. The notch at x0 - side * 24 always moves towards the middle: x = 30 on the left, w -
        // 30 on the right.
        const double x0 = side < 0 ? 6.0 : w - 6.0;
        const double x1 = side < 0 ? tail + 10.0 : w - tail - 10.0;
        Paint::Shape(
            cr,
            [&](cairo_t* k) {
                cairo_move_to(k, x0, h * 0.32);
                cairo_line_to(k, x1, h * 0.32);
                cairo_line_to(k, x1, h * 0.88);
                cairo_line_to(k, x0, h * 0.88);
                cairo_line_to(k, x0 - side * 24.0, h * 0.6);
                cairo_close_path(k);
            },
            h * 0.32, h * 0.88, Paint::Fill{color.Darker(0.15), color.Darker(0.3), ink, 5.0});
    }
    // Drawn after the tails so it covers their inner ends. The band starts at x = 50 and the left
    // tail ends at 70, so 20 units are hidden on each side. Its height of 0.62 h leaves the lower
    // part of the tails visible.
    Paint::Shape(
        cr, [&](cairo_t* k) { Paint::RoundedRect(k, tail - 10.0, h * 0.1, w - 2 * (tail - 10.0), h * 0.62, 12); },
        h * 0.1, h * 0.72, Paint::Fill{color.Lighter(0.25), color.Darker(0.08), ink, 5.0, 0.35, 0.0});
}

void PaintBar(cairo_t* cr, double w, double h, Color top, Color bottom, Color outline, bool stripes)
{
    // Kept as a lambda because the same pill is needed three times: for the body, for the clip and
    // for the final outline. It only appends, so the last two uses call cairo_new_path first.
    const auto bar = [&](cairo_t* k) { Paint::RoundedRect(k, 3, 3, w - 6, h - 6, (h - 6) / 2.0); };
    Paint::Shape(cr, bar, 3, h - 3, Paint::Fill{top, bottom, outline, 4.0, 0.0, 0.0});
    cairo_save(cr);
    cairo_new_path(cr);
    bar(cr);
    cairo_clip(cr);
    if (stripes) {
        // Each stripe is a slanted band 0.4 h wide that leans right by 0.5 h on its way up. With h
        // = 48 that is 19.2 wide, leaning 24, repeated every 43.2. Starting at -h lets stripes
        // that begin left of the bar still cross its edge; the clip trims the overhang at both
        // ends.
        for (double x = -h; x < w + h; x += h * 0.9) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + h * 0.4, h);
            cairo_line_to(cr, x + h * 0.9, 0);
            cairo_line_to(cr, x + h * 0.5, 0);
            cairo_close_path(cr);
            Paint::SetColor(cr, kWhite.WithAlpha(0.16));
            cairo_fill(cr);
        }
    }
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 8, 6, w - 16, (h - 12) * 0.38, (h - 12) * 0.19);
    Paint::SetColor(cr, kWhite.WithAlpha(0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    bar(cr);
    // Stroked again because the clip runs along the middle of the first outline, so stripes and
    // highlight were painted over its inner half.
    Paint::Stroke(cr, outline, 4.0);
}

void PaintTile(cairo_t* cr, double s, Color color)
{
    // The tile is inset by 10 at the sides. For s = 180 the face covers y = 8 to 148 and the lip
    // ends at 158, which equals the s - 22 passed as the bottom. If the height formula changes,
    // that argument has to follow.
    const double lip = 10.0;
    PaintPressable(
        cr, [&](cairo_t* k, double dy) { Paint::RoundedRect(k, 10, 8 + dy, s - 20, s - 30 - lip, 30); }, 8, s - 22, lip,
        color);
}

void PaintLanternMotif(cairo_t* cr, double x, double y, double size)
{
    cairo_save(cr);
    // Shifts the origin by half the size so that x and y mean the centre of the size x size square
    // instead of its corner.
    cairo_translate(cr, x - size / 2.0, y - size / 2.0);
    PaintLantern(cr, size, 1.0);
    cairo_restore(cr);
}

} // namespace

void PaintLogo(cairo_t* cr, double w, double h)
{
    // The title is measured and drawn one char at a time, which holds for plain ASCII. A letter
    // that takes several bytes in UTF-8 would be cut into invalid pieces.
    const std::string title = "Lanternfall";
    const double size = h * 0.33;
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    // Letters along a gentle arc, each slightly rotated.
    std::vector<double> advances;
    double total = 0.0;
    for (char ch : title) {
        const std::string s(1, ch);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        // The factor 0.94 sets the letters slightly closer than the font does. It goes into both
        // the advances and the total, otherwise the title would no longer be centred.
        advances.push_back(e.x_advance * 0.94);
        total += e.x_advance * 0.94;
    }
    // Only ever shrinks: a title wider than 90 % of w is scaled down to fit, a shorter one keeps
    // its size.
    const double scale = std::min(1.0, (w * 0.9) / total);
    const double baseY = h * 0.8;
    const double arc = h * 0.08;
    auto letters = [&](cairo_t* c) {
        double x = (w - total * scale) / 2.0;
        for (std::size_t i = 0; i < title.size(); ++i) {
            const double mid = x + advances[i] * scale / 2.0;
            // `t` runs from -1 at the left edge of the canvas to 1 at the right edge and is 0 in
            // the middle. It bends the line as a parabola and tilts the letters. At h = 480 a
            // letter at t = 0.9 drops by about 31 and turns by 0.108 rad, while a centred one does
            // neither.
            const double t = (mid - w / 2.0) / (w / 2.0);
            // The current path is not part of the state cairo saves, and its points are
            // transformed as they are added. Each letter can therefore have its own transform
            // while its outline stays in the one path that is stroked or filled afterwards.
            cairo_save(c);
            cairo_translate(c, mid, baseY + arc * t * t);
            cairo_rotate(c, t * 0.12);
            cairo_scale(c, scale, scale);
            cairo_set_font_size(c, size);
            cairo_text_extents_t e;
            const std::string s(1, title[i]);
            cairo_text_extents(c, s.c_str(), &e);
            // Starts half an advance to the left, so the letter is centred on `mid` and rotates
            // about the middle of its baseline.
            cairo_move_to(c, -e.x_advance / 2.0, 0.0);
            cairo_text_path(c, s.c_str());
            cairo_restore(c);
            x += advances[i] * scale;
        }
    };
    // Lanterns hanging on strings over the title: a big one in the middle, two small ones beside it.
    struct Hanging {
        double x, y, size;
    };
    for (const Hanging& l : {Hanging{w * 0.2, h * 0.3, h * 0.22}, Hanging{w * 0.8, h * 0.26, h * 0.22},
                             Hanging{w * 0.5, h * 0.3, h * 0.44}}) {
        // The string runs from the top edge to a point 0.3 of the size above the lantern's centre.
        // The lantern is painted after it and covers the lower end wherever the two overlap.
        Paint::Line(cr, l.x, 0.0, l.x, l.y - l.size * 0.3, Color::Hex("#E0B860"), 3.0);
        PaintLanternMotif(cr, l.x, l.y, l.size);
    }
    // Thick dark outline with a drop below it, then a white rim, then the gradient face.
    cairo_new_path(cr);
    letters(cr);
    // The layers go from wide to narrow. At h = 480 the font size is 158.4, so the dark stroke
    // reaches 15.8 beyond the letter edge and the cream one 7.1, which leaves about 8.7 of dark
    // visible. Reversing the order would bury the cream rim.
    Paint::Stroke(cr, Color::Hex("#3A1E5C"), size * 0.2);
    cairo_translate(cr, 0, size * 0.06);
    cairo_new_path(cr);
    letters(cr);
    Paint::Stroke(cr, Color::Hex("#3A1E5C"), size * 0.2);
    // Undoes the downward shift exactly, so that the cream rim and the face line up with the first
    // dark stroke and only the second one shows as the drop below.
    cairo_translate(cr, 0, -size * 0.06);
    cairo_new_path(cr);
    letters(cr);
    Paint::Stroke(cr, Color::Hex("#FFF6D8"), size * 0.09);
    cairo_new_path(cr);
    letters(cr);
    Paint::SetVertical(cr, baseY - size * 0.8, baseY + arc, Color::Hex("#FFE45E"), Color::Hex("#FF7A1F"));
    cairo_fill_preserve(cr);
    // The preserved letter path becomes the clip, so the white rectangle below lightens only the
    // upper part of the letters, down to 0.42 of the font size above the baseline.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, baseY - size * 0.42);
    Paint::SetColor(cr, kWhite.WithAlpha(0.3));
    cairo_fill(cr);
    cairo_reset_clip(cr);
    // The clip belongs to the saved state, so this returns the caller's own clip, font and
    // transform.
    cairo_restore(cr);
}

namespace {

// The loading bar's frame and fill, shared by "ui" and "loading".
void AddLoadingBars(Atlas& atlas)
{
    Canvas lback(240, 64);
    PaintBar(lback.Cr(), 240, 64, Color::Hex("#2A1E4A"), Color::Hex("#43306E"), Color::Hex("#FFF3D8"), false);
    // The borders match the round ends: at height 64 the radius is 29 plus a 3 inset, which makes
    // 32. Top and bottom borders add up to the full height, so there is no middle row. The 48 high
    // progress bars follow the same rule with 24.
    atlas.Add("loading_back", std::move(lback), Sliced(32, 32, 32, 32));
    Canvas lfill(240, 64);
    PaintBar(lfill.Cr(), 240, 64, Color::Hex("#FFE45E"), Color::Hex("#FF8A1F"), Color::Hex("#A84A06"), true);
    atlas.Add("loading_fill", std::move(lfill), Sliced(32, 32, 32, 32));
}

void AddLogo(Atlas& atlas)
{
    Canvas logo(900, 480);
    PaintLogo(logo.Cr(), 900, 480);
    logo.DropShadow(0, 10, 8, kBlack.WithAlpha(0.35));
    atlas.Add("logo", std::move(logo));
}

} // namespace

// Builds the whole "ui" atlas. The names passed to Add are the keys of the sprites, so renaming
// one here also means changing whoever asks for it. Each canvas is moved into the atlas and must
// not be used afterwards, which is why shadows and blits come before Add.
Atlas BuildUi()
{
    Atlas atlas("ui");

    // Panels.
    {
        Canvas c(300, 300);
        PaintPanel(c.Cr(), 300, 300, Color::Hex("#FFA83A"), Color::Hex("#FFF1D6"));
        c.DropShadow(0, 8, 8, kBlack.WithAlpha(0.3));
        atlas.Add("panel", std::move(c), Sliced(96, 104, 96, 96));
        Canvas blue(300, 300);
        PaintPanel(blue.Cr(), 300, 300, Color::Hex("#4A9BFF"), Color::Hex("#EAF4FF"));
        blue.DropShadow(0, 8, 8, kBlack.WithAlpha(0.3));
        atlas.Add("panel_blue", std::move(blue), Sliced(96, 104, 96, 96));
        Canvas inner(160, 160);
        Paint::Shape(
            inner.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 6, 6, 148, 148, 30); }, 6, 154,
            Paint::Fill{Color::Hex("#F3DDB4"), Color::Hex("#F8E8CA"), Color::Hex("#D2A877"), 3.0, 0.0, 0.0});
        cairo_new_path(inner.Cr());
        Paint::RoundedRect(inner.Cr(), 9, 9, 142, 12, 6);
        Paint::SetColor(inner.Cr(), Color::Hex("#C8976A").WithAlpha(0.35));
        cairo_fill(inner.Cr());
        atlas.Add("panel_inner", std::move(inner), Sliced(40, 40, 40, 40));
        Canvas ribbon(680, 160);
        PaintRibbon(ribbon.Cr(), 680, 160, Color::Hex("#F2544A"));
        ribbon.DropShadow(0, 6, 5, kBlack.WithAlpha(0.28));
        atlas.Add("ribbon", std::move(ribbon), Sliced(150, 50, 150, 40));
        Canvas ribbonBlue(680, 160);
        PaintRibbon(ribbonBlue.Cr(), 680, 160, Color::Hex("#3C9DFF"));
        ribbonBlue.DropShadow(0, 6, 5, kBlack.WithAlpha(0.28));
        atlas.Add("ribbon_blue", std::move(ribbonBlue), Sliced(150, 50, 150, 40));
    }
    // Buttons.
    for (const NamedColor& nc : ButtonColors()) {
        atlas.Add(std::string("btn_") + nc.name, RectButton(280, 150, nc.color), Sliced(64, 64, 64, 56));
    }
    for (const NamedColor& nc : ButtonColors()) {
        atlas.Add(std::string("btn_round_") + nc.name, RoundButton(150, nc.color));
    }
    // Icon glyphs, alone and on their round buttons.
    for (const std::string& g : GlyphNames()) {
        // Glyph names share the "icon_" prefix with the coloured icons added further down, so a
        // new glyph should not reuse one of their names, such as coin or lock.
        atlas.Add("icon_" + g, Glyph(g, 96));
    }
    // Pairs a glyph name with a colour name from ButtonColors. The results share the "btn_" prefix
    // with the plain coloured buttons, so a glyph must not have the same name as a colour.
    const std::vector<std::pair<std::string, std::string>> composed = {
        {"home", "blue"},        {"undo", "yellow"},      {"replay", "green"},   {"hint", "purple"},
        {"settings", "blue"},    {"close", "red"},        {"back", "blue"},      {"next", "blue"},
        {"sound_on", "green"},   {"sound_off", "grey"},   {"music_on", "green"}, {"music_off", "grey"},
        {"vibrate_on", "green"}, {"vibrate_off", "grey"}, {"store", "orange"},   {"play", "green"},
        {"levels", "orange"},    {"rate", "yellow"},      {"skip", "green"},
    };
    for (const auto& [glyph, color] : composed) {
        Canvas button = RoundButton(150, ButtonColor(color));
        Canvas icon = Glyph(glyph, 84);
        // Both canvases are centred on each other, then the glyph is raised by 6 because the face
        // itself sits above the canvas centre. With a 170 button and a 96 glyph canvas the
        // position is (37, 31).
        button.Blit(icon, (button.Width() - icon.Width()) / 2.0, (button.Height() - icon.Height()) / 2.0 - 6.0);
        // Only the skip button carries the AD badge, in its top right corner at x = 170 - 84 = 86,
        // and it is also stored under a name of its own below.
        if (glyph == "skip") {
            Canvas badge(84, 52);
            PaintBadgeAd(badge.Cr(), 84, 52);
            button.Blit(badge, button.Width() - 84.0, 0.0);
        }
        atlas.Add(glyph == "skip" ? "btn_skip_ad" : "btn_" + glyph, std::move(button));
    }
    // Coloured icons.
    {
        Canvas coin(96, 96);
        PaintCoin(coin.Cr(), 96, 0.0);
        coin.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
        atlas.Add("icon_coin", std::move(coin));
        Canvas coinBig(160, 160);
        PaintCoin(coinBig.Cr(), 160, 0.0);
        coinBig.DropShadow(0, 4, 3, kBlack.WithAlpha(0.3));
        atlas.Add("coin_big", std::move(coinBig));
        for (bool filled : {true, false}) {
            Canvas s(96, 96);
            PaintStar(s.Cr(), 48, 50, 44, filled);
            s.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
            atlas.Add(filled ? "icon_star_full" : "icon_star_empty", std::move(s));
            Canvas big(180, 180);
            PaintStar(big.Cr(), 90, 92, 82, filled);
            big.DropShadow(0, 5, 4, kBlack.WithAlpha(0.3));
            atlas.Add(filled ? "star_big_full" : "star_big_empty", std::move(big));
        }
        Canvas lock(96, 96);
        PaintLock(lock.Cr(), 96);
        lock.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
        atlas.Add("icon_lock", std::move(lock));
        Canvas gift(96, 96);
        PaintGift(gift.Cr(), 96, false);
        gift.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
        atlas.Add("icon_gift", std::move(gift));
        Canvas giftOpen(96, 96);
        PaintGift(giftOpen.Cr(), 96, true);
        giftOpen.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
        atlas.Add("icon_gift_open", std::move(giftOpen));
        Canvas giftBig(200, 200);
        PaintGift(giftBig.Cr(), 200, false);
        giftBig.DropShadow(0, 5, 4, kBlack.WithAlpha(0.3));
        atlas.Add("gift_box", std::move(giftBig));
        Canvas clock(96, 96);
        PaintClock(clock.Cr(), 96);
        clock.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
        atlas.Add("icon_clock", std::move(clock));
        Canvas wifi(96, 96);
        PaintNoWifi(wifi.Cr(), 96);
        atlas.Add("icon_nowifi", std::move(wifi));
        Canvas wifiBig(240, 240);
        PaintNoWifi(wifiBig.Cr(), 240);
        wifiBig.DropShadow(0, 5, 4, kBlack.WithAlpha(0.25));
        atlas.Add("nowifi_big", std::move(wifiBig));
        Canvas badge(96, 60);
        PaintBadgeAd(badge.Cr(), 96, 60);
        atlas.Add("badge_ad", std::move(badge));
        Canvas check(72, 72);
        Paint::Shape(
            check.Cr(), [](cairo_t* k) { Paint::Circle(k, 36, 34, 30); }, 4, 64,
            Paint::Glossy(Color::Hex("#58CC52"), 4.0, 0.4));
        Canvas checkGlyph = Glyph("check", 44);
        // The glyph canvas is 56 wide for size 44, so it lands at (8, 6), centred on the circle at
        // (36, 34).
        check.Blit(checkGlyph, 36 - checkGlyph.Width() / 2.0, 34 - checkGlyph.Height() / 2.0);
        atlas.Add("badge_check", std::move(check));
        Canvas spinner(128, 128);
        for (int i = 0; i < 10; ++i) {
            const double a = 2.0 * kPi * i / 10.0;
            cairo_new_path(spinner.Cr());
            // Dots grow and become more opaque clockwise from the right-hand side: the first has
            // radius 7 and alpha 0.2, the last radius 12.4 and alpha 0.92. That uneven ring is
            // what makes a rotation of the sprite visible.
            Paint::Circle(spinner.Cr(), 64 + std::cos(a) * 44, 64 + std::sin(a) * 44, 7 + i * 0.6);
            Paint::SetColor(spinner.Cr(), Color::Hex("#3C9DFF").WithAlpha(0.2 + 0.08 * i));
            cairo_fill(spinner.Cr());
        }
        atlas.Add("spinner", std::move(spinner));
    }
    // Level tiles: the level-select faces.
    {
        Canvas open(180, 180);
        PaintTile(open.Cr(), 180, Color::Hex("#3C9DFF"));
        open.DropShadow(0, 5, 4, kBlack.WithAlpha(0.25));
        atlas.Add("level_tile_open", std::move(open));
        Canvas current(180, 180);
        // The pale ring is stroked before the tile so that the tile covers its inner part. It runs
        // 6 outside the tile body at the sides, at x = 4 and 176 against 10 and 170.
        cairo_new_path(current.Cr());
        Paint::RoundedRect(current.Cr(), 4, 2, 172, 166, 36);
        Paint::Stroke(current.Cr(), Color::Hex("#FFF3A0"), 6);
        PaintTile(current.Cr(), 180, Color::Hex("#FFB52E"));
        current.Glow(6, Color::Hex("#FFE45E").WithAlpha(0.9));
        atlas.Add("level_tile_current", std::move(current));
        Canvas locked(180, 180);
        PaintTile(locked.Cr(), 180, Color::Hex("#A3ABB9"));
        Canvas lock(80, 80);
        PaintLock(lock.Cr(), 80);
        locked.Blit(lock, 50, 40);
        locked.DropShadow(0, 5, 4, kBlack.WithAlpha(0.25));
        atlas.Add("level_tile_locked", std::move(locked));
        Canvas gift(180, 180);
        PaintTile(gift.Cr(), 180, Color::Hex("#FF7FB6"));
        Canvas giftIcon(110, 110);
        PaintGift(giftIcon.Cr(), 110, false);
        gift.Blit(giftIcon, 35, 28);
        gift.DropShadow(0, 5, 4, kBlack.WithAlpha(0.25));
        atlas.Add("level_tile_gift", std::move(gift));
        Canvas giftDone(180, 180);
        PaintTile(giftDone.Cr(), 180, Color::Hex("#58CC52"));
        Canvas giftOpen(110, 110);
        PaintGift(giftOpen.Cr(), 110, true);
        giftDone.Blit(giftOpen, 35, 28);
        giftDone.DropShadow(0, 5, 4, kBlack.WithAlpha(0.25));
        atlas.Add("level_tile_gift_done", std::move(giftDone));
    }
    // Bars, slider, toggles.
    {
        Canvas back(160, 48);
        PaintBar(back.Cr(), 160, 48, Color::Hex("#5A3A2E"), Color::Hex("#7A5040"), Color::Hex("#3B2A28"), false);
        atlas.Add("progress_back", std::move(back), Sliced(24, 24, 24, 24));
        Canvas fill(160, 48);
        PaintBar(fill.Cr(), 160, 48, Color::Hex("#8EF05A"), Color::Hex("#3FB83A"), Color::Hex("#1E6E1E"), true);
        atlas.Add("progress_fill", std::move(fill), Sliced(24, 24, 24, 24));
        Canvas gift(160, 48);
        PaintBar(gift.Cr(), 160, 48, Color::Hex("#D9A8FF"), Color::Hex("#9B5CFF"), Color::Hex("#4A1E8A"), true);
        atlas.Add("progress_fill_gift", std::move(gift), Sliced(24, 24, 24, 24));
        AddLoadingBars(atlas);
        Canvas knob(72, 72);
        Paint::Shape(
            knob.Cr(), [](cairo_t* k) { Paint::Circle(k, 36, 34, 28); }, 6, 62,
            Paint::Fill{kWhite, Color::Hex("#D9DEE8"), Color::Hex("#5E6677"), 4.0, 0.3, 0.0});
        knob.DropShadow(0, 3, 2, kBlack.WithAlpha(0.3));
        atlas.Add("slider_knob", std::move(knob));
        for (bool on : {true, false}) {
            Canvas t(160, 88);
            const Color track = on ? Color::Hex("#58CC52") : Color::Hex("#A3ABB9");
            Paint::Shape(
                t.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 6, 8, 148, 68, 34); }, 8, 76,
                Paint::Fill{track.Darker(0.15), track.Lighter(0.15), track.Darker(0.55), 4.0, 0.0, 0.2});
            // The two knob positions mirror each other about the middle of the 160 wide canvas:
            // 160 - 118 = 42. With radius 28 the knob stays inside the track, which spans 6 to
            // 154.
            const double kx = on ? 118.0 : 42.0;
            Paint::Shape(
                t.Cr(), [kx](cairo_t* k) { Paint::Circle(k, kx, 42, 28); }, 14, 70,
                Paint::Fill{kWhite, Color::Hex("#D9DEE8"), Color::Hex("#5E6677"), 4.0, 0.3, 0.0});
            t.DropShadow(0, 3, 2, kBlack.WithAlpha(0.25));
            atlas.Add(on ? "toggle_on" : "toggle_off", std::move(t));
        }
        for (bool on : {true, false}) {
            Canvas dot(32, 32);
            cairo_new_path(dot.Cr());
            Paint::Circle(dot.Cr(), 16, 16, on ? 12 : 9);
            Paint::SetColor(dot.Cr(), on ? Color::Hex("#FFB52E") : Color::Hex("#C9B89E"));
            cairo_fill_preserve(dot.Cr());
            Paint::Stroke(dot.Cr(), Color::Hex("#6E4A2E"), 3);
            atlas.Add(on ? "page_dot_on" : "page_dot_off", std::move(dot));
        }
    }
    // Store parts.
    {
        for (bool on : {true, false}) {
            Canvas tab(260, 120);
            const Color color = on ? Color::Hex("#FFA83A") : Color::Hex("#C9A57E");
            const auto shape = [](cairo_t* k) {
                cairo_move_to(k, 6, 118);
                cairo_line_to(k, 6, 40);
                // cairo_arc joins its start to the current point with a straight line, so the top
                // edge between the two corners appears without a line_to of its own. The bottom
                // corners stay square.
                cairo_arc(k, 40, 40, 34, kPi, 1.5 * kPi);
                cairo_arc(k, 220, 40, 34, 1.5 * kPi, 2 * kPi);
                cairo_line_to(k, 254, 118);
                cairo_close_path(k);
            };
            Paint::Shape(tab.Cr(), shape, 6, 118,
                         Paint::Fill{color.Lighter(0.25), color.Darker(0.08), color.Darker(0.6).Mix(kInk, 0.3), 5.0,
                                     on ? 0.35 : 0.1, 0.0});
            atlas.Add(on ? "tab_on" : "tab_off", std::move(tab), Sliced(50, 20, 50, 50));
        }
        Canvas price(180, 72);
        Paint::Shape(
            price.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 4, 4, 172, 60, 30); }, 4, 64,
            Paint::Fill{Color::Hex("#5A3A2E").WithAlpha(0.85), Color::Hex("#3B2A28").WithAlpha(0.85),
                        Color::Hex("#2A1A16"), 3.0, 0.0, 0.0});
        // Left and right borders of 36 hold the round ends, which reach to x = 34. The top and
        // bottom ones add up to the full height of 72 and leave no middle row.
        atlas.Add("price_tag", std::move(price), Sliced(36, 36, 36, 36));
        Canvas pill(240, 84);
        Paint::Shape(
            pill.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 4, 6, 232, 70, 35); }, 6, 76,
            Paint::Fill{Color::Hex("#2A1E4A").WithAlpha(0.75), Color::Hex("#1A1230").WithAlpha(0.75),
                        kWhite.WithAlpha(0.85), 4.0, 0.0, 0.0});
        atlas.Add("counter_pill", std::move(pill), Sliced(42, 42, 42, 42));
        struct Cell {
            const char* name;
            Color rim;
            Color inside;
        };
        for (const Cell& cell : {Cell{"item_cell", Color::Hex("#E8C28A"), Color::Hex("#FFF8EA")},
                                 Cell{"item_cell_selected", Color::Hex("#58CC52"), Color::Hex("#F0FFE8")},
                                 Cell{"item_cell_locked", Color::Hex("#A3ABB9"), Color::Hex("#E4E8EF")}}) {
            Canvas c(240, 280);
            Paint::Shape(
                c.Cr(), [](cairo_t* k) { Paint::RoundedRect(k, 8, 6, 224, 262, 36); }, 6, 268,
                Paint::Fill{cell.rim.Lighter(0.2), cell.rim.Darker(0.1), cell.rim.Darker(0.55), 5.0, 0.0, 0.0});
            cairo_new_path(c.Cr());
            // The inside is inset by 12 on all four sides of the rim, and its radius drops from 36
            // to 26 to match. The 60 borders contain both corners.
            Paint::RoundedRect(c.Cr(), 20, 18, 200, 238, 26);
            Paint::SetVertical(c.Cr(), 18, 256, cell.inside, cell.inside.Darker(0.05));
            cairo_fill(c.Cr());
            c.DropShadow(0, 5, 4, kBlack.WithAlpha(0.22));
            atlas.Add(cell.name, std::move(c), Sliced(60, 60, 60, 60));
        }
        Canvas preview(420, 420);
        PaintPanel(preview.Cr(), 420, 420, Color::Hex("#8E5BE0"), Color::Hex("#F3ECFF"));
        preview.DropShadow(0, 8, 8, kBlack.WithAlpha(0.3));
        atlas.Add("preview_frame", std::move(preview), Sliced(96, 104, 96, 96));
    }
    {
        // Plain white for tinted fills and overlays.
        Canvas white(8, 8);
        cairo_rectangle(white.Cr(), 0, 0, 8, 8);
        Paint::SetColor(white.Cr(), kWhite);
        cairo_fill(white.Cr());
        // Borders of 3 leave a 2 x 2 centre. The fill reaches all edges of the canvas, so scaling
        // does not bring in transparent borders.
        atlas.Add("white", std::move(white), Sliced(3, 3, 3, 3));
    }
    // Hand pointer, light rays and the logo.
    {
        Canvas hand(120, 120);
        // Maps a 128 unit drawing onto the 120 pixel canvas. It has to be set before PaintHand,
        // because cairo transforms points as they are added.
        cairo_scale(hand.Cr(), 120.0 / 128.0, 120.0 / 128.0);
        PaintHand(hand.Cr(), false);
        hand.DropShadow(2, 4, 3, kBlack.WithAlpha(0.3));
        atlas.Add("icon_hand", std::move(hand));
    }
    {
        Canvas rays(512, 512);
        const double c = 256.0;
        for (int i = 0; i < 18; ++i) {
            const double a0 = 2.0 * kPi * i / 18.0;
            cairo_new_path(rays.Cr());
            cairo_move_to(rays.Cr(), c, c);
            // Each ray is a 10 degree wedge and the next starts 20 degrees further on, so 18 rays
            // and equal gaps fill the circle. The radial fade reaches zero alpha at radius 256,
            // exactly where the canvas ends, so the rays show no hard edge.
            cairo_arc(rays.Cr(), c, c, c, a0, a0 + kPi / 18.0);
            cairo_close_path(rays.Cr());
            Paint::SetRadial(rays.Cr(), c, c, c, kWhite.WithAlpha(0.85), kWhite.WithAlpha(0.0));
            cairo_fill(rays.Cr());
        }
        atlas.Add("light_rays", std::move(rays));
        AddLogo(atlas);
    }
    return atlas;
}

// A small atlas with just the logo and the two loading bars, under the same sprite names they have
// in "ui". Changes to either belong in the shared helpers, so that the two atlases stay alike.
Atlas BuildLoading()
{
    Atlas atlas("loading");
    AddLogo(atlas);
    AddLoadingBars(atlas);
    return atlas;
}

} // namespace ArtGen
