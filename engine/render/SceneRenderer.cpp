/*
 * Draws the registered cameras, renderers and lights into one picture. RenderPhase either calls
 * RenderFrame at once or hands the device a callback that calls it later. RenderFrame puts the
 * cameras in order and, for each, calls DrawCamera and then RunCameraPasses, so a camera's passes
 * land on top of its lit picture. These steps share the device's one Painter, whose transform and
 * blend mode carry over from whoever drew last, so a step sets the state it relies on before
 * drawing. The counters restart in RenderFrame and grow as DrawCamera runs.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <unordered_set>

namespace Engine {

namespace {

// Touching edges count as overlapping, so a zero-size rectangle inside the view or on its edge is
// kept. A rectangle spanning x 0 to 10 overlaps one that starts at x = 10.
bool Overlaps(Rect a, Rect b)
{
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
}

struct DrawItem {
    int layer;
    int order;
    uint64_t sequence;
    Renderer* renderer;
};

} // namespace

SceneRenderer::SceneRenderer(RenderDevice& device, bool hookFrameLoop)
    : device(device), self(std::make_shared<SceneRenderer*>(this))
{
    if (hookFrameLoop) {
        renderRegistration = FrameLoop::Main().Add(FramePhase::Render, [this] { RenderPhase(); });
        presentRegistration = FrameLoop::Main().Add(
            FramePhase::EndOfFrame, [this] { Present(); }, PresentOrder);
    }
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::RenderPhase()
{
    // The request is read and then cleared before anything draws, so it covers one frame, and a
    // DrawNextFrame() call made while this frame draws counts for the next one.
    bool wanted = !device.IsHeadless() || drawNextFrame;
    drawNextFrame = false;
    // The callbacks are asked only while the frame is still unwanted. They share one flag, so a
    // callback should set it to true or leave it alone; writing false would cancel an earlier
    // callback's demand.
    if (!wanted) {
        drawDemands.Invoke(wanted);
    }
    if (wanted) {
        RenderFrame();
        return;
    }
    // The camera, renderer and light counters are not reset here, so they keep describing the last
    // frame that was really drawn.
    ++framesLeftUndrawn;
    frameSkipped.Invoke();
    std::weak_ptr<SceneRenderer*> renderer = self;
    // The callback reads the registry when it runs, so the picture shows the scene as it stands at
    // the first read, not as it stood in this phase.
    device.SetUndrawnFrame([renderer] {
        if (auto alive = renderer.lock()) {
            (*alive)->RenderFrame();
        }
    });
}

void SceneRenderer::Present()
{
    device.Present();
}

void SceneRenderer::RenderFrame()
{
    device.BeginFrame();
    camerasDrawn = 0;
    renderersDrawn = 0;
    lightPasses = 0;

    std::vector<Camera*> cameras = RenderRegistry::Cameras();
    std::vector<Camera*> bases;
    // Every camera listed in a base camera's stack, even an inactive one, so that the stack-less
    // pass further down leaves it out.
    std::unordered_set<Camera*> stacked;
    for (Camera* c : cameras) {
        if (c->RenderType() == CameraRenderType::Base) {
            bases.push_back(c);
            for (const auto& h : c->CameraStack()) {
                if (Camera* o = h.Get()) {
                    stacked.insert(o);
                }
            }
        }
    }
    // The sort is stable, so cameras of equal depth keep their registry order: depths 1, 0, 0 draw
    // as the two zeros in registry order, then the 1.
    auto byDepth = [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); };
    std::stable_sort(bases.begin(), bases.end(), byDepth);
    for (Camera* base : bases) {
        // A base camera with other clear flags draws over what earlier cameras left. Overlays pass
        // false for the same reason: a fill would wipe out the picture beneath them.
        DrawCamera(*base, base->ClearFlags() == CameraClearFlags::SolidColor);
        RunCameraPasses(*base);
        // Overlays follow the order of the stack, not their depth. One that sits in two stacks is
        // drawn, and counted, once for each.
        for (const auto& h : base->CameraStack()) {
            Camera* overlay = h.Get();
            if (overlay != nullptr && overlay->IsActiveAndEnabled() &&
                overlay->RenderType() == CameraRenderType::Overlay) {
                DrawCamera(*overlay, false);
                RunCameraPasses(*overlay);
            }
        }
    }
    std::vector<Camera*> loose;
    for (Camera* c : cameras) {
        if (c->RenderType() == CameraRenderType::Overlay && stacked.count(c) == 0) {
            loose.push_back(c);
        }
    }
    std::stable_sort(loose.begin(), loose.end(), byDepth);
    for (Camera* overlay : loose) {
        DrawCamera(*overlay, false);
        RunCameraPasses(*overlay);
    }

    // DrawCamera leaves the painter in world space, so screen space has to be set again before the
    // passes run.
    Painter& painter = device.GetPainter();
    painter.SetTransform(painter.ScreenTransform());
    painter.SetBlendMode(BlendMode::Alpha);
    screenPasses.Invoke(painter);
    painter.Flush();
}

void SceneRenderer::RunCameraPasses(Camera& camera)
{
    if (cameraPasses.Count() == 0) {
        return;
    }
    Painter& painter = device.GetPainter();
    painter.SetTransform(painter.ScreenTransform());
    painter.SetBlendMode(BlendMode::Alpha);
    cameraPasses.Invoke(painter, camera);
}

void SceneRenderer::DrawCamera(Camera& camera, bool clear)
{
    Painter& painter = device.GetPainter();
    ++camerasDrawn;
    if (clear) {
        painter.SetTransform(painter.ScreenTransform());
        painter.SetBlendMode(BlendMode::Opaque);
        painter.FillRect({0, 0, static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())},
                         camera.BackgroundColor());
    }
    painter.SetBlendMode(BlendMode::Alpha);

    CameraView view = camera.View();
    Rect visible = view.WorldBounds();
    std::vector<DrawItem> items;
    // Layer and bounds are tested before sorting, so only renderers this camera can show are
    // sorted and drawn.
    for (Renderer* r : RenderRegistry::Renderers()) {
        if (!camera.SeesLayer(r->gameObject().Layer())) {
            continue;
        }
        if (!Overlaps(r->Bounds(), visible)) {
            continue;
        }
        items.push_back({r->SortingLayerValue(), r->SortingOrder(), r->Sequence(), r});
    }
    // Layer outranks order: layer 0 with order 5 draws before layer 1 with order -3. The sequence
    // settles ties, because std::sort does not keep equal items in their original order.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.sequence < b.sequence;
    });

    Affine2D worldToOutput = painter.ScreenTransform() * view.WorldToScreen();
    RenderContext context{painter, camera, view, worldToOutput};
    for (const DrawItem& item : items) {
        // Set again for each item, since the previous renderer may have left another transform or
        // blend mode behind.
        painter.SetTransform(worldToOutput);
        painter.SetBlendMode(BlendMode::Alpha);
        // A renderer that throws is logged by its object's path and not counted, and the remaining
        // ones still draw.
        try {
            item.renderer->Render(context);
            ++renderersDrawn;
        } catch (const std::exception& e) {
            Log::Error("[Render] " + item.renderer->gameObject().transform().Path() + ": " + DescribeException(e));
        }
    }

    // Lights of this camera's layers: darkness plus point lights, multiplied over its picture.
    std::vector<Light2D*> lights;
    for (Light2D* l : RenderRegistry::Lights()) {
        if (camera.SeesLayer(l->gameObject().Layer())) {
            lights.push_back(l);
        }
    }
    // With no light on its layers, the camera's picture keeps full brightness and no light pass is
    // counted.
    if (lights.empty()) {
        return;
    }
    Color ambient{0, 0, 0, 1};
    bool anyGlobal = false;
    for (Light2D* l : lights) {
        if (l->LightType() == Light2DType::Global) {
            Color c = l->GetColor();
            float k = l->Intensity();
            // Global lights add up without clamping: white at 0.3 plus pure red at 0.5 gives (0.8,
            // 0.3, 0.3). A global light of intensity 0 still sets anyGlobal, so the ambient is
            // then black instead of the default darkness.
            ambient = {ambient.r + c.r * k, ambient.g + c.g * k, ambient.b + c.b * k, 1};
            anyGlobal = true;
        }
    }
    if (!anyGlobal) {
        ambient = Light2D::DefaultDarkness();
    }
    ++lightPasses;
    painter.SetTransform(worldToOutput);
    painter.BeginLightmap(ambient);
    for (Light2D* l : lights) {
        if (l->LightType() != Light2DType::Point) {
            continue;
        }
        Color c = l->GetColor();
        // A negative intensity is raised to 0, so a point light never takes light away.
        float k = std::max(0.0f, l->Intensity());
        Color lit{c.r * k, c.g * k, c.b * k, 1};
        Vector3 p = l->transform().Position();
        painter.FillRadialGradient({p.x, p.y}, l->PointLightInnerRadius(), l->PointLightOuterRadius(), lit,
                                   {0, 0, 0, 1});
    }
    painter.EndLightmap(device.Viewport());
    painter.SetTransform(worldToOutput);
}

} // namespace Engine
