/*
 * Wraps a Cairo image surface, applies effects built from the finished picture's alpha, and saves
 * the result as PNG. An effect reads the alpha into a float array, blurs or widens it, colours it
 * into a new surface and paints the old picture on top; that surface then becomes the canvas's
 * own. Effects therefore stack: a second one treats the first as part of the silhouette, so their
 * order shows. They also replace the drawing context, so a context pointer fetched earlier must
 * not be used afterwards.
 */
#include "tools/artgen/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ArtGen {

namespace {

// Alpha channel of an ARGB32 surface as floats in [0, 1].
std::vector<float> ReadAlpha(cairo_surface_t* surface, int width, int height)
{
    // Cairo may still hold pending drawing, so it has to be flushed before the raw pixels are
    // read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed 4 * width, so rows are located on the byte pointer
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            alpha[static_cast<std::size_t>(y) * width + x] = static_cast<float>((row[x] >> 24) & 0xFF) / 255.0f;
        }
    }
    return alpha;
}

// One box-blur pass along rows (horizontal) or columns, radius r, edges treated as transparent.
void BoxPass(std::vector<float>& values, int width, int height, int r, bool horizontal)
{
    if (r <= 0) {
        return;
    }
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // The pass writes back into `values`, so the window must subtract the original samples from
    // this copy, not ones already blurred.
    std::vector<float> line(static_cast<std::size_t>(length));
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return horizontal ? values[static_cast<std::size_t>(l) * width + i]
                              : values[static_cast<std::size_t>(i) * width + l];
        };
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = at(i);
        }
        // Running sum over the window around the current sample, which makes the cost per sample
        // independent of r. With r = 1 the line {0, 1, 0} starts with sum 1 and becomes {1/3, 1/3,
        // 1/3}.
        double sum = 0.0;
        for (int i = -r; i <= r; ++i) {
            if (i >= 0 && i < length) {
                sum += line[static_cast<std::size_t>(i)];
            }
        }
        for (int i = 0; i < length; ++i) {
            // The divisor stays 2r + 1 even where the window hangs over the edge, which is what
            // makes the outside count as transparent.
            at(i) = static_cast<float>(sum) * scale;
            const int out = i - r;
            const int in = i + r + 1;
            if (out >= 0) {
                sum -= line[static_cast<std::size_t>(out)];
            }
            if (in < length) {
                sum += line[static_cast<std::size_t>(in)];
            }
        }
    }
}

// Three box passes each way approximate a Gaussian of the given radius.
void Blur(std::vector<float>& values, int width, int height, double radius)
{
    // Radius 5 gives 2.94 and so r = 3, while radius 0.5 gives 0.29 and r = 0, which leaves the
    // values unblurred.
    const int r = std::max(0, static_cast<int>(std::lround(radius / 1.7)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(values, width, height, r, true);
        BoxPass(values, width, height, r, false);
    }
}

// A new surface holding `color` with the given per-pixel coverage, moved by (dx, dy) whole pixels.
cairo_surface_t* TintedSurface(const std::vector<float>& coverage, int width, int height, Color color, int dx, int dy)
{
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(out);
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // The shift is done by looking backwards from the target pixel. Whatever moves past the
        // border is cut off, and pixels without a source stay transparent.
        const int sy = y - dy;
        for (int x = 0; x < width; ++x) {
            const int sx = x - dx;
            float c = 0.0f;
            if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
                c = coverage[static_cast<std::size_t>(sy) * width + sx];
            }
            const double a = std::clamp(static_cast<double>(c) * color.a, 0.0, 1.0);
            // ARGB32 stores colour premultiplied by alpha, hence the factor a. Full red at
            // coverage 0.5 yields 128 for both alpha and red. Components must lie in [0, 1], or a
            // channel would spill into its neighbour's bits.
            auto channel = [&](double v) { return static_cast<std::uint32_t>(std::lround(v * a * 255.0)); };
            row[x] = (static_cast<std::uint32_t>(std::lround(a * 255.0)) << 24) | (channel(color.r) << 16) |
                     (channel(color.g) << 8) | channel(color.b);
        }
    }
    // Cairo has to be told that the pixels were changed behind its back. The caller owns the
    // returned surface.
    cairo_surface_mark_dirty(out);
    return out;
}

} // namespace

