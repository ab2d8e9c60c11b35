#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Pixels in memory: RGBA, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top-left; outside the image, clear.
    Color GetPixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return Color::Clear();
        }
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
};

} // namespace Engine
