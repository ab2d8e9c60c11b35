/*
 * Composes full-screen mock-ups and checkered copies of the atlas sheets as PNG files, for judging
 * the drawn sprites by eye. WritePreviews makes one Composer over the art set and hands it, with a
 * fresh canvas per picture, to the scene functions, which place sprites at mostly hard-coded pixel
 * positions. Scenes paint back to front, so the order of calls is the stacking order. The mock-ups
 * take sprites from memory, while the sheets at the end are read back from disk and must have been
 * written before.
 */
#include "tools/artgen/Preview.h"

#include "tools/artgen/Decor.h"
#include "tools/artgen/Paint.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
// Positions in the scenes are pixels on a canvas of this size, with y growing downwards. Many are
// plain numbers, so changing these constants would not rescale the scenes.
constexpr int kW = 1080;
constexpr int kH = 1920;

// Looks sprites up by atlas and name and paints them with cairo. Methods that change the transform
// or clip wrap the change in save and restore, so the caller's coordinates survive each call. Put
// and Label take a centre point but Sliced takes a top left corner, which matters when aligning
// them.
class Composer {
public:
    explicit Composer(const ArtSet& art) : art(art) {}

    const Canvas& Sprite(const std::string& atlas, const std::string& name) const
    {
        const auto it = art.atlases.find(atlas);
        // A missing atlas and a missing sprite both become null here and share one exception.
        // Nothing in the scenes catches it, so it leaves WritePreviews with the sprite's full name
        // in the message.
        const Canvas* c = it == art.atlases.end() ? nullptr : it->second.Find(name);
        if (c == nullptr) {
            throw std::runtime_error("preview: no sprite " + atlas + "/" + name);
        }
        return *c;
    }

