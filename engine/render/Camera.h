#pragma once

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {

enum class CameraClearFlags {
    SolidColor, // fills the screen with the background colour before drawing
    Nothing,    // draws over what is there
};

enum class CameraRenderType {
    Base,    // draws first, clearing, then the cameras of its stack
    Overlay, // draws over a base camera: in its stack, or after all of them
};

// An orthographic 2D camera: it shows `OrthographicSize()` world units from the centre of the
// screen to its top edge, centred on its object's position, over the whole logical screen.
//
// Frames draw the enabled base cameras in depth order, each followed by the overlay cameras of
// its stack in stack order; enabled overlay cameras in no stack come last, in depth order. A
// camera draws the renderers whose object layer is in its culling mask.
class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera() = default;
    // A copy keeps the stack; copies of a template's objects have their references moved to the copies.
    Camera(const Camera&) = default;

    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color value) { backgroundColor = value; }
    CameraClearFlags ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
    // Bit n set: objects on layer n are drawn. All layers by default.
    unsigned CullingMask() const { return static_cast<unsigned>(cullingMask); }
    void SetCullingMask(unsigned mask) { cullingMask = static_cast<int>(mask); }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((CullingMask() >> layer) & 1u) != 0; }
    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    CameraRenderType RenderType() const { return renderType; }
    void SetRenderType(CameraRenderType value) { renderType = value; }

    // The overlay cameras a base camera draws after itself, in order. Destroyed cameras are
    // skipped when drawing.
    const std::vector<Handle<Camera>>& CameraStack() const { return cameraStack; }
    void AddToCameraStack(Camera& overlay);
    void RemoveFromCameraStack(Camera& overlay);
    void ClearCameraStack() { cameraStack.clear(); }

    // Logical screen size in pixels (the current device's, or 1080 x 1920 without one).
    static Vector2 ScreenSize();
    float Aspect() const;
    int PixelWidth() const { return static_cast<int>(ScreenSize().x); }
    int PixelHeight() const { return static_cast<int>(ScreenSize().y); }
    CameraView View() const;
    // Screen points: logical pixels from the top-left, y down (Input's pixels); z is the
    // distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const { return View().WorldToScreenPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return View().ScreenToWorldPoint(screen); }

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> AllCameras();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;
    float depth = 0;
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Handle<Camera>> cameraStack;
};

} // namespace Engine
