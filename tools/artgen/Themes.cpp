/*
 * Paints the artwork of four visual themes: wall pieces, corner posts, floor tiles, full
 * backgrounds and preview cards. A theme's style selects the drawing routine and its colours feed
 * that routine, so the painters hold shapes and the table in Themes holds the palette.
 * BuildTilemap gathers one theme's sprites into an atlas, and BuildThemeUi gathers a small preview
 * of each theme. The previews call the same floor, wall and background painters under a smaller
 * scale, so a change to those shows up there too. Scattered details come from generators with
 * fixed seeds; adding, removing or reordering a draw moves whatever is drawn after it.
 */
#include "tools/artgen/Themes.h"

#include "tools/artgen/Characters.h"
#include "tools/artgen/Elements.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Targets.h"

#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBgWidth = 1080;
constexpr int kBgHeight = 1920;

// Gradient across a bar's thickness: dark edges, light middle, so it reads the same at any of the four
// rotations the cell template gives its edges.
void SetAcross(cairo_t* cr, double y0, double y1, Color edge, Color middle)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, edge.r, edge.g, edge.b, edge.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, middle.r, middle.g, middle.b, middle.a);
    // The two equal stops form a flat light band in the middle tenth. On a bar from y 6 to 26 it
    // covers y 15 to 17, and the colours mirror each other about it.
    cairo_pattern_add_color_stop_rgba(p, 0.55, middle.r, middle.g, middle.b, middle.a);
    cairo_pattern_add_color_stop_rgba(p, 1.0, edge.r, edge.g, edge.b, edge.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern after cairo_set_source, so ours is
    // released here.
    cairo_pattern_destroy(p);
}

// Paints a round post centred on (cx, cy). It serves both the corner sprite and the two ends of a
// wall piece, with the same radius of 15, so the two line up when laid over each other.
void PaintPost(cairo_t* cr, const Theme& t, double cx, double cy, double r)
{
    const Color ink = t.post.Darker(0.55);
    switch (t.style) {
    case WallStyle::Hedge: {
        // A cut log seen from above: bark ring and year rings.
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r);
        Paint::SetColor(cr, t.post.Darker(0.35));
        // Preserving the path lets the outline below reuse the same circle.
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, ink, 2.5);
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r - 3.5);
        Paint::SetRadial(cr, cx, cy, r, t.post.Lighter(0.35), t.post);
        cairo_fill(cr);
        // With the usual radius of 15 this draws rings at 8 and 4.5; the next value, 1.0, falls
        // below the limit. A smaller post gets fewer rings, or none.
        for (double rr = r - 7.0; rr > 2.0; rr -= 3.5) {
            cairo_new_path(cr);
            Paint::Circle(cr, cx, cy, rr);
            Paint::Stroke(cr, t.post.Darker(0.25).WithAlpha(0.6), 1.1);
        }
        break;
    }
    case WallStyle::Sandstone: {
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r);
        Paint::SetColor(cr, t.post.Darker(0.2));
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, ink, 2.5);
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r - 4.0);
        Paint::SetRadial(cr, cx, cy, r, t.post.Lighter(0.35), t.post.Lighter(0.05));
        cairo_fill(cr);
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r * 0.35);
        Paint::SetColor(cr, t.post.Darker(0.08).WithAlpha(0.5));
        cairo_fill(cr);
        break;
    }
    case WallStyle::Ice: {
        // A snowball.
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r);
        Paint::SetRadial(cr, cx, cy, r, kWhite, t.post);
        cairo_fill_preserve(cr);
        // The outline is mixed from the wall colour, not from the post colour as in ink.
        Paint::Stroke(cr, t.wall.Darker(0.45), 2.5);
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r * 0.3);
        Paint::SetColor(cr, kWhite.WithAlpha(0.9));
        cairo_fill(cr);
        break;
    }
    case WallStyle::Candy: {
        // A peppermint: white disc with curved red wedges.
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        for (int i = 0; i < 6; ++i) {
            // Six wedges start 60 degrees apart and cover 30 degrees of the rim, so red and white
            // alternate evenly. Their sides bend through points turned a further 0.5 radians at
            // half the radius, which gives the swirl.
            const double a0 = 2.0 * kPi * i / 6.0;
            const double a1 = a0 + kPi / 6.0;
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + std::cos(a0 + 0.5) * r * 0.5, cy + std::sin(a0 + 0.5) * r * 0.5,
                           cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a0) * r, cy + std::sin(a0) * r);
            cairo_arc(cr, cx, cy, r, a0, a1);
            cairo_curve_to(cr, cx + std::cos(a1) * r, cy + std::sin(a1) * r, cx + std::cos(a1 + 0.5) * r * 0.5,
                           cy + std::sin(a1 + 0.5) * r * 0.5, cx, cy);
            cairo_close_path(cr);
            Paint::SetColor(cr, t.post);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        Paint::Circle(cr, cx, cy, r);
        // A wash that is clear at the centre and dark towards the rim makes the flat disc look
        // domed. It has to follow the wedges to shade them as well.
        Paint::SetRadial(cr, cx, cy, r, kWhite.WithAlpha(0.0), t.post.Darker(0.4).WithAlpha(0.25));
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, t.post.Darker(0.45), 2.5);
        cairo_new_path(cr);
        // Covers the point where the wedge tips meet.
        Paint::Circle(cr, cx, cy, r * 0.25);
        Paint::SetColor(cr, kWhite.WithAlpha(0.95));
        cairo_fill(cr);
        break;
    }
    }
}

