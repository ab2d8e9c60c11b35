// One UI frame of 200 widgets: a full-screen scroll list whose grid holds 200 buttons, each a
// sliced image with a text label (400 graphics). Measured as the whole frame (layout, one
// pointer raycast, drawing at 540 x 960 in software) and pass by pass.
#include "engine/async/FrameLoop.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RootCanvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRenderPass.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Engine;

constexpr int Widgets = 200;

// Builds the scene once and owns what draws it. Members are destroyed in reverse order, so the
// pass goes before the renderer it was built on, and the renderer before its device. Keep that
// order when adding members.
struct Fixture {
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<UIRenderPass> pass;
    std::shared_ptr<SpriteAtlas> atlas;

    Fixture()
    {
        // The scene is reached through static calls, so objects left by an earlier fixture would
        // otherwise be measured along with these.
        SceneManager::Reset();
        RegisterUIComponents();
        device = RenderDevice::CreateHeadless(540, 960);
        renderer = std::make_unique<SceneRenderer>(*device, false);
        pass = std::make_unique<UIRenderPass>(*renderer);
        atlas = SpriteAtlas::LoadFile(std::string(UI_ASSETS_DIR) + "/art/ui.json");

        RootCanvas& root = RootCanvas::Create();
        GameObject& view = GameObject::Create<RectTransform>("List", root.ShowRoot());
        RectTransform::Of(view)->Stretch();
        view.AddComponent<UIImage>().SetColor({0.2f, 0.3f, 0.5f, 1});
        view.AddComponent<RectMask2D>();
        auto& scroll = view.AddComponent<ScrollRect>();
        GameObject& content = GameObject::Create<RectTransform>("Content", RectTransform::Of(view));
        auto* contentRect = RectTransform::Of(content);
        // Both anchors lie on the top edge, one at each side, so the 0 in the size below adds
        // nothing to the view's width and 3400 is the height. That height is fixed and does not
        // follow Widgets.
        contentRect->SetAnchors({0, 1}, {1, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({0, 3400});
        auto& grid = content.AddComponent<GridLayoutGroup>();
        grid.SetCellSize({240, 150});
        grid.SetSpacing({20, 20});
        grid.SetPadding({30, 30, 30, 30});
        scroll.SetContent(contentRect);
        for (int i = 0; i < Widgets; ++i) {
            GameObject& item = GameObject::Create<RectTransform>("Item", contentRect);
            auto& image = item.AddComponent<UIImage>();
            image.SetSprite(atlas->GetSprite(i % 2 == 0 ? "btn_green" : "btn_blue"));
            image.SetType(ImageType::Sliced);
            item.AddComponent<Button>();
            GameObject& label = GameObject::Create<RectTransform>("Label", RectTransform::Of(item));
            RectTransform::Of(label)->Stretch();
            auto& text = label.AddComponent<Text>();
            text.SetText("Item " + std::to_string(i + 1));
            text.SetFontSize(44);
            text.SetAlignment(TextAnchor::MiddleCenter);
            // Keeps the text out of raycasts, so a pointer over a label finds the button's image
            // instead.
            text.SetRaycastTarget(false);
        }
        // One layout and one draw happen here, so that first-time work falls in the set-up and not
        // in the timed loops.
        UISystem::RefreshLayout();
        renderer->RenderFrame();
    }
    // The body runs before the members are destroyed, so the scene goes while the device, renderer
    // and atlas still exist.
    ~Fixture() { SceneManager::Reset(); }
};

void BM_UIFrame(benchmark::State& state)
{
    // Built outside the loop, so the set-up is not timed. The library may call this function more
    // than once to settle its iteration count, and each call builds a new scene.
    Fixture f;
    for (auto _ : state) {
        UISystem::RefreshLayout();
        benchmark::DoNotOptimize(UISystem::RaycastAll({540, 900}));
        f.renderer->RenderFrame();
    }
    // Read after the loop, so it is the count of the last frame and not a sum over the iterations.
    state.counters["graphics drawn"] = UISystem::GraphicsDrawnLastFrame();
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMillisecond);

// Nothing in the tree changes between iterations, so this times the refresh of a list already laid
// out.
void BM_UILayout(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        UISystem::RefreshLayout();
    }
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

void BM_UIRaycast(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UISystem::RaycastAll({540, 900}));
    }
}
BENCHMARK(BM_UIRaycast)->Unit(benchmark::kMicrosecond);

void BM_UIDraw(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.renderer->RenderFrame();
    }
}
BENCHMARK(BM_UIDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
