/*
 * Keeps a static list of handles to enabled canvases, from which RootCanvases picks the active
 * roots and puts them in drawing order. OnEnable adds a canvas and numbers it, and OnDisable takes
 * it out, so the list depends on both hooks running. Sizing is a separate step: UpdateCanvasRect
 * reads the screen size and writes scale, anchors, pivot, size and position into the canvas's
 * RectTransform.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Handle<Canvas>>& EnabledCanvases()
{
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}
// Starts at 1, so an enableSequence of 0 means the canvas has not been enabled yet.
uint64_t nextSequence = 1;
} // namespace

void Canvas::SetReferenceResolution(Vector2 value)
{
    UIFields::RequireFinite(value, "Canvas referenceResolution");
    if (value.x <= 0 || value.y <= 0) {
        throw ArgumentException("Canvas referenceResolution: " + UIFields::Describe(value) +
                                " must be above zero on both sides");
    }
    referenceResolution = value;
}

float Canvas::ScaleFactor() const
{
    Vector2 screen = Camera::ScreenSize();
    // The smaller ratio wins, so the whole reference area fits: a 1080 x 1920 reference on a 540 x
    // 1200 screen gives min(0.5, 0.625) = 0.5. The setter keeps both divisors above zero.
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

bool Canvas::IsRootCanvas() const
{
    for (const Transform* t = transform().Parent(); t != nullptr; t = t->Parent()) {
        for (Canvas* c : t->gameObject().GetComponents<Canvas>()) {
            // Tests the ancestor's own enabled flag, so switching off an outer canvas makes the
            // inner one a root.
            if (c->Enabled()) {
                return false;
            }
        }
    }
    return true;
}

RectTransform* Canvas::GetRectTransform() const
{
    return RectTransform::Of(gameObject());
}

void Canvas::UpdateCanvasRect()
{
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return;
    }
    Vector2 screen = Camera::ScreenSize();
    float s = ScaleFactor();
    // Written as a negated test so that NaN is rejected too. A screen with a zero side gives a
    // factor of 0, and the rectangle then keeps its last values instead of being divided by zero.
    if (!(s > 0) || !std::isfinite(s)) {
        return;
    }
    Vector3 scale{s, s, 1};
    if (!(rt->LocalScale() == scale)) {
        rt->SetLocalScale(scale);
    }
    Vector2 half{0.5f, 0.5f};
    // The whole screen in layout units, so one side can exceed the reference: 540 x 1200 at factor
    // 0.5 gives 1080 x 2400. The centre below stays in screen pixels and is not divided.
    Vector2 size{screen.x / s, screen.y / s};
    Vector2 centre{screen.x / 2, screen.y / 2};
    if (!(rt->AnchorMin() == half) || !(rt->AnchorMax() == half)) {
        rt->SetAnchors(half, half);
    }
    if (!(rt->Pivot() == half)) {
        rt->SetPivot(half);
    }
    if (!(rt->SizeDelta() == size)) {
        rt->SetSizeDelta(size);
    }
    if (!(rt->AnchoredPosition() == centre)) {
        rt->SetAnchoredPosition(centre);
    }
    rt->Recalculate();
}

std::vector<Canvas*> Canvas::RootCanvases()
{
    auto& list = EnabledCanvases();
    // Dead handles must go first, because the loop below uses what Get returns without a null
    // test.
    std::erase_if(list, [](const Handle<Canvas>& h) { return !h.IsAlive(); });
    std::vector<Canvas*> result;
    for (auto& h : list) {
        Canvas* c = h.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) {
            result.push_back(c);
        }
    }
    // Compares camera canvases before overlays, then camera depth, sorting order and enable
    // number. An overlay with order -5 therefore still comes after a camera canvas with order 100.
    std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
        const Camera* ca = a->DrawingCamera();
        const Camera* cb = b->DrawingCamera();
        if ((ca != nullptr) != (cb != nullptr)) {
            return ca != nullptr;
        }
        if (ca != nullptr && ca->Depth() != cb->Depth()) {
            return ca->Depth() < cb->Depth();
        }
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->enableSequence < b->enableSequence;
    });
    return result;
}

void Canvas::OnEnable()
{
    if (GetRectTransform() == nullptr) {
        Log::Error("The canvas on \"" + Name() +
                   "\" has a plain Transform and is not drawn; UI objects need a RectTransform");
    }
    // Enabling again takes a higher number, which moves the canvas behind its equals in the
    // drawing order.
    enableSequence = nextSequence++;
    EnabledCanvases().emplace_back(this);
}

void Canvas::OnDisable()
{
    auto& list = EnabledCanvases();
    std::erase_if(list, [this](const Handle<Canvas>& h) { return !h.IsAlive() || h.Raw() == this; });
}

void Canvas::SetWorldCamera(Camera* camera)
{
    worldCamera = camera != nullptr ? Handle<Camera>(*camera) : Handle<Camera>();
}

Camera* Canvas::DrawingCamera() const
{
    if (renderMode != CanvasRenderMode::ScreenSpaceCamera) {
        return nullptr;
    }
    // The handle yields null once the camera is gone, which makes the canvas an overlay again
    // without changing renderMode.
    Camera* camera = worldCamera.Get();
    return camera != nullptr && camera->IsActiveAndEnabled() ? camera : nullptr;
}

void Canvas::RegisterType()
{
    EnumType<CanvasRenderMode>({{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});
    ComponentType<Canvas> type("Canvas");
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("renderMode", &Canvas::renderMode);
    type.Field("worldCamera", &Canvas::worldCamera);
    // Goes through the setter, so a loaded value meets the same finite and above-zero checks as
    // one set from code.
    UIFields::CheckedProperty<Canvas, Vector2>(
        type, "referenceResolution", [](const Canvas& c) { return c.ReferenceResolution(); },
        [](Canvas& c, Vector2 v) { c.SetReferenceResolution(v); });
}

} // namespace Engine