void PaintFloor(cairo_t* cr, const Theme& t)
{
    // The tile keeps 3 units free on each side of its 128 box, so neighbouring cells show a gap of
    // 6 between them.
    const auto tile = [](cairo_t* c) { Paint::RoundedRect(c, 3.0, 3.0, 122.0, 122.0, 16.0); };
    cairo_new_path(cr);
    tile(cr);
    Paint::SetVertical(cr, 3.0, 125.0, t.floor.Lighter(0.25), t.floor);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // Clips to the tile and keeps the path for the stroke. The clip cuts off the outer half, so a
    // stroke of width 5 darkens just the inner 2.5.
    cairo_clip_preserve(cr);
    // Soft inner bevel: light along the top, shade along the bottom.
    Paint::Stroke(cr, t.floor.Darker(0.18).WithAlpha(0.55), 5.0);
    cairo_new_path(cr);
    Paint::RoundedRect(cr, 9.0, 7.0, 110.0, 20.0, 10.0);
    Paint::SetColor(cr, kWhite.WithAlpha(0.18));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Calls draw at count random positions, with the drawing state saved around each call. The same
// generator is passed on for sizes and colours, so the number of values a callback takes also
// affects where later items land. Positions reach right to the edges, and items there may be cut
// off.
void Scatter(cairo_t* cr, Rng& rng, double w, double h, int count,
             const std::function<void(double, double, Rng&)>& draw)
{
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0.0, w);
        const double y = rng.Range(0.0, h);
        cairo_save(cr);
        draw(x, y, rng);
        cairo_restore(cr);
    }
}

