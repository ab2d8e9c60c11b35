/*
 * Scales one screen into a frame with a single factor for both axes.
 */
#include "engine/render/ScreenFit.h"

#include <algorithm>

namespace Engine {

ScreenFit ScreenFit::Of(Vector2 screen, Vector2 frame)
{
    // The smaller ratio lets both sides fit: a 100 x 200 screen in a 400 x 400 frame gets scale 2
    // and starts at x = 100.
    float scale = std::min(frame.x / screen.x, frame.y / screen.y);
    float width = screen.x * scale;
    float height = screen.y * scale;
    return {{(frame.x - width) * 0.5f, (frame.y - height) * 0.5f, width, height}, scale};
}

ScreenFit ScreenFit::InWindow(Vector2 screen, Vector2 points, Vector2 drawable)
{
    ScreenFit pixels = Of(screen, drawable);
    // Window points per drawable pixel (below 1 on a high-density display).
    float k = points.x / drawable.x;
    const Rect& v = pixels.viewport;
    return {{v.x * k, v.y * k, v.width * k, v.height * k}, pixels.scale * k};
}

} // namespace Engine