    // Draws a sprite centred on (cx, cy).
    void Put(cairo_t* cr, const std::string& atlas, const std::string& name, double cx, double cy, double scale = 1.0,
             double degrees = 0.0, double alpha = 1.0) const
    {
        const Canvas& c = Sprite(atlas, name);
        cairo_save(cr);
        // Cairo applies the last transform to the drawing first: the sprite is scaled, then
        // turned, then moved. The source offset of minus half its size puts its middle on the
        // origin, so scale and rotation leave the centre at (cx, cy). Positive degrees turn
        // clockwise, as y points down.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, degrees * kPi / 180.0);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, c.Surface(), -c.Width() / 2.0, -c.Height() / 2.0);
        // The filter belongs to the pattern that cairo_set_source_surface has just created, so it
        // has to be set again after each such call.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // Draws a 9-slice sprite stretched over the rectangle; borders are [left, bottom, right, top].
    void Sliced(cairo_t* cr, const std::string& atlas, const std::string& name, const std::array<int, 4>& b, double x,
                double y, double w, double h) const
    {
        const Canvas& c = Sprite(atlas, name);
        const double sw = c.Width();
        const double sh = c.Height();
        // Cut positions in the sprite (xs, ys) and on the canvas (dx, dy). Borders keep their
        // pixel size and only the middle stretches. The top border b[3] comes first in ys and dy
        // because y grows downwards.
        const double xs[4] = {0, static_cast<double>(b[0]), sw - b[2], sw};
        const double ys[4] = {0, static_cast<double>(b[3]), sh - b[1], sh};
        const double dx[4] = {x, x + b[0], x + w - b[2], x + w};
        const double dy[4] = {y, y + b[3], y + h - b[1], y + h};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const double srcW = xs[i + 1] - xs[i];
                const double srcH = ys[j + 1] - ys[j];
                const double dstW = dx[i + 1] - dx[i];
                const double dstH = dy[j + 1] - dy[j];
                // A middle band can vanish, and dividing by its source size or scaling by zero
                // would break the drawing. The 84 high counter pill with borders of 42 has a
                // middle row of 84 - 42 - 42 = 0, so just its top and bottom rows are painted.
                if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) {
                    continue;
                }
                cairo_save(cr);
                // The clip is set in canvas coordinates before the transform changes. Without it
                // the paint below would spread the whole sprite, scaled for this slice, over its
                // neighbours.
                cairo_rectangle(cr, dx[i], dy[j], dstW, dstH);
                cairo_clip(cr);
                cairo_translate(cr, dx[i], dy[j]);
                cairo_scale(cr, dstW / srcW, dstH / srcH);
                // After the scale one unit is one sprite pixel, so this offset brings the slice's
                // own top left corner to the origin.
                cairo_set_source_surface(cr, c.Surface(), -xs[i], -ys[j]);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                // Repeats the edge pixels outside the sprite, so that smoothing at its outer
                // border does not blend with transparency.
                cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        }
    }

    void Image(cairo_t* cr, const std::string& name) const
    {
        // An unknown image name throws std::out_of_range from at(), not the runtime_error that
        // Sprite gives.
        const Canvas& c = art.images.at(name);
        cairo_save(cr);
        // Width and height are scaled separately, so a picture with other proportions is distorted
        // to fill the canvas rather than cropped.
        cairo_scale(cr, static_cast<double>(kW) / c.Width(), static_cast<double>(kH) / c.Height());
        cairo_set_source_surface(cr, c.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    // The engine draws labels with DejaVu Sans at run time; the mock-ups imitate that.
    static void Label(cairo_t* cr, const std::string& text, double size, double cx, double cy, Color fill = kWhite,
                      Color outline = Color::Hex("#3B2A28"))
    {
        cairo_new_path(cr);
        Paint::TextPath(cr, text, size, cx, cy);
        // Keeps a copy of the glyph outlines so the same shape can be stroked first and filled
        // afterwards. The fill lies on top and hides the inner half of the outline, leaving the
        // letters at full weight. The copy is owned here and freed at the end.
        cairo_path_t* path = cairo_copy_path(cr);
        Paint::Stroke(cr, outline, size * 0.16);
        cairo_append_path(cr, path);
        Paint::SetColor(cr, fill);
        cairo_fill(cr);
        cairo_path_destroy(path);
    }

private:
    // Held by reference, not copied: the art set must outlive the Composer and any Canvas
    // reference taken from Sprite.
    const ArtSet& art;
};

// One side of a grid cell, named by the grid corner where it starts. A vertical edge runs from (x,
// y) down to (x, y + 1), a horizontal one right to (x + 1, y).
struct Edge {
    int x;
    int y;
    bool vertical;
};

// Paints one sample level in the given theme, whose background and cell sprites come from the
// atlas "tilemap_" plus the number. The board itself is the same for each theme.
void Level(const Composer& k, cairo_t* cr, int theme)
{
    const std::string tm = "tilemap_" + std::to_string(theme);
    // The level background is stretched over the camera view.
    const Canvas& bg = k.Sprite(tm, "BG");
    cairo_save(cr);
    cairo_scale(cr, static_cast<double>(kW) / bg.Width(), static_cast<double>(kH) / bg.Height());
    cairo_set_source_surface(cr, bg.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);

    const int cols = 6;
    const int rows = 8;
    // Works out to 1080 / 7.5 = 144 pixels per cell, so sprites drawn for a 128 pixel cell are
    // scaled by 1.125.
    const double unit = kW / (cols + 1.5); // the camera fit for a 9:16 screen
    const double s = unit / 128.0;
    const double ox = (kW - cols * unit) / 2.0;
    // The board is 8 * 144 = 1152 high, so its top is at 384 + 40 = 424; its left side is at 108.
    // The lambdas below turn column and row into cell centres, so cell (0, 0) is at (180, 496).
    const double oy = (kH - rows * unit) / 2.0 + 40;
    auto cx = [&](double col) { return ox + (col + 0.5) * unit; };
    auto cy = [&](double row) { return oy + (row + 0.5) * unit; };

    std::vector<Edge> edges;
    for (int i = 0; i < cols; ++i) {
        edges.push_back({i, 0, false});
        edges.push_back({i, rows, false});
    }
    for (int j = 0; j < rows; ++j) {
        edges.push_back({0, j, true});
        edges.push_back({cols, j, true});
    }
    // Inner walls. For example {1, 1, true} stands between columns 0 and 1 in row 1, and {2, 3,
    // false} lies between rows 2 and 3 in column 2.
    const Edge inner[] = {{1, 1, true},  {1, 2, true},  {2, 3, false}, {3, 3, false}, {4, 4, true}, {4, 5, true},
                          {0, 5, false}, {1, 5, false}, {3, 6, true},  {5, 2, false}, {2, 7, true}, {5, 6, false}};
    edges.insert(edges.end(), std::begin(inner), std::end(inner));
    for (const Edge& e : edges) {
        if (e.vertical) {
            // The cell sprite is used unrotated for horizontal edges and turned a quarter for
            // vertical ones. Its centre goes on the middle of the edge: {1, 1, true} lands at x =
            // 252, y = 640.
            k.Put(cr, tm, "cell", ox + e.x * unit, oy + (e.y + 0.5) * unit, s, 90.0);
        } else {
            k.Put(cr, tm, "cell", ox + (e.x + 0.5) * unit, oy + e.y * unit, s);
        }
    }

    k.Put(cr, "gameplay", "hole", cx(2), cy(5), s);
    k.Put(cr, "gameplay", "thorn_Up_3", cx(3), cy(4), s);
    k.Put(cr, "gameplay", "thorn_Down_2", cx(2), cy(4), s);
    // The glow goes down before its portal, as the later sprite covers the earlier one. Both ends
    // of the pair use the same number.
    k.Put(cr, "gameplay", "teleport_glow_2", cx(5), cy(7), s);
    k.Put(cr, "gameplay", "teleport_2", cx(5), cy(7), s);
    k.Put(cr, "gameplay", "teleport_glow_2", cx(1), cy(0), s);
    k.Put(cr, "gameplay", "teleport_2", cx(1), cy(0), s);
    k.Put(cr, "gameplay", "button_up_1", cx(0), cy(3), s);
    k.Put(cr, "gameplay", "gate_closed_1", cx(4), cy(1), s);
    k.Put(cr, "gameplay", "box", cx(4), cy(6), s * 0.9);
    k.Put(cr, "gameplay", "gun_ice", cx(0), cy(1), s, 0.0);
    k.Put(cr, "gameplay", "projectile_ice_1", cx(1.6), cy(1), s, 90.0);
    k.Put(cr, "gameplay", "coin_0", cx(3), cy(2), s);
    k.Put(cr, "gameplay", "coin_2", cx(2), cy(2), s);

    // The drawn path from the boy, in the first decoration's colour, with the pencil at its end.
    const Color line = Color::Hex("#" + Decorations().front().lineColor);
    // Points in cell units, where whole numbers are cell centres: (0, 7) is the boy's cell and x =
    // 1.5 falls on the line between columns 1 and 2.
    const double path[][2] = {{0, 7}, {1, 7}, {1.5, 6.4}, {3, 6.5}, {3.3, 5.2}, {4.6, 5.0}};
    cairo_new_path(cr);
    for (std::size_t i = 0; i < std::size(path); ++i) {
        const double x = cx(path[i][0]);
        const double y = cy(path[i][1]);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Paint::Stroke(cr, line, unit * 0.16);
    // Shifts the sprite's centre a quarter cell, 36 pixels, right and up from the last point of
    // the line.
    k.Put(cr, "decor", "1", cx(4.6) + unit * 0.25, cy(5.0) - unit * 0.25, s * 0.5);

    k.Put(cr, "targetImg", "House", cx(5), cy(0), s);
    k.Put(cr, "gameplay", "boy_Idle_0", cx(0), cy(7), s);
    k.Put(cr, "gameplay", "girl_Move_1", cx(3), cy(0), s);
}

// Paints the in-game controls over a finished level, so it has to run after Level. Pills are given
// by their corner: 340 wide from kW / 2 - 170 keeps the first one centred.
void Hud(const Composer& k, cairo_t* cr)
{
    k.Put(cr, "ui", "btn_home", 110, 120, 0.8);
    k.Put(cr, "ui", "btn_replay", kW - 110, 120, 0.8);
    k.Sliced(cr, "ui", "counter_pill", {42, 42, 42, 42}, kW / 2.0 - 170, 82, 340, 84);
    Composer::Label(cr, "LEVEL 12", 44, kW / 2.0, 122);
    k.Sliced(cr, "ui", "counter_pill", {42, 42, 42, 42}, kW / 2.0 - 120, 180, 240, 76);
    k.Put(cr, "ui", "icon_clock", kW / 2.0 - 82, 216, 0.62);
    Composer::Label(cr, "00:45", 40, kW / 2.0 + 22, 216);
    k.Put(cr, "ui", "btn_undo", 140, kH - 150, 0.9);
    k.Put(cr, "ui", "btn_hint", kW / 2.0, kH - 150, 0.9);
    k.Put(cr, "ui", "btn_skip_ad", kW - 140, kH - 150, 0.9);
}

// Lays a dark veil over whatever is already painted, so it goes between the scene and the things
// that should stand out. An alpha of 0.55 leaves 45 percent of the picture underneath.
void Dim(cairo_t* cr, double alpha)
{
    cairo_rectangle(cr, 0, 0, kW, kH);
    Paint::SetColor(cr, Color::Hex("#140A28").WithAlpha(alpha));
    cairo_fill(cr);
}

// Paints the win popup relative to the panel's corner (x, y), apart from the rays and confetti,
// which have fixed positions. The rays come first so that the panel covers their middle.
void WinPopup(const Composer& k, cairo_t* cr)
{
    const double x = 90;
    const double y = 470;
    const double w = kW - 180;
    const double h = 1020;
    k.Put(cr, "ui", "light_rays", kW / 2.0, 640, 1.8, 0.0, 0.35);
    k.Sliced(cr, "ui", "panel", {96, 104, 96, 96}, x, y, w, h);
    // Drawn after the panel because it overlaps the panel's top edge, starting 70 above it and
    // reaching 20 past each side.
    k.Sliced(cr, "ui", "ribbon", {150, 50, 150, 40}, x - 20, y - 70, w + 40, 160);
    Composer::Label(cr, "LEVEL COMPLETE!", 56, kW / 2.0, y - 14);
    k.Put(cr, "ui", "star_big_full", kW / 2.0 - 200, y + 190, 0.9, -12);
    k.Put(cr, "ui", "star_big_full", kW / 2.0, y + 160, 1.1);
    k.Put(cr, "ui", "star_big_full", kW / 2.0 + 200, y + 190, 0.9, 12);
    k.Put(cr, "gameplay", "boy_Win_2", kW / 2.0, y + 420, 1.9);
    k.Sliced(cr, "ui", "panel_inner", {40, 40, 40, 40}, x + 140, y + 560, w - 280, 120);
    k.Put(cr, "ui", "icon_coin", kW / 2.0 - 90, y + 618, 0.8);
    Composer::Label(cr, "+25", 58, kW / 2.0 + 30, y + 618, Color::Hex("#FFD23F"));
    k.Sliced(cr, "ui", "progress_back", {24, 24, 24, 24}, x + 120, y + 720, w - 300, 48);
    // Same corner and height as the bar behind it, with 0.6 of its width: 360 of 600 pixels. The
    // gift icon's centre sits 30 past the bar's right end.
    k.Sliced(cr, "ui", "progress_fill_gift", {24, 24, 24, 24}, x + 120, y + 720, (w - 300) * 0.6, 48);
    k.Put(cr, "ui", "icon_gift", x + w - 150, y + 742, 0.9);
    k.Sliced(cr, "ui", "btn_green", {64, 64, 64, 56}, x + 60, y + 820, 420, 150);
    // The button's middle is at x + 270; the text sits 20 left of it, leaving room for the badge
    // on the right corner.
    Composer::Label(cr, "CLAIM x3", 46, x + 250, y + 880);
    k.Put(cr, "ui", "badge_ad", x + 440, y + 832, 0.9);
    k.Sliced(cr, "ui", "btn_yellow", {64, 64, 64, 56}, x + w - 360, y + 820, 300, 150);
    Composer::Label(cr, "NEXT", 46, x + w - 210, y + 880);
    k.Put(cr, "gameplay", "confetti_0", 200, 380, 1.4, 30);
    k.Put(cr, "gameplay", "confetti_1", 880, 420, 1.4, -20);
    k.Put(cr, "gameplay", "confetti_2", 320, 300, 1.4, 10);
    k.Put(cr, "gameplay", "confetti_3", 760, 330, 1.4, 60);
    k.Put(cr, "gameplay", "confetti_4", 120, 560, 1.4, -40);
    k.Put(cr, "gameplay", "confetti_5", 960, 600, 1.4, 15);
    k.Put(cr, "gameplay", "sparkle_1", 300, 560, 1.2);
    k.Put(cr, "gameplay", "sparkle_2", 800, 520, 1.0);
}

void Home(const Composer& k, cairo_t* cr)
{
    k.Image(cr, "home_bg");
    k.Put(cr, "ui", "logo", kW / 2.0, 420);
    k.Sliced(cr, "ui", "counter_pill", {42, 42, 42, 42}, kW - 330, 60, 280, 84);
    k.Put(cr, "ui", "icon_coin", kW - 290, 102, 0.75);
    Composer::Label(cr, "1250", 42, kW - 175, 102);
    k.Put(cr, "ui", "btn_settings", 110, 102, 0.8);
    k.Sliced(cr, "ui", "btn_green", {64, 64, 64, 56}, kW / 2.0 - 260, 1060, 520, 190);
    Composer::Label(cr, "PLAY", 72, kW / 2.0, 1140);
    k.Put(cr, "ui", "btn_levels", kW / 2.0 - 180, 1370);
    k.Put(cr, "ui", "btn_store", kW / 2.0, 1370);
    k.Put(cr, "ui", "btn_rate", kW / 2.0 + 180, 1370);
}

// Paints the store over the home picture, dimmed before any control is drawn so that the controls
// keep their full colours.
void Store(const Composer& k, cairo_t* cr)
{
    k.Image(cr, "home_bg");
    Dim(cr, 0.35);
    k.Put(cr, "ui", "btn_back", 100, 110, 0.8);
    k.Sliced(cr, "ui", "counter_pill", {42, 42, 42, 42}, kW - 330, 68, 280, 84);
    k.Put(cr, "ui", "icon_coin", kW - 290, 110, 0.75);
    Composer::Label(cr, "1250", 42, kW - 175, 110);
    k.Sliced(cr, "ui", "preview_frame", {96, 104, 96, 96}, kW / 2.0 - 230, 190, 460, 460);
    k.Put(cr, "decor", "5", kW / 2.0, 410, 1.4);
    k.Sliced(cr, "ui", "tab_on", {50, 20, 50, 50}, 90, 690, 440, 120);
    Composer::Label(cr, "PENCILS", 40, 310, 750);
    k.Sliced(cr, "ui", "tab_off", {50, 20, 50, 50}, 550, 700, 440, 110);
    Composer::Label(cr, "THEMES", 40, 770, 755, Color::Hex("#FFF1D6"));
    // Painted after the tabs, which end at y = 810, so the panel hides their lowest 10 pixels and
    // they seem to grow out of it.
    k.Sliced(cr, "ui", "panel", {96, 104, 96, 96}, 60, 800, kW - 120, 900);
    for (int i = 0; i < 9; ++i) {
        const int col = i % 3;
        const int row = i / 3;
        // Cells are 260 wide with a gap of 30, and 250 high with a gap of 20. Index 5 is column 2,
        // row 1, so its corner is (700, 1130).
        const double x = 120 + col * 290;
        const double y = 860 + row * 270;
        // Shows each cell state once or more: index 4 is selected, 7 and 8 are locked, the rest
        // are ordinary.
        const std::string cell = i == 4 ? "item_cell_selected" : (i >= 7 ? "item_cell_locked" : "item_cell");
        k.Sliced(cr, "ui", cell, {60, 60, 60, 60}, x, y, 260, 250);
        // Sprite names count from 1, so the selected index 4 shows "5", the same sprite as the
        // large preview above. The last cell gets no decoration, just its lock.
        if (i < 8) {
            k.Put(cr, "decor", std::to_string(i + 1), x + 130, y + 100, 0.8, 0.0, i >= 7 ? 0.5 : 1.0);
        }
        if (i == 4) {
            k.Put(cr, "ui", "badge_check", x + 220, y + 40);
        } else if (i >= 7) {
            k.Put(cr, "ui", "icon_lock", x + 130, y + 100, 0.9);
            k.Sliced(cr, "ui", "btn_green", {64, 64, 64, 56}, x + 40, y + 170, 180, 80);
            k.Put(cr, "ui", "badge_ad", x + 130, y + 200, 0.6);
        } else if (i % 2 == 1) {
            // Reached for 1, 3 and 5; index 7 is odd too but was taken by the locked branch.
            k.Sliced(cr, "ui", "price_tag", {36, 36, 36, 36}, x + 45, y + 180, 170, 56);
            k.Put(cr, "ui", "icon_coin", x + 80, y + 208, 0.45);
            Composer::Label(cr, "120", 32, x + 150, y + 208);
        }
    }
    k.Sliced(cr, "ui", "btn_green", {64, 64, 64, 56}, 120, 1720, 400, 150);
    Composer::Label(cr, "+50", 44, 290, 1780);
    k.Put(cr, "ui", "badge_ad", 440, 1740, 0.8);
    k.Sliced(cr, "ui", "btn_yellow", {64, 64, 64, 56}, 560, 1720, 400, 150);
    Composer::Label(cr, "SELECT", 44, 760, 1780);
}

// Writes the sheet at its own size over a checkerboard, which makes transparent areas visible. The
// caller keeps ownership of the sheet surface.
void Backdrop(cairo_surface_t* sheet, const std::string& path)
{
    const int w = cairo_image_surface_get_width(sheet);
    const int h = cairo_image_surface_get_height(sheet);
    Canvas out(w, h);
    cairo_t* cr = out.Cr();
    const int tile = 32;
    for (int y = 0; y < h; y += tile) {
        for (int x = 0; x < w; x += tile) {
            cairo_rectangle(cr, x, y, tile, tile);
            // x and y are multiples of the tile size, so the sum counts tiles: (32, 0) gives 1 and
            // the darker colour, (32, 32) gives 2 and the lighter one.
            Paint::SetColor(cr, ((x + y) / tile) % 2 ? Color::Hex("#8C86A8") : Color::Hex("#9A94B6"));
            cairo_fill(cr);
        }
    }
    cairo_set_source_surface(cr, sheet, 0, 0);
    cairo_paint(cr);
    out.WritePng(path);
}

} // namespace

// Writes the mock-ups first, then the sheets. Each picture has its own canvas in its own scope, so
// no paint or cairo state carries over. A missing sprite throws and leaves the pictures finished
// so far on disk.
void WritePreviews(const ArtSet& art, const std::string& artFolder, const std::string& folder)
{
    const Composer k(art);
    {
        Canvas c(kW, kH);
        Level(k, c.Cr(), 1);
        Hud(k, c.Cr());
        c.WritePng(folder + "/mock_level.png");
    }
    // Theme 1 was written above without a number in its file name; the others carry theirs, as in
    // mock_level_theme2.png.
    for (int theme = 2; theme <= 4; ++theme) {
        Canvas c(kW, kH);
        Level(k, c.Cr(), theme);
        Hud(k, c.Cr());
        c.WritePng(folder + "/mock_level_theme" + std::to_string(theme) + ".png");
    }
    {
        Canvas c(kW, kH);
        Level(k, c.Cr(), 1);
        Dim(c.Cr(), 0.55);
        WinPopup(k, c.Cr());
        c.WritePng(folder + "/mock_win.png");
    }
    {
        Canvas c(kW, kH);
        Home(k, c.Cr());
        c.WritePng(folder + "/mock_home.png");
    }
    {
        Canvas c(kW, kH);
        Store(k, c.Cr());
        c.WritePng(folder + "/mock_store.png");
    }
    for (const auto& entry : art.atlases) {
        // The sheet as written, so the review shows exactly what is committed.
        const std::string sheet = artFolder + "/" + entry.first + ".png";
        cairo_surface_t* s = cairo_image_surface_create_from_png(sheet.c_str());
        // Cairo reports a failed load through the surface's status, not a null pointer. Such a
        // sheet is skipped, and its error surface is still released below like a good one.
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            Backdrop(s, folder + "/sheet_" + entry.first + ".png");
        }
        cairo_surface_destroy(s);
    }
}

} // namespace ArtGen
