#pragma once

#include "tools/artgen/Color.h"

#include <cairo.h>

#include <string>

namespace ArtGen {

// One ARGB32 drawing surface with its Cairo context. Sprites are drawn on their own canvas and then handed to an
// atlas; whole-canvas effects (drop shadow, glow, silhouette outline) work on the finished picture.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    cairo_t* Cr() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }

    // Puts a blurred, tinted copy of the picture's silhouette under it, moved by (dx, dy).
    void DropShadow(double dx, double dy, double blurRadius, Color color);
    // Puts a blurred, tinted silhouette under the picture without moving it.
    void Glow(double blurRadius, Color color) { DropShadow(0.0, 0.0, blurRadius, color); }
    // Surrounds the silhouette with a solid band `width` pixels wide.
    void SilhouetteOutline(double width, Color color);
    // Draws another canvas onto this one with its top-left corner at (x, y), scaled by `scale`.
    void Blit(const Canvas& other, double x, double y, double scale = 1.0, double alpha = 1.0);

    // Writes the picture as PNG; throws std::runtime_error when the file cannot be written.
    void WritePng(const std::string& path) const;
    static void RewriteUnfiltered(const std::string& path);

private:
    void Release();
    void ReplaceWithUnderlay(cairo_surface_t* underlay);

    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

} // namespace ArtGen
