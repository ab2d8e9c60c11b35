#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {

class Camera;
class RectTransform;

// Where a root canvas draws: over the screen after every camera (the default), or through a camera, right after
// that camera has drawn (and its stack), so that cameras drawn later and the overlay canvases lie over it.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree drawn over the screen after the world cameras. A canvas on an object
// without a Canvas above it is a root canvas: it sizes its RectTransform to the screen as seen
// at the reference resolution (1080 x 1920 unless set), scaled to fit inside the logical screen
// and centred, so one unit of layout is one reference pixel. Root canvases draw in ascending
// sorting order (ties: the order they were enabled), and the pointer meets them the other way
// round. A Canvas below another canvas is part of that canvas and has no effect of its own.
//
// UI world space is logical screen pixels with y up from the screen's lower edge; its objects
// need a RectTransform.
//
// A root canvas in ScreenSpaceCamera mode ("renderMode": "ScreenSpaceCamera", "worldCamera": a reference to the
// camera) is sized as an overlay canvas is and drawn through its camera; while the camera is missing or not
// active it draws as an overlay canvas. Canvases through cameras come first in the drawing order (by their
// camera's depth, then sorting order), the overlay canvases after them, so the pointer meets overlays first.
class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;

    int SortingOrder() const { return sortingOrder; }
    CanvasRenderMode RenderMode() const { return renderMode; }
    void SetRenderMode(CanvasRenderMode value) { renderMode = value; }
    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    // The camera the canvas draws through now; null for an overlay canvas (also one whose camera is gone or off).
    Camera* DrawingCamera() const;
    void SetSortingOrder(int value) { sortingOrder = value; }
    Vector2 ReferenceResolution() const { return referenceResolution; }
    // ArgumentException unless both sides are finite and above zero.
    void SetReferenceResolution(Vector2 value);
    // Logical screen pixels per layout unit.
    float ScaleFactor() const;

    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;
    // Sizes and places the canvas's rectangle for the current screen.
    void UpdateCanvasRect();

    // The enabled root canvases in drawing order (lowest sorting order first); valid for the
    // current call only.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    int sortingOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    Vector2 referenceResolution{1080, 1920};
    uint64_t enableSequence = 0;
};

} // namespace Engine
