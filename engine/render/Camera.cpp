/*
 * Keeps a camera's overlay stack, measures the logical screen, and packs position, size and screen
 * into a CameraView that does the point conversions. Enabling and disabling a camera adds it to
 * and takes it out of RenderRegistry. Main and AllCameras read that registry, so they find only
 * the cameras it holds.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

void Camera::AddToCameraStack(Camera& overlay)
{
    Handle<Camera> h(overlay);
    // A camera can't enter its own stack, and adding an overlay again keeps its existing place in
    // the draw order.
    if (&overlay != this && std::find(cameraStack.begin(), cameraStack.end(), h) == cameraStack.end()) {
        cameraStack.push_back(h);
    }
}

void Camera::RemoveFromCameraStack(Camera& overlay)
{
    ObjectId id = overlay.Id();
    // An overlay that isn't in the stack leaves it unchanged.
    std::erase_if(cameraStack, [&](const Handle<Camera>& h) { return h.Id() == id; });
}

Vector2 Camera::ScreenSize()
{
    if (RenderDevice* device = RenderDevice::Current()) {
        return {static_cast<float>(device->ScreenWidth()), static_cast<float>(device->ScreenHeight())};
    }
    return {static_cast<float>(RenderDevice::DefaultScreenWidth),
            static_cast<float>(RenderDevice::DefaultScreenHeight)};
}

float Camera::Aspect() const
{
    Vector2 s = ScreenSize();
    return s.x / s.y;
}

CameraView Camera::View() const
{
    Vector2 s = ScreenSize();
    // The view is a snapshot: moving or resizing the camera later does not change one already
    // taken.
    return {transform().Position(), orthographicSize, s.x, s.y};
}

Camera* Camera::Main()
{
    for (Camera* c : RenderRegistry::Cameras()) {
        if (c->CompareTag(MainCameraTag)) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras()
{
    return RenderRegistry::Cameras();
}

void Camera::OnEnable()
{
    RenderRegistry::Add(*this);
}

void Camera::OnDisable()
{
    RenderRegistry::Remove(*this);
}

void Camera::RegisterType()
{
    ComponentType<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("renderType", &Camera::renderType)
        .Field("cameraStack", &Camera::cameraStack);
}

} // namespace Engine