Canvas::Canvas(int width, int height) : width(width), height(height)
{
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas()
{
    Release();
}

// The source keeps its size but loses surface and context, so afterwards it is fit only for
// destruction or for being assigned to.
Canvas::Canvas(Canvas&& other) noexcept
    : width(other.width), height(other.height), surface(std::exchange(other.surface, nullptr)),
      cr(std::exchange(other.cr, nullptr))
{
}

Canvas& Canvas::operator=(Canvas&& other) noexcept
{
    // Without this check a self-move would release the very surface it is about to take over.
    if (this != &other) {
        Release();
        width = other.width;
        height = other.height;
        surface = std::exchange(other.surface, nullptr);
        cr = std::exchange(other.cr, nullptr);
    }
    return *this;
}

void Canvas::Release()
{
    if (cr != nullptr) {
        cairo_destroy(cr);
        cr = nullptr;
    }
    if (surface != nullptr) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
}

// Takes ownership of `underlay`, which must have the canvas's size. The old surface may be
// destroyed only after it has been painted onto the new one. The new context starts with default
// state, so the line settings of the constructor are repeated, and any transform or clip set by a
// caller is gone.
void Canvas::ReplaceWithUnderlay(cairo_surface_t* underlay)
{
    // The underlay becomes the new picture and the old picture is drawn over it.
    cairo_t* under = cairo_create(underlay);
    cairo_set_source_surface(under, surface, 0.0, 0.0);
    cairo_paint(under);
    cairo_destroy(under);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    surface = underlay;
    cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// The offset is rounded to whole pixels, so 2.5 moves the shadow by 3. The canvas does not grow,
// so the picture needs enough empty margin for offset and blur.
void Canvas::DropShadow(double dx, double dy, double blurRadius, Color color)
{
    std::vector<float> alpha = ReadAlpha(surface, width, height);
    Blur(alpha, width, height, blurRadius);
    ReplaceWithUnderlay(TintedSurface(alpha, width, height, color, static_cast<int>(std::lround(dx)),
                                      static_cast<int>(std::lround(dy))));
}

// Each target pixel takes the strongest alpha found within a disc around it, faded at the rim. The
// work grows with the square of the band width.
void Canvas::SilhouetteOutline(double bandWidth, Color color)
{
    const std::vector<float> alpha = ReadAlpha(surface, width, height);
    // Results go to a separate array; grown pixels written into `alpha` would be picked up by
    // later neighbours and widen the band further.
    std::vector<float> grown(alpha.size(), 0.0f);
    const int r = static_cast<int>(std::ceil(bandWidth));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float best = 0.0f;
            // Once a row of the disc has produced full coverage nothing can raise it, so the
            // remaining rows are skipped.
            for (int oy = -r; oy <= r && best < 1.0f; ++oy) {
                const int sy = y + oy;
                if (sy < 0 || sy >= height) {
                    continue;
                }
                for (int ox = -r; ox <= r; ++ox) {
                    const int sx = x + ox;
                    if (sx < 0 || sx >= width) {
                        continue;
                    }
                    const double d = std::sqrt(static_cast<double>(ox * ox + oy * oy));
                    if (d > bandWidth + 0.5) {
                        continue;
                    }
                    // Soft rim: the last half pixel of the band fades out.
                    const float edge = static_cast<float>(std::clamp(bandWidth + 0.5 - d, 0.0, 1.0));
                    best = std::max(best, alpha[static_cast<std::size_t>(sy) * width + sx] * edge);
                }
            }
            grown[static_cast<std::size_t>(y) * width + x] = best;
        }
    }
    ReplaceWithUnderlay(TintedSurface(grown, width, height, color, 0, 0));
}

void Canvas::Blit(const Canvas& other, double x, double y, double scale, double alpha)
{
    cairo_save(cr);
    // Translating before scaling keeps (x, y) in this canvas's units: at scale 0.5 a 128-pixel
    // canvas still starts at (x, y) and covers 64 units.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, other.Surface(), 0.0, 0.0);
    // The filter belongs to the source pattern, so it can be set only after the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void Canvas::WritePng(const std::string& path) const
{
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
    RewriteUnfiltered(path);
}

// Drawn art is mostly flat colour: its rows deflate as well unfiltered as with libpng's adaptive filters (which
// pick Paeth for most rows), and unfiltered rows decode two to three times faster, which the game's start waits
// for. The picture cairo wrote is read back and written again so, pixel for pixel the same.
void Canvas::RewriteUnfiltered(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        throw std::runtime_error("cannot read back " + path + ": " + image.message);
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // The buffer size and row stride macros below depend on the format, so it has to be settled
    // before them.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot read back " + path + ": " + image.message);
    }
    // Opening with "wb" empties the file, so this must wait until all pixels are in memory. The
    // pointer closes the file on the throwing paths too.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (!file || info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        throw std::runtime_error("cannot write " + path);
    }
    // libpng reports write errors by jumping back here, where they become an exception. The jump
    // runs no destructors, so objects that need one must not be created between here and the end
    // of writing.
    if (setjmp(png_jmpbuf(writer)) != 0) {
        png_destroy_write_struct(&writer, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(writer, file.get());
    png_set_IHDR(writer, info, image.width, image.height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer, 9);
    png_write_info(writer, info);
    const std::size_t stride = PNG_IMAGE_ROW_STRIDE(image);
    for (png_uint_32 y = 0; y < image.height; ++y) {
        png_write_row(writer, pixels.data() + y * stride);
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
}

} // namespace ArtGen
