#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Kelvane::Scripts::Utilities {

// Builds the render pipeline's camera stack from the cameras of a scene or view that carry it: one
// base stacker (`isBaseCameraStack`) whose camera draws first, and overlay stackers whose cameras
// draw over it in `orderInCameraStack` order (ties keep the order in which they were found).
//
// When enabled, a stacker takes the camera on its own object unless `camera` is set. An overlay
// turns its camera into an overlay camera and joins the base's stack. The base collects every
// enabled stacker with a camera in the loaded scenes and rebuilds its camera's stack when the
// ordered list changed; a second base warns "Have 2 camera base on scene" and takes over. When the
// base is disabled it forgets its list (the camera's stack is left as it was); a disabled overlay
// stays stacked until the base collects again. The stack operations belong to the base: on any
// other stacker they throw InvalidOperationException "Camera stack should be updated by the base
// camera!". Template fields: "camera", "isBaseCameraStack", "orderInCameraStack". Main thread only.
class CameraStacker : public Engine::Component {
public:
    Engine::Handle<Engine::Camera> camera;
    bool isBaseCameraStack = false;
    int orderInCameraStack = 0;

    // The base stacker enabled now, or null.
    static CameraStacker* BaseCamera();
    // The base's overlay stackers, in stack order (shared by all stackers of the run).
    static const std::vector<Engine::Handle<CameraStacker>>& CameraStackers();

    void UpdateCameraStack();
    void AddToCameraStack(CameraStacker& stacker);
    void UpdateCameraStackInternal();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    void RequireBase() const;
};

} // namespace Kelvane::Scripts::Utilities