void Vignette(cairo_t* cr, double w, double h, double strength)
{
    // For 1080 x 1920 the circles are centred on (540, 864) with radii 216 and 1440. The light
    // fades out at radius 950, where the darkening begins. The farthest corner is about 1186 away,
    // so the full strength is not reached inside the picture.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2.0, h * 0.45, std::min(w, h) * 0.2, w / 2.0, h * 0.45, std::max(w, h) * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0.10);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0, 0, 0, strength);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintMeadow(cairo_t* cr, const Theme& t, double w, double h, double s, Rng& rng)
{
    // Mowed stripes.
    const double stripe = w / 8.0;
    // Tints stripes 0, 2, 4 and 6 and leaves the others as they are.
    for (int i = 0; i < 8; i += 2) {
        cairo_new_path(cr);
        cairo_rectangle(cr, stripe * i, 0.0, stripe, h);
        Paint::SetColor(cr, kWhite.WithAlpha(0.05));
        cairo_fill(cr);
    }
    // The number of tufts follows the area while their size follows s. The full background gets
    // 2073600 / 5200 = 398, and a 400 pixel preview, whose card is 368 wide, gets 26.
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 5200.0), [&](double x, double y, Rng& r) {
        const double size = r.Range(8.0, 16.0) * s;
        const Color c = (r.Unit() < 0.5 ? t.detail : t.detail.Lighter(0.25)).WithAlpha(0.55);
        // Three blades fan out from one base, and the middle one is the tallest at 1.1 times the
        // size.
        for (int b = -1; b <= 1; ++b) {
            cairo_new_path(cr);
            cairo_move_to(cr, x + b * size * 0.35 - size * 0.12, y);
            cairo_curve_to(cr, x + b * size * 0.3, y - size * 0.5, x + b * size * 0.55, y - size * 0.8,
                           x + b * size * 0.6, y - size * (b == 0 ? 1.1 : 0.85));
            cairo_curve_to(cr, x + b * size * 0.4, y - size * 0.5, x + b * size * 0.35 + size * 0.1, y - size * 0.2,
                           x + b * size * 0.35 + size * 0.12, y);
            cairo_close_path(cr);
            Paint::SetColor(cr, c);
            cairo_fill(cr);
        }
    });
    const Color petals[3] = {kWhite, Color::Hex("#FFE66B"), Color::Hex("#FFB3D1")};
    // Truncation matters for small pictures: the card of a 220 pixel preview has an area of about
    // 40966, which gives 0 flowers.
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 42000.0), [&](double x, double y, Rng& r) {
        const double size = r.Range(5.0, 8.0) * s;
        // The index has to stay below 3, so this relies on Int leaving out its upper bound; keep
        // the bound equal to the array's length.
        const Color petal = petals[r.Int(0, 3)];
        for (int p = 0; p < 5; ++p) {
            const double a = 2.0 * kPi * p / 5.0;
            cairo_new_path(cr);
            Paint::Circle(cr, x + std::cos(a) * size, y + std::sin(a) * size, size * 0.75);
            Paint::SetColor(cr, petal.WithAlpha(0.9));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        Paint::Circle(cr, x, y, size * 0.55);
        Paint::SetColor(cr, Color::Hex("#FFB23F"));
        cairo_fill(cr);
    });
}

void PaintDesert(cairo_t* cr, const Theme& t, double w, double h, double s, Rng& rng)
{
    const int dunes = 7;
    for (int d = 0; d < dunes; ++d) {
        // Spreads the crests evenly from top to bottom. At a height of 1920 they lie about 274
        // apart, the first near y 165.
        const double base = h * (d + 0.6) / dunes;
        const double amp = rng.Range(18.0, 40.0) * s;
        const double freq = rng.Range(1.2, 2.4) * 2.0 * kPi / w;
        const double phase = rng.Range(0.0, 2.0 * kPi);
        cairo_new_path(cr);
        cairo_move_to(cr, 0.0, base + amp * std::sin(phase));
        // Samples the sine every 8 units and goes one step past the right edge, so the crest line
        // has no visible end there.
        for (double x = 0.0; x <= w + 8.0; x += 8.0) {
            cairo_line_to(cr, x, base + amp * std::sin(x * freq + phase));
        }
        // Saved before the band is closed, so that the light stroke below follows the crest alone
        // and not the sides and bottom of the band.
        cairo_path_t* ridge = cairo_copy_path(cr);
        cairo_line_to(cr, w + 8.0, base + h / dunes * 0.7);
        cairo_line_to(cr, 0.0, base + h / dunes * 0.7);
        cairo_close_path(cr);
        // The band fades to nothing at 0.7 of the spacing, so its straight lower edge does not
        // show.
        Paint::SetVertical(cr, base - amp, base + h / dunes * 0.7, t.detail.WithAlpha(0.16), t.detail.WithAlpha(0.0));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, ridge);
        Paint::Stroke(cr, kWhite.WithAlpha(0.28), 3.0 * s);
        cairo_path_destroy(ridge);
    }
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 26000.0), [&](double x, double y, Rng& r) {
        const double rx = r.Range(4.0, 10.0) * s;
        const double ry = rx * r.Range(0.6, 0.85);
        const Color stone = t.detail2.Mix(t.detail, r.Unit());
        Paint::Shape(
            cr, [&](cairo_t* c) { Paint::Ellipse(c, x, y, rx, ry); }, y - ry, y + ry,
            Paint::Fill{stone.Lighter(0.25), stone.Darker(0.1), stone.Darker(0.4).WithAlpha(0.7), 1.2 * s, 0.3});
    });
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 60000.0), [&](double x, double y, Rng& r) {
        const double size = r.Range(8.0, 13.0) * s;
        for (int b = -2; b <= 2; ++b) {
            // Five stalks share one root. The outer ones lean by 0.7 of the size and rise to 0.7
            // of it, while the middle one stands upright at full height.
            Paint::Line(cr, x, y, x + b * size * 0.35, y - size * (1.0 - std::abs(b) * 0.15),
                        Color::Hex("#B58A4A").WithAlpha(0.55), 1.8 * s);
        }
    });
}

