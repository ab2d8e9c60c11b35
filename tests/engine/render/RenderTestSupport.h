/*
 * Builds small test images and textures with known colours and compares drawn pixels with expected
 * ones. Tests make a texture from flat quadrants, draw it, read a pixel back and pass it to a
 * check that works in byte steps, so rounding in the drawing does not fail them. Helpers also give
 * a luminance for coarser checks, a folder for saved frames and a lookup by logical screen point.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine::RenderTest {

// An image of one colour per quadrant (top-left, top-right, bottom-left, bottom-right).
inline Image Quadrants(int w, int h, Color tl, Color tr, Color bl, Color br)
{
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    // Adding 0.5 rounds to the nearest byte where the cast alone would cut down: 0.5 becomes 128.
    // Inputs must lie in 0..1, as nothing is clamped here.
    auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Halves use integer division, so an odd size gives its middle row and column to the
            // bottom and right.
            Color c = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    }
    return img;
}

inline std::shared_ptr<Texture> SolidTexture(int w, int h, Color c, const std::string& name = "solid")
{
    return Texture::FromImage(Quadrants(w, h, c, c, c, c), name);
}

// Colours compare in bytes, within `tolerance` steps of 255.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, int tolerance = 3)
{
    auto b = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255)); };
    // The worst of the three channels decides. Alpha is not compared, so a wrong alpha passes
    // unnoticed.
    int d = std::max({std::abs(b(actual.r) - b(expected.r)), std::abs(b(actual.g) - b(expected.g)),
                      std::abs(b(actual.b) - b(expected.b))});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << b(actual.r) << ", " << b(actual.g) << ", " << b(actual.b)
                                         << ") is not within " << tolerance << " of (" << b(expected.r) << ", "
                                         << b(expected.g) << ", " << b(expected.b) << ")";
}

inline float Luminance(Color c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Where the tests leave the frames they save, for people to look at.
inline std::string FramePath(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanternfall-render-tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The output pixel under a screen point.
inline Color PixelAtScreen(RenderDevice& device, Vector2 screen)
{
    Vector2 out = device.ScreenToOutput(screen);
    // The casts cut off the fraction, giving the pixel that contains the point: 246.5 reads column
    // 246.
    return device.ReadPixel(static_cast<int>(out.x), static_cast<int>(out.y));
}

} // namespace Engine::RenderTest
