#pragma once

#include "engine/render/Affine2D.h"

namespace Engine {

class Painter;

// What a graphic draws with: the painter (its transform set to logical screen pixels), the map
// from the element's local layout space (y up) to the logical screen (y down), the alpha of the
// canvas groups above it, and the output pixels one local unit spans (for crisp text).
struct UIDrawContext {
    Painter& painter;
    Affine2D localToScreen;
    float alpha = 1;
    float pixelScale = 1;
};

} // namespace Engine