void Snowflake(cairo_t* cr, double x, double y, double size, Color c, double width)
{
    for (int arm = 0; arm < 6; ++arm) {
        const double a = kPi * arm / 3.0;
        const double ex = x + std::cos(a) * size;
        const double ey = y + std::sin(a) * size;
        Paint::Line(cr, x, y, ex, ey, c, width);
        // Twigs leave the arm at 0.6 of its length, about 40 degrees to either side. They reach
        // roughly 0.85 of the way out, so the arm's tip stays free.
        const double mx = x + std::cos(a) * size * 0.6;
        const double my = y + std::sin(a) * size * 0.6;
        for (double side : {-1.0, 1.0}) {
            const double b = a + side * 0.7;
            Paint::Line(cr, mx, my, mx + std::cos(b) * size * 0.32, my + std::sin(b) * size * 0.32, c, width * 0.8);
        }
    }
}

void PaintSnow(cairo_t* cr, const Theme& t, double w, double h, double s, Rng& rng)
{
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 90000.0), [&](double x, double y, Rng& r) {
        const double rx = r.Range(120.0, 260.0) * s;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Squashes circle and gradient together into a flat drift, so the colour has to be set and
        // filled before the restore. The drifts come first because the flakes lie on top of them.
        cairo_scale(cr, 1.0, 0.45);
        cairo_new_path(cr);
        Paint::Circle(cr, 0.0, 0.0, rx);
        Paint::SetRadial(cr, 0.0, 0.0, rx, kWhite.WithAlpha(0.45), kWhite.WithAlpha(0.0));
        cairo_fill(cr);
        cairo_restore(cr);
    });
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 14000.0), [&](double x, double y, Rng& r) {
        const double size = r.Range(5.0, 13.0) * s;
        // The line width does not go below one unit: at the 220 pixel preview's scale of about
        // 0.42, 1.8 * s would be 0.76.
        Snowflake(cr, x, y, size, (r.Unit() < 0.7 ? kWhite : t.detail).WithAlpha(0.75), std::max(1.0, 1.8 * s));
    });
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 30000.0), [&](double x, double y, Rng& r) {
        cairo_new_path(cr);
        Paint::Star(cr, x, y, r.Range(4.0, 8.0) * s, 1.2 * s, 4);
        Paint::SetColor(cr, kWhite.WithAlpha(0.9));
        cairo_fill(cr);
    });
}

void PaintCandy(cairo_t* cr, const Theme& t, double w, double h, double s, Rng& rng)
{
    const double step = 96.0 * s;
    int row = 0;
    // Odd rows are shifted by half a step and rows are 0.87 of a step apart, close to the height
    // of an equilateral triangle, so a dot is about equally far from its neighbours. Both loops
    // run past the edges to leave no bare margin.
    for (double y = step / 2.0; y < h + step; y += step * 0.87, ++row) {
        for (double x = (row % 2 ? step / 2.0 : 0.0); x < w + step; x += step) {
            cairo_new_path(cr);
            Paint::Circle(cr, x, y, 17.0 * s);
            Paint::SetColor(cr, t.detail2.WithAlpha(0.2));
            cairo_fill(cr);
        }
    }
    const Color sprinkles[6] = {kWhite,
                                Color::Hex("#FFE45E"),
                                Color::Hex("#6FD6FF"),
                                Color::Hex("#A77BFF"),
                                Color::Hex("#FF5C9A"),
                                Color::Hex("#7BE495")};
    Scatter(cr, rng, w, h, static_cast<int>(w * h / 7000.0), [&](double x, double y, Rng& r) {
        const double len = r.Range(6.0, 9.0) * s;
        // Half a turn is enough, since a sprinkle looks the same when turned by 180 degrees.
        const double a = r.Range(0.0, kPi);
        const Color c = sprinkles[r.Int(0, 6)];
        // The wider, darker line goes under the coloured one: 6.5 against 4.5 leaves a border of
        // 1, scaled by s.
        Paint::Line(cr, x - std::cos(a) * len, y - std::sin(a) * len, x + std::cos(a) * len, y + std::sin(a) * len,
                    c.Darker(0.25).WithAlpha(0.5), 6.5 * s);
        Paint::Line(cr, x - std::cos(a) * len, y - std::sin(a) * len, x + std::cos(a) * len, y + std::sin(a) * len, c,
                    4.5 * s);
    });
}

