/*
 * Keeps one base handle and one ordered list of overlays, shared by all stackers, and writes that
 * list into the base camera's stack. Overlays enter the list in two ways: the base collects them
 * from the scenes in UpdateCameraStack, or an overlay enabled later is added through
 * AddToCameraStack. Both end in UpdateCameraStackInternal when the list has changed, which clears
 * the camera's stack and refills it from the list.
 */
#include "framework/core/cameralayout/CameraStacker.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Kelvane::Scripts::Utilities {

namespace {

Engine::Handle<CameraStacker>& Base()
{
    static Engine::Handle<CameraStacker> base;
    return base;
}

std::vector<Engine::Handle<CameraStacker>>& Stackers()
{
    static std::vector<Engine::Handle<CameraStacker>> stackers;
    return stackers;
}

void SortByOrder(std::vector<Engine::Handle<CameraStacker>>& list)
{
    // The comparison dereferences both handles, so the list must hold live stackers only. Orders
    // 2, 1, 1 for the first, second and third stacker give second, third, first.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->orderInCameraStack < b->orderInCameraStack; });
}

} // namespace

CameraStacker* CameraStacker::BaseCamera()
{
    return Base().Get();
}

const std::vector<Engine::Handle<CameraStacker>>& CameraStacker::CameraStackers()
{
    return Stackers();
}

void CameraStacker::RequireBase() const
{
    if (!isBaseCameraStack) {
        throw Engine::InvalidOperationException("Camera stack should be updated by the base camera!");
    }
}

void CameraStacker::UpdateCameraStack()
{
    RequireBase();
    std::vector<Engine::Handle<CameraStacker>> found;
    for (CameraStacker* s : Engine::GameObject::FindObjectsOfType<CameraStacker>()) {
        if (s != this && s->IsActiveAndEnabled() && s->camera) {
            found.emplace_back(s);
        }
    }
    SortByOrder(found);
    auto& listed = Stackers();
    // Compares ids in sequence, not the order values: orders 1 and 2 becoming 3 and 5 leave the
    // list equal, and the camera's stack is not rebuilt.
    if (found.size() == listed.size() && std::equal(found.begin(), found.end(), listed.begin(),
                                                    [](const auto& a, const auto& b) { return a.Id() == b.Id(); })) {
        return;
    }
    listed = std::move(found);
    UpdateCameraStackInternal();
}

void CameraStacker::AddToCameraStack(CameraStacker& stacker)
{
    RequireBase();
    auto& listed = Stackers();
    // Drops the handles of stackers that are gone, which the sort below could not dereference.
    std::erase_if(listed, [](const auto& h) { return !h; });
    if (std::any_of(listed.begin(), listed.end(), [&](const auto& h) { return h.Id() == stacker.Id(); })) {
        return;
    }
    listed.emplace_back(&stacker);
    SortByOrder(listed);
    UpdateCameraStackInternal();
}

void CameraStacker::UpdateCameraStackInternal()
{
    RequireBase();
    Engine::Camera* own = camera.Get();
    if (own == nullptr) {
        return;
    }
    own->ClearCameraStack();
    for (const auto& h : Stackers()) {
        CameraStacker* s = h.Get();
        if (s == nullptr) {
            continue;
        }
        if (Engine::Camera* overlay = s->camera.Get()) {
            own->AddToCameraStack(*overlay);
        }
    }
}

void CameraStacker::OnEnable()
{
    if (!camera) {
        camera = Engine::Handle<Engine::Camera>(GetComponent<Engine::Camera>());
    }
    // The base returns before the render type is set below, so its own camera is not turned into
    // an overlay.
    if (isBaseCameraStack) {
        CameraStacker* current = Base().Get();
        if (current != nullptr && current != this) {
            Engine::Log::Warning("Have 2 camera base on scene");
        }
        Base() = Engine::Handle<CameraStacker>(this);
        UpdateCameraStack();
        return;
    }
    if (Engine::Camera* own = camera.Get()) {
        own->SetRenderType(Engine::CameraRenderType::Overlay);
    }
    // With no base yet, the overlay stays unlisted here; a base enabled later finds it when it
    // collects.
    if (CameraStacker* base = Base().Get()) {
        base->AddToCameraStack(*this);
    }
}

// A base that another has replaced no longer matches the shared handle, so disabling it leaves the
// new base and the list alone.
void CameraStacker::OnDisable()
{
    // By id: while the stacker is being destroyed its handles already read as null.
    if (Base().Id() == Id()) {
        Base() = Engine::Handle<CameraStacker>();
        Stackers().clear();
    }
}

void CameraStacker::RegisterType()
{
    Engine::ComponentType<CameraStacker>("CameraStacker")
        .Field("camera", &CameraStacker::camera)
        .Field("isBaseCameraStack", &CameraStacker::isBaseCameraStack)
        .Field("orderInCameraStack", &CameraStacker::orderInCameraStack);
}

} // namespace Kelvane::Scripts::Utilities
