/*
 * Walks the trees under the root canvases to lay them out, to draw them and to find the graphics
 * under a point. Both drawing entry points refresh the layout first, so the draw walk reads
 * current rectangles; alpha and clip then pass down by value, each child starting from what its
 * ancestors left. Hit testing follows drawing order and reverses the result, putting the topmost
 * graphic first. It does not refresh the layout, so it sees the rectangles as last computed. An
 * inactive or destroyed object ends any walk for its whole subtree.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutSelfController.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIRoles.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace Engine {

namespace {
int graphicsDrawn = 0;

// An absent rectangle means no clip, while an empty one means nothing is visible, so the two must
// stay distinct. Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10; the width is held at 0
// instead of going negative.
std::optional<Rect> Intersect(std::optional<Rect> a, Rect b)
{
    if (!a) {
        return b;
    }
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->XMax(), b.XMax()), y1 = std::min(a->YMax(), b.YMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rectangles that merely touch count as overlapping, so an empty clip can pass this test; the draw
// walk checks for that separately.
bool Overlaps(Rect a, Rect b)
{
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
}

bool Usable(const GameObject& go)
{
    return !go.IsDestroyed() && go.ActiveInHierarchy();
}

// A plain Transform in a canvas is a template mistake: say so once per object.
void WarnPlainTransform(const Transform& t)
{
    static std::unordered_set<uint64_t> warned;
    const GameObject& go = t.gameObject();
    if (!Usable(go)) {
        return;
    }
    // Index in the upper half, generation in the lower: a new object that reuses an index has
    // another generation and gets its own warning.
    uint64_t key = (uint64_t(go.Id().index) << 32) | go.Id().generation;
    if (warned.insert(key).second) {
        Log::Warning("The UI object \"" + t.Path() +
                     "\" has a plain Transform, so neither it nor anything under it is laid out or drawn; "
                     "give it \"transform\": {\"type\": \"RectTransform\"}");
    }
}

// Every enabled self-controller of the element: all horizontal steps, then all vertical ones. One
// that throws is logged and the pass goes on.
void RunSelfControllers(GameObject& go)
{
    // Collected as handles because a controller's step may destroy or disable another one; each is
    // looked up again before its turn.
    std::vector<Handle<Component>> controllers;
    int count = go.ComponentCount();
    for (int i = 0; i < count; ++i) {
        Component& c = go.GetComponentAt(i);
        if ((UIRoles::Of(c) & UIRoles::IsSelfController) != 0 && c.Enabled() && !c.IsDestroyed()) {
            controllers.emplace_back(&c);
        }
    }
    // With every width settled first, a vertical step can base a height on the final width.
    for (int axis = 0; axis < 2; ++axis) {
        for (const auto& h : controllers) {
            Component* c = h.Get();
            if (c == nullptr || !c->Enabled()) {
                continue;
            }
            // The role bit was set by this same cast, so the result needs no null check.
            auto* controller = dynamic_cast<ILayoutSelfController*>(c);
            try {
                if (axis == 0) {
                    controller->SetLayoutHorizontal();
                } else {
                    controller->SetLayoutVertical();
                }
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
}

void LayoutNode(RectTransform& rt)
{
    GameObject& go = rt.gameObject();
    if (!Usable(go)) {
        return;
    }
    // The order matters: the element's own rectangle first, then the steps that may resize it,
    // then the group that places children inside it. Children come last, so each starts from a
    // settled parent.
    rt.Recalculate();
    if (auto* fitter = UIRoles::First<ContentSizeFitter>(go, UIRoles::IsFitter)) {
        fitter->Fit(rt);
    }
    RunSelfControllers(go);
    if (auto* group = UIRoles::First<LayoutGroup>(go, UIRoles::IsLayoutGroup)) {
        group->SetLayout(rt);
    }
    for (Transform* child : rt.Children()) {
        if (auto* c = dynamic_cast<RectTransform*>(child)) {
            LayoutNode(*c);
        }
    }
}

// Holds what stays the same during one drawing pass; alpha and clip change from parent to child
// and travel as arguments of Node.
struct DrawWalk {
    Painter& painter;
    RenderDevice& device;
    Rect screen;
    float outputScale;
    bool walkHidden;

    Rect ToOutput(Rect r) const
    {
        // Converts two opposite corners and subtracts, so an offset in the mapping cannot leak
        // into the size.
        Vector2 a = device.ScreenToOutput({r.x, r.y});
        Vector2 b = device.ScreenToOutput({r.XMax(), r.YMax()});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    void Node(RectTransform& rt, float alpha, std::optional<Rect> clip)
    {
        GameObject& go = rt.gameObject();
        if (!Usable(go)) {
            return;
        }
        int count = go.ComponentCount();
        // Groups and masks are gathered in a loop of their own, so they affect all graphics of the
        // element whatever the component order. Nested groups multiply: 0.5 inside 0.5 leaves
        // 0.25.
        for (int i = 0; i < count; ++i) {
            Component& c = go.GetComponentAt(i);
            uint8_t role = UIRoles::Of(c);
            if (role == UIRoles::None || !c.Enabled() || c.IsDestroyed()) {
                continue;
            }
            if ((role & UIRoles::IsCanvasGroup) != 0) {
                alpha *= static_cast<CanvasGroup&>(c).Alpha();
            } else if ((role & UIRoles::IsRectMask) != 0) {
                clip = Intersect(clip, RectTransformUtility::ScreenBounds(rt));
            }
        }
        // While a blur is enabled, invisible branches are still walked because one below may have
        // to capture; the alpha test further down keeps their graphics from being drawn.
        if (alpha <= 0 && !walkHidden) {
            return;
        }
        Affine2D localToScreen = RectTransformUtility::LocalToScreen(rt);
        // Gives one scale for a map that may also turn the element: parts of 2 and 0 yield 2, and
        // so do 0 and 2.
        float scale = std::sqrt(localToScreen.a * localToScreen.a + localToScreen.b * localToScreen.b);
        for (int i = 0; i < count; ++i) {
            Component& c = go.GetComponentAt(i);
            uint8_t role = UIRoles::Of(c);
            if ((role & (UIRoles::IsBlur | UIRoles::IsGraphic)) == 0 || !c.Enabled() || c.IsDestroyed()) {
                continue;
            }
            if ((role & UIRoles::IsBlur) != 0) {
                // Lifts the clip that an earlier graphic may have left set, so it does not apply
                // to the capture.
                painter.SetClipRect(std::nullopt);
                static_cast<UIBlur&>(c).Capture(painter);
            } else if (auto* graphic = static_cast<Graphic*>(&c); alpha > 0) {
                Rect bounds = RectTransformUtility::ScreenBounds(rt);
                // Without a mask the whole screen is the limit, so graphics entirely outside it
                // are skipped.
                Rect visible = clip ? *clip : screen;
                if (!Overlaps(bounds, visible) || (clip && (clip->width <= 0 || clip->height <= 0))) {
                    continue;
                }
                // Set again for each graphic, since siblings, children and blurs change it. The
                // clip is kept in logical pixels and converted to output pixels only here.
                painter.SetClipRect(clip ? std::optional<Rect>(ToOutput(*clip)) : std::nullopt);
                UIDrawContext ctx{painter, localToScreen, alpha, scale * outputScale};
                graphic->Draw(ctx);
                ++graphicsDrawn;
            }
        }
        // Children come after the element's own graphics and so paint over them. This walk alone
        // warns about plain Transforms; the layout and ray walks pass them by silently.
        for (Transform* child : rt.Children()) {
            if (auto* c = dynamic_cast<RectTransform*>(child)) {
                Node(*c, alpha, clip);
            } else {
                WarnPlainTransform(*child);
            }
        }
    }
};

// Collects hits in drawing order, bottom first. The walk does not look at group alpha, so a faded
// group still takes hits unless BlocksRaycasts is off.
struct RayWalk {
    Vector2 screenPoint;
    std::vector<Handle<Graphic>>& hits;

    void Node(RectTransform& rt)
    {
        GameObject& go = rt.gameObject();
        if (!Usable(go)) {
            return;
        }
        int count = go.ComponentCount();
        for (int i = 0; i < count; ++i) {
            Component& c = go.GetComponentAt(i);
            uint8_t role = UIRoles::Of(c);
            if (role == UIRoles::None || !c.Enabled() || c.IsDestroyed()) {
                continue;
            }
            // Returning drops the element and its whole subtree, as does a mask that the point
            // lies outside of.
            if ((role & UIRoles::IsCanvasGroup) != 0 && !static_cast<CanvasGroup&>(c).BlocksRaycasts()) {
                return;
            }
            if ((role & UIRoles::IsRectMask) != 0 &&
                !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint)) {
                return;
            }
        }
        // Filled when the first eligible graphic needs it and shared by the rest. If the point
        // cannot be mapped, the element's graphics are given up but its children are still tried.
        std::optional<Vector2> local;
        for (int i = 0; i < count; ++i) {
            Component& c = go.GetComponentAt(i);
            if ((UIRoles::Of(c) & UIRoles::IsGraphic) == 0) {
                continue;
            }
            auto* graphic = static_cast<Graphic*>(&c);
            if (!graphic->Enabled() || graphic->IsDestroyed() || !graphic->RaycastTarget()) {
                continue;
            }
            if (!local) {
                Vector2 p;
                if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, p)) {
                    break;
                }
                local = p;
            }
            if (graphic->Raycast(*local)) {
                hits.emplace_back(graphic);
            }
        }
        for (Transform* child : rt.Children()) {
            if (auto* c = dynamic_cast<RectTransform*>(child)) {
                Node(*c);
            }
        }
    }
};
} // namespace

void UISystem::RefreshLayout()
{
    LayoutRebuilder::BeginLayoutPass();
    // The destructor ends the layout pass even if an exception leaves the loop.
    struct End {
        ~End() { LayoutRebuilder::EndLayoutPass(); }
    } end;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        RectTransform* rt = canvas->GetRectTransform();
        if (rt == nullptr) {
            continue;
        }
        // The canvas rectangle has to be current before the walk, as everything below is laid out
        // from it.
        canvas->UpdateCanvasRect();
        LayoutNode(*rt);
    }
}

void UISystem::Draw(Painter& painter)
{
    graphicsDrawn = 0;
    RefreshLayout();
    DrawCanvases(painter, nullptr);
}

void UISystem::DrawThroughCamera(Painter& painter, const Camera& camera)
{
    // Looks for a matching canvas first, so a camera without one costs no layout pass.
    bool any = false;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        any = any || canvas->DrawingCamera() == &camera;
    }
    if (any) {
        RefreshLayout();
        DrawCanvases(painter, &camera);
    }
}

void UISystem::DrawCanvases(Painter& painter, const Camera* camera)
{
    RenderDevice& device = painter.Device();
    // The painter is shared with other drawing, so its transform and clip are saved here and put
    // back after the walk, which changes both.
    Affine2D saved = painter.GetTransform();
    std::optional<Rect> savedClip = painter.GetClipRect();
    painter.SetTransform(painter.ScreenTransform());
    DrawWalk walk{painter,
                  device,
                  {0, 0, static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())},
                  device.ScreenScale(),
                  UIBlur::EnabledCount() > 0};
    for (Canvas* canvas : Canvas::RootCanvases()) {
        // A null camera selects the canvases that draw through none. Canvases drawn later cover
        // earlier ones.
        if (canvas->DrawingCamera() != camera) {
            continue;
        }
        if (RectTransform* rt = canvas->GetRectTransform()) {
            walk.Node(*rt, 1, std::nullopt);
        }
    }
    painter.SetClipRect(savedClip);
    painter.SetTransform(saved);
}

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screenPoint)
{
    std::vector<RaycastResult> results;
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Both loops run backwards through drawing order. If canvas A hits a1 then a2, and B, drawn
    // later, hits b1, the list is b1, a2, a1.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        RectTransform* rt = (*it)->GetRectTransform();
        if (rt == nullptr) {
            continue;
        }
        std::vector<Handle<Graphic>> hits;
        RayWalk walk{screenPoint, hits};
        walk.Node(*rt);
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
            RaycastResult r;
            r.graphic = *h;
            r.gameObject = Handle<GameObject>(&(*h)->gameObject());
            r.screenPosition = screenPoint;
            // The list's size before the push, so depth counts across all canvases, with 0 the
            // topmost hit.
            r.depth = static_cast<int>(results.size());
            r.sortingOrder = (*it)->SortingOrder();
            results.push_back(r);
        }
    }
    return results;
}

int UISystem::GraphicsDrawnLastFrame()
{
    return graphicsDrawn;
}

} // namespace Engine
