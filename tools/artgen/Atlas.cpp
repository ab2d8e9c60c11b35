/*
 * Gathers named pictures, packs them into one sheet and writes that sheet as a PNG with a JSON
 * file giving each sprite's rectangle and pivot. Add only stores canvases; sizing, packing,
 * copying and writing all happen in Write, which leaves the atlas unchanged. Packing works on
 * indices into the entries, so the JSON can keep the order of the Add calls although the sheet is
 * filled by height.
 */
#include "tools/artgen/Atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace ArtGen {

namespace {

constexpr int kExtrude = 2; // edge pixels repeated around each sprite so filtering never reads a neighbour
constexpr int kGap = 2;     // transparent pixels between extruded sprites
// Caps the width only; sprites that no longer fit beside each other make the sheet taller.
constexpr int kMaxWidth = 2048;

// Where one entry's picture starts on the sheet. x and y are the corner of the picture itself,
// inside its repeated edge, and are what the JSON reports.
struct Placement {
    std::size_t index = 0;
    int x = 0;
    int y = 0;
};

// Copies `src` into `dst` at (x, y) and repeats its outermost rows and columns kExtrude times outward.
void BlitExtruded(cairo_surface_t* dst, cairo_surface_t* src, int x, int y)
{
    // Cairo may hold pending drawing, so both surfaces are flushed before their pixels are touched
    // directly.
    cairo_surface_flush(src);
    cairo_surface_flush(dst);
    const int w = cairo_image_surface_get_width(src);
    const int h = cairo_image_surface_get_height(src);
    const int sstride = cairo_image_surface_get_stride(src);
    const int dstride = cairo_image_surface_get_stride(dst);
    const unsigned char* sdata = cairo_image_surface_get_data(src);
    unsigned char* ddata = cairo_image_surface_get_data(dst);
    for (int dy = -kExtrude; dy < h + kExtrude; ++dy) {
        // Clamping does the repeating: with h = 10, rows -2 and -1 read row 0, and rows 10 and 11
        // read row 9. The caller must leave kExtrude pixels free on each side, as nothing here
        // checks the bounds of dst.
        const int sy = std::clamp(dy, 0, h - 1);
        const auto* srow = reinterpret_cast<const std::uint32_t*>(sdata + static_cast<std::ptrdiff_t>(sy) * sstride);
        auto* drow = reinterpret_cast<std::uint32_t*>(ddata + static_cast<std::ptrdiff_t>(y + dy) * dstride);
        for (int dx = -kExtrude; dx < w + kExtrude; ++dx) {
            drow[x + dx] = srow[std::clamp(dx, 0, w - 1)];
        }
    }
    // Tells cairo that the pixels changed behind its back, so later operations don't use stale
    // content.
    cairo_surface_mark_dirty(dst);
}

} // namespace

Atlas::Atlas(std::string key) : key(std::move(key)) {}

void Atlas::Add(const std::string& name, Canvas canvas, SpriteOptions options)
{
    // Names become keys of the JSON object, where a second sprite would overwrite the first one's
    // rectangle.
    for (const Entry& e : entries) {
        if (e.name == name) {
            throw std::logic_error("atlas " + key + ": sprite " + name + " added twice");
        }
    }
    entries.push_back(Entry{name, std::move(canvas), options});
}

const Canvas* Atlas::Find(const std::string& name) const
{
    for (const Entry& e : entries) {
        if (e.name == name) {
            // Points into the vector, so a later Add may leave it dangling.
            return &e.canvas;
        }
    }
    return nullptr;
}

std::string Atlas::Write(const std::string& folder) const
{
    const int pad = kExtrude * 2 + kGap;
    // Shelf packing, tallest first; equal heights keep their insertion order so the output is stable.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].canvas.Height() > entries[b].canvas.Height();
    });
    // Aims for a roughly square sheet with 8% to spare, rounded up to a multiple of 64. One 100 x
    // 100 sprite counts as 106 x 106; 106 * 1.08 = 114.48 gives a width of 128. An empty atlas
    // ends up 64 wide.
    double area = 0.0;
    int widest = 0;
    for (const Entry& e : entries) {
        area += static_cast<double>(e.canvas.Width() + pad) * (e.canvas.Height() + pad);
        widest = std::max(widest, e.canvas.Width() + pad);
    }
    int sheetWidth = static_cast<int>(std::ceil(std::sqrt(area) * 1.08 / 64.0)) * 64;
    sheetWidth = std::clamp(std::max(sheetWidth, widest + kGap), 64, kMaxWidth);
    // The clamp above may have cut the width below what the widest sprite needs; that case stops
    // here, before anything is packed or written.
    if (widest + kGap > kMaxWidth) {
        throw std::runtime_error("atlas " + key + ": a sprite is wider than the sheet");
    }
    std::vector<Placement> placements;
    int cursorX = kGap;
    int cursorY = kGap;
    int shelfHeight = 0;
    for (std::size_t i : order) {
        const int w = entries[i].canvas.Width() + kExtrude * 2;
        const int h = entries[i].canvas.Height() + kExtrude * 2;
        // Starts a new shelf below the current one. A sprite always fits on a fresh shelf, because
        // the sheet is at least widest + kGap wide.
        if (cursorX + w + kGap > sheetWidth) {
            cursorX = kGap;
            cursorY += shelfHeight + kGap;
            shelfHeight = 0;
        }
        // The cursor marks the outer corner of the repeated edge, so the picture starts kExtrude
        // further in: the first sprite lands at (4, 4).
        placements.push_back(Placement{i, cursorX + kExtrude, cursorY + kExtrude});
        cursorX += w + kGap;
        shelfHeight = std::max(shelfHeight, h);
    }
    const int sheetHeight = cursorY + shelfHeight + kGap;

    Canvas sheet(sheetWidth, sheetHeight);
    for (const Placement& p : placements) {
        BlitExtruded(sheet.Surface(), entries[p.index].canvas.Surface(), p.x, p.y);
    }
    const std::string png = key + ".png";
    sheet.WritePng(folder + "/" + png);

    // Sprites listed in insertion order, which is the order the generator drew them.
    std::vector<const Placement*> byIndex(entries.size());
    // Every entry was placed exactly once, so no pointer stays null. They point into placements,
    // which must not grow from here on.
    for (const Placement& p : placements) {
        byIndex[p.index] = &p;
    }
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        nlohmann::ordered_json s;
        s["x"] = byIndex[i]->x;
        s["y"] = byIndex[i]->y;
        s["w"] = e.canvas.Width();
        s["h"] = e.canvas.Height();
        s["pivotX"] = e.options.pivotX;
        s["pivotY"] = e.options.pivotY;
        // The key is left out for sprites without a border, so a reader must accept its absence.
        if (e.options.border) {
            s["border"] = *e.options.border;
        }
        sprites[e.name] = std::move(s);
    }
    nlohmann::ordered_json doc;
    doc["image"] = png;
    doc["pixelsPerUnit"] = 128;
    doc["sprites"] = std::move(sprites);
    const std::string json = key + ".json";
    std::ofstream out(folder + "/" + json, std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << '\n';
    // Also catches a file that could not be opened, since a failed stream ignores the output. The
    // PNG has been written by then.
    if (!out) {
        throw std::runtime_error("cannot write " + folder + "/" + json);
    }
    return json;
}

} // namespace ArtGen