// The board layout of a theme preview: 3 x 3 cells and the walls on their edges.
struct PreviewWall {
    // Grid coordinates of the wall, from 0 to 3 because three cells have four edges. A horizontal
    // wall lies on the top edge of cell (x, y) and a vertical one on its left edge; a 3 stands for
    // the far side of the last cell.
    int x;
    int y;
    bool vertical;
};

// Draws floors, walls, path, target and character in that order, using the sprite painters scaled
// from 128 units to one cell. With size 400 a cell is 100, k is 0.78125 and the board starts at
// (50, 58). The line cap set here stays in force until the caller's restore.
void PaintPreviewBoard(cairo_t* cr, const Theme& t, double size)
{
    const double cell = size * 0.25;
    const double ox = (size - cell * 3.0) / 2.0;
    const double oy = (size - cell * 3.0) / 2.0 + size * 0.02;
    const double k = cell / 128.0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            cairo_save(cr);
            cairo_translate(cr, ox + x * cell, oy + y * cell);
            cairo_scale(cr, k, k);
            PaintFloor(cr, t);
            cairo_restore(cr);
        }
    }
    std::vector<PreviewWall> walls;
    // Adds the twelve border walls, three to a side.
    for (int i = 0; i < 3; ++i) {
        walls.push_back({i, 0, false});
        walls.push_back({i, 3, false});
        walls.push_back({0, i, true});
        walls.push_back({3, i, true});
    }
    // Three inner walls: left of the centre cell, above the middle cell of the bottom row, and
    // above the last cell of the middle row. None of them crosses the bottom row, where the path
    // runs.
    walls.push_back({1, 1, true});
    walls.push_back({1, 2, false});
    walls.push_back({2, 1, false});
    for (const PreviewWall& wall : walls) {
        cairo_save(cr);
        if (wall.vertical) {
            cairo_translate(cr, ox + wall.x * cell, oy + (wall.y + 0.5) * cell);
            cairo_rotate(cr, kPi / 2.0);
        } else {
            cairo_translate(cr, ox + (wall.x + 0.5) * cell, oy + wall.y * cell);
        }
        cairo_scale(cr, k, k);
        // The last translate is applied to the piece first: it brings the centre of the 160 x 32
        // drawing to the origin, which is then scaled, turned if vertical, and moved to the middle
        // of the cell edge. The posts, 128 apart, thus land on the cell's corners.
        cairo_translate(cr, -80.0, -16.0);
        PaintWallPiece(cr, t);
        cairo_restore(cr);
    }
    // The drawn path from the boy to the target.
    cairo_new_path(cr);
    cairo_move_to(cr, ox + cell * 0.5, oy + cell * 2.55);
    cairo_curve_to(cr, ox + cell * 1.1, oy + cell * 2.8, ox + cell * 1.6, oy + cell * 2.3, ox + cell * 2.4,
                   oy + cell * 2.55);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Paint::Stroke(cr, t.accent.WithAlpha(0.9), cell * 0.09);
    static const char* targets[4] = {"House", "cactus", "Door", "watermelon"};
    cairo_save(cr);
    cairo_translate(cr, ox + 2.0 * cell, oy + 2.0 * cell);
    cairo_scale(cr, k, k);
    // Theme ids start at 1, so id 1 shows the house and id 4 the watermelon. The strings must be
    // names PaintTarget knows, or the cell stays empty.
    PaintTarget(cr, targets[(t.id - 1) % 4]);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, ox, oy + 2.0 * cell);
    cairo_scale(cr, k, k);
    Pose pose;
    pose.eyes = Eyes::Happy;
    // Picks a skin by theme id and wraps round when there are fewer skins than themes; the list
    // must not be empty. The character is drawn over the start of the path.
    DrawCharacter(cr, Skins()[(t.id - 1) % Skins().size()], pose);
    cairo_restore(cr);
}

} // namespace

