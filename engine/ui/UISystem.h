#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace Engine {

class Camera;
class Painter;

// The passes over the canvases that the UI runs every frame; the event system and the UI's
// screen pass (UIRenderPass) call them.
//
// Layout: each root canvas is sized to the screen, then every element under it, top-down: its
// rectangle from its parent's, its content size fitter, its self-controllers (see
// ILayoutSelfController), then its layout group placing its children. Drawing: root canvases in sorting order, each
// tree in hierarchy order (parents under children, earlier siblings under later ones), canvas-group alpha multiplied
// down, clipped by RectMask2D, blur components capturing where they stand. Raycasts walk the same order and return it
// reversed, so the top-most graphic comes first.
class UISystem {
public:
    static void RefreshLayout();
    // Draws every overlay canvas through the painter (in screen space), after refreshing the layout.
    static void Draw(Painter& painter);
    // Draws the canvases that draw through `camera` (Canvas::DrawingCamera), after refreshing the layout when
    // there is one.
    static void DrawThroughCamera(Painter& painter, const Camera& camera);
    // Raycast-target graphics under a screen point (logical pixels, y down), top-most first.
    // Inactive objects, disabled graphics, graphics below a canvas group that does not block
    // raycasts, and points outside a RectMask2D above the graphic are skipped.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    // What the last Draw did.
    static int GraphicsDrawnLastFrame();

private:
    static void DrawCanvases(Painter& painter, const Camera* camera);
};

} // namespace Engine
