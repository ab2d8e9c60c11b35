#pragma once

#include "engine/render/Affine2D.h"
#include "engine/render/CameraView.h"

namespace Engine {

class Camera;
class Painter;

// What a renderer draws with: the painter (its transform already maps world to output), the
// camera that draws, and that camera's view.
struct RenderContext {
    Painter& painter;
    const Camera& camera;
    CameraView view;
    Affine2D worldToOutput;
};

} // namespace Engine