const std::vector<Theme>& Themes()
{
    // The initialisers are positional and have to follow the field order of Theme. The ids also
    // end up in atlas and sprite names, in the background seed and in the choice of preview
    // target, so renumbering a theme changes all of these.
    static const std::vector<Theme> themes = {
        Theme{1, "Meadow", WallStyle::Hedge, Color::Hex("#9AD96F"), Color::Hex("#6CBF57"), Color::Hex("#3F9440"),
              Color::Hex("#2F7A35"), Color::Hex("#C4EC9A"), Color::Hex("#3E9B45"), Color::Hex("#C8894E"),
              Color::Hex("#FF8B3D")},
        Theme{2, "Desert", WallStyle::Sandstone, Color::Hex("#FBE0A2"), Color::Hex("#EDBE73"), Color::Hex("#C98E4E"),
              Color::Hex("#A88C73"), Color::Hex("#FFEFC8"), Color::Hex("#E3A664"), Color::Hex("#EDBB7E"),
              Color::Hex("#2E9BD6")},
        Theme{3, "Snow", WallStyle::Ice, Color::Hex("#EEF7FF"), Color::Hex("#C9E3F7"), Color::Hex("#9CCBEE"),
              Color::Hex("#B8DAF2"), Color::Hex("#FFFFFF"), Color::Hex("#5DAFE6"), Color::Hex("#E4F3FD"),
              Color::Hex("#3C6FD8")},
        Theme{4, "Candy", WallStyle::Candy, Color::Hex("#FFD6EA"), Color::Hex("#F8AFD2"), Color::Hex("#FF86B8"),
              Color::Hex("#FFFFFF"), Color::Hex("#FFF2F8"), Color::Hex("#FF5C9A"), Color::Hex("#E8345F"),
              Color::Hex("#8E5BE0")},
    };
    return themes;
}

void PaintLevelBackground(cairo_t* cr, const Theme& t, double w, double h, double detailScale)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0.0, 0.0, w, h);
    Paint::SetVertical(cr, 0.0, h, t.bgTop, t.bgBottom);
    cairo_fill(cr);
    // The seed depends on the theme id alone, so repeated calls with the same size give the same
    // picture. A preview is still no exact miniature: item counts depend on the area, so later
    // groups start at another point of the sequence.
    Rng rng(0x5EED0000ULL + static_cast<std::uint64_t>(t.id));
    switch (t.style) {
    case WallStyle::Hedge:
        PaintMeadow(cr, t, w, h, detailScale, rng);
        break;
    case WallStyle::Sandstone:
        PaintDesert(cr, t, w, h, detailScale, rng);
        break;
    case WallStyle::Ice:
        PaintSnow(cr, t, w, h, detailScale, rng);
        break;
    case WallStyle::Candy:
        PaintCandy(cr, t, w, h, detailScale, rng);
        break;
    }
    // Comes last so that it tones the scattered details along with the ground.
    Vignette(cr, w, h, 0.16);
    cairo_restore(cr);
}

// Draws one wall segment in a 160 x 32 box. The bar is one cell long, x 16 to 144, and 20 thick
// about y 16, and the extra 16 at either end makes room for the posts. The style block paints the
// bar, and the posts follow in the same way for all styles.
void PaintWallPiece(cairo_t* cr, const Theme& t)
{
    const double x0 = 16.0;
    const double x1 = 144.0;
    const double y0 = 6.0;
    const double y1 = 26.0;
    const Color ink = t.wall.Darker(0.55);
    cairo_save(cr);
    switch (t.style) {
    case WallStyle::Hedge: {
        // Bushy hedge: bumps along both sides, outlined as one silhouette.
        auto silhouette = [&](cairo_t* c) {
            Paint::RoundedRect(c, x0, y0 + 1.0, x1 - x0, y1 - y0 - 2.0, 6.0);
            // Places 14 bumps on each side, from x 22 to exactly 139. They stick out to y 4.5 and
            // 27.5, which is why the gradient below is widened by 2 at both ends.
            for (double x = x0 + 6.0; x <= x1 - 5.0; x += 9.0) {
                Paint::Circle(c, x, y0 + 3.5, 5.0);
                Paint::Circle(c, x + 4.5, y1 - 3.5, 5.0);
            }
        };
        cairo_new_path(cr);
        silhouette(cr);
        // Stroked before the fill, which then covers the lines where bumps and bar overlap and
        // leaves the outer 2.5 as a common outline.
        Paint::Stroke(cr, ink, 5.0);
        cairo_new_path(cr);
        silhouette(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        SetAcross(cr, y0 - 2.0, y1 + 2.0, t.wall.Darker(0.2), t.wall.Lighter(0.25));
        cairo_fill(cr);
        // A fixed seed local to the call gives each hedge piece the same leaves, so the walls in a
        // preview match the sprite.
        Rng rng(77);
        for (int i = 0; i < 14; ++i) {
            cairo_new_path(cr);
            // The two draws are separate statements so that x is taken from the generator before
            // y.
            const double lx = rng.Range(x0 + 6.0, x1 - 6.0);
            const double ly = rng.Range(y0 + 4.0, y1 - 4.0);
            Paint::Ellipse(cr, lx, ly, 3.2, 1.8);
            Paint::SetColor(cr, t.wall.Lighter(0.45).WithAlpha(0.7));
            cairo_fill(cr);
        }
        break;
    }
    case WallStyle::Sandstone: {
        auto bar = [&](cairo_t* c) { Paint::RoundedRect(c, x0, y0, x1 - x0, y1 - y0, 5.0); };
        cairo_new_path(cr);
        bar(cr);
        SetAcross(cr, y0, y1, t.wall.Darker(0.12), t.wall.Lighter(0.25));
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, ink, 2.5);
        // Block joints and speckles.
        for (double x = x0 + 32.0; x < x1 - 8.0; x += 32.0) {
            Paint::Line(cr, x, y0 + 2.5, x, y1 - 2.5, t.wall.Darker(0.3).WithAlpha(0.7), 1.6);
        }
        Rng rng(99);
        for (int i = 0; i < 22; ++i) {
            cairo_new_path(cr);
            Paint::Circle(cr, rng.Range(x0 + 4.0, x1 - 4.0), rng.Range(y0 + 4.0, y1 - 4.0), rng.Range(0.6, 1.4));
            Paint::SetColor(cr, t.wall.Darker(0.3).WithAlpha(0.5));
            cairo_fill(cr);
        }
        break;
    }
    case WallStyle::Ice: {
        auto bar = [&](cairo_t* c) { Paint::RoundedRect(c, x0, y0, x1 - x0, y1 - y0, 7.0); };
        cairo_new_path(cr);
        bar(cr);
        SetAcross(cr, y0, y1, t.wall.Darker(0.05), t.wall.Lighter(0.55));
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, ink, 2.5);
        cairo_save(cr);
        cairo_new_path(cr);
        bar(cr);
        cairo_clip(cr);
        // Slanted glints lean 10 to the right. The last one starts at x 136 and would end at 146,
        // past the bar, so the clip trims it.
        for (double x = x0 + 10.0; x < x1; x += 22.0) {
            Paint::Line(cr, x, y1, x + 10.0, y0, kWhite.WithAlpha(0.45), 2.0);
        }
        cairo_restore(cr);
        Paint::Line(cr, x0 + 10.0, (y0 + y1) / 2.0, x1 - 10.0, (y0 + y1) / 2.0, kWhite.WithAlpha(0.8), 2.0);
        break;
    }
    case WallStyle::Candy: {
        auto bar = [&](cairo_t* c) { Paint::RoundedRect(c, x0, y0, x1 - x0, y1 - y0, 10.0); };
        cairo_new_path(cr);
        bar(cr);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_new_path(cr);
        bar(cr);
        cairo_clip(cr);
        // Slanted stripes 8 wide repeat every 16, so colour and white are equal. Starting 20
        // before the bar makes up for the lean of 12 and leaves no gap at the left end; the clip
        // removes the surplus.
        for (double x = x0 - 20.0; x < x1 + 20.0; x += 16.0) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y1);
            cairo_line_to(cr, x + 8.0, y1);
            cairo_line_to(cr, x + 20.0, y0);
            cairo_line_to(cr, x + 12.0, y0);
            cairo_close_path(cr);
            Paint::SetColor(cr, t.wall);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        bar(cr);
        // A translucent shade over stripes and white alike, dark at the edges and light in the
        // middle, makes the flat bar look round.
        SetAcross(cr, y0, y1, t.wall.Darker(0.4).WithAlpha(0.35), kWhite.WithAlpha(0.25));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        bar(cr);
        // Stroked after the restore, since the clip would cut away the outer half of the outline.
        Paint::Stroke(cr, t.wall.Darker(0.45), 2.5);
        break;
    }
    }
    // The posts go on last to hide the ends of the bar, whatever its corner radius.
    PaintPost(cr, t, x0, 16.0, 15.0);
    PaintPost(cr, t, x1, 16.0, 15.0);
    cairo_restore(cr);
}

// Paints a square card: background and board inside a rounded clip, then the frame on top.
// Measures are fractions of size, so 400 gives a margin of 16 and a corner radius of 48.
void PaintThemePreview(cairo_t* cr, const Theme& t, double size)
{
    const double m = size * 0.04;
    const double r = size * 0.12;
    const auto card = [&](cairo_t* c) { Paint::RoundedRect(c, m, m, size - 2.0 * m, size - 2.0 * m, r); };
    cairo_save(cr);
    cairo_new_path(cr);
    card(cr);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_translate(cr, m, m);
    // The background is moved and sized to the card, while the board below uses the full square,
    // so the extra save undoes just this shift.
    PaintLevelBackground(cr, t, size - 2.0 * m, size - 2.0 * m, size / 520.0);
    cairo_restore(cr);
    PaintPreviewBoard(cr, t, size);
    cairo_restore(cr);
    cairo_new_path(cr);
    card(cr);
    Paint::Stroke(cr, kWhite, size * 0.025);
    cairo_new_path(cr);
    // The outer line runs 0.012 of size outside the card, and the corner radius grows by the same
    // amount to stay parallel. At 400 that is 4.8, so it overlaps the outer part of the white
    // frame, which is 10 wide.
    Paint::RoundedRect(cr, m - size * 0.012, m - size * 0.012, size - 2.0 * m + size * 0.024,
                       size - 2.0 * m + size * 0.024, r + size * 0.012);
    Paint::Stroke(cr, t.wall.Darker(0.5), size * 0.012);
}

Atlas BuildTilemap(const Theme& t)
{
    Atlas atlas("tilemap_" + std::to_string(t.id));
    {
        Canvas c(160, 32);
        PaintWallPiece(c.Cr(), t);
        atlas.Add("cell", std::move(c));
    }
    {
        Canvas c(32, 32);
        // Same centre height and radius as the posts in PaintWallPiece, so a corner sprite covers
        // a wall's end exactly.
        PaintPost(c.Cr(), t, 16.0, 16.0, 15.0);
        atlas.Add("corner", std::move(c));
    }
    {
        Canvas c(128, 128);
        PaintFloor(c.Cr(), t);
        atlas.Add("floor", std::move(c));
    }
    {
        Canvas c(kBgWidth, kBgHeight);
        PaintLevelBackground(c.Cr(), t, kBgWidth, kBgHeight, 1.0);
        atlas.Add("BG", std::move(c));
    }
    // The elements a theme dresses, named by their element ids: a crate of the theme's wood and a hole rimmed
    // with its ground.
    {
        Canvas box(128, 128);
        PaintBox(box.Cr(), t.post);
        atlas.Add("box", std::move(box));
        Canvas hole(128, 128);
        PaintHole(hole.Cr(), t.detail);
        atlas.Add("hole", std::move(hole));
    }
    {
        Canvas c(400, 400);
        PaintThemePreview(c.Cr(), t, 400.0);
        // Applied once the card is finished, because the shadow is meant for the whole of it.
        c.DropShadow(0.0, 8.0, 10.0, kBlack.WithAlpha(0.3));
        atlas.Add("theme_UI_" + std::to_string(t.id), std::move(c));
    }
    return atlas;
}

Atlas BuildThemeUi()
{
    Atlas atlas("themeUI");
    for (const Theme& t : Themes()) {
        Canvas c(220, 220);
        PaintThemePreview(c.Cr(), t, 220.0);
        c.DropShadow(0.0, 5.0, 6.0, kBlack.WithAlpha(0.3));
        // Sprites are named by the bare theme id, such as "1", unlike the "theme_UI_1" used for
        // the larger preview in the tilemap atlas.
        atlas.Add(std::to_string(t.id), std::move(c));
    }
    return atlas;
}

} // namespace ArtGen
