/*
 * Builds a complete UI scene without a window and drives it one frame at a time, so that tests can
 * lay out elements, send finger input and read back pixels. The renderer is built on the device
 * and the UI pass on the renderer, so they are released in the reverse order. The input helpers
 * queue an event and then step the main frame loop, which gives each event a frame of its own.
 * Scene, input and sprite resolver state is reached through static calls, so it is reset or
 * cleared around each test.
 */
#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RootCanvas.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRenderPass.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine::UITest {

inline std::string AssetsDir()
{
    // The build has to define this macro as a string. Callers append paths that begin with a
    // slash, such as "/views/NoSuchView.json".
    return UI_ASSETS_DIR;
}

// A headless 540 x 960 device for the 1080 x 1920 screen, a frame drawer with the UI pass, the
// art's atlases behind the sprite resolver ("ui/panel"), a root canvas, an event system, and
// input fed by the test. Frames are stepped by hand.
class UITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        Input::ResetForTests();
        Input::Install();
        RegisterUIComponents();
        device = RenderDevice::CreateHeadless(540, 960);
        renderer = std::make_unique<SceneRenderer>(*device, false);
        pass = std::make_unique<UIRenderPass>(*renderer);
        // The resolver is stored outside the fixture but reads the atlases through this, so
        // TearDown has to clear it before the fixture is destroyed.
        SpriteResolver::Set([this](const std::string& reference) -> std::shared_ptr<Sprite> {
            auto [atlasKey, name] = SpriteResolver::Split(reference);
            auto it = atlases.find(atlasKey);
            if (it == atlases.end()) {
                if (atlasKey != "ui" && atlasKey != "gameplay") {
                    return nullptr;
                }
                // An atlas is loaded on first use and kept for the test: "ui/panel" loads
                // art/ui.json, and a later "ui/" reference finds it in the map. Keys other than
                // the two above give null without touching the disk.
                it = atlases.emplace(atlasKey, SpriteAtlas::LoadFile(AssetsDir() + "/art/" + atlasKey + ".json")).first;
            }
            return it->second->GetSprite(name);
        });
        root = &RootCanvas::Create("Canvas");
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        UISystem::RefreshLayout();
    }
    void TearDown() override
    {
        // Scene objects go first, while the renderer and device still exist.
        SceneManager::Reset();
        SpriteResolver::Clear();
        Input::ResetForTests();
        pass.reset();
        renderer.reset();
        device.reset();
    }

    RectTransform& Show() { return *root->ShowRoot(); }

    // A UI object under `parent` with a rectangle of `size` at `position` (anchored at the
    // parent's centre).
    static GameObject& Element(const std::string& name, RectTransform& parent, Vector2 size, Vector2 position = {})
    {
        // Created with a RectTransform from the start, because the next lines use it without a
        // null check.
        GameObject& go = GameObject::Create<RectTransform>(name, &parent);
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go;
    }
    static UIImage& Box(const std::string& name, RectTransform& parent, Vector2 size, Vector2 position = {},
                        Color color = Color::White())
    {
        UIImage& image = Element(name, parent, size, position).AddComponent<UIImage>();
        image.SetColor(color);
        return image;
    }

    // One frame of 1/60 s: input, per-frame callbacks (the event system), late callbacks.
    static void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            FrameLoop::Main().Step(1.0 / 60.0);
        }
    }
    static void Down(Vector2 p)
    {
        // The three helpers share finger 0, so they model a single finger.
        Input::QueueFingerDown(0, p);
        Frame();
    }
    static void Move(Vector2 p)
    {
        Input::QueueFingerMove(0, p);
        Frame();
    }
    static void Up(Vector2 p)
    {
        Input::QueueFingerUp(0, p);
        Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    static void Swipe(Vector2 from, Vector2 to, int steps = 5)
    {
        // From (0, 0) to (100, 0) in 5 steps, the moves land on x = 20, 40, 60, 80 and 100. With
        // the press and the release that makes 7 frames. With 0 steps the loop is skipped and
        // nothing is divided by zero.
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        }
        Up(to);
    }
    static void Tap(Vector2 p)
    {
        Down(p);
        Up(p);
    }

    Color PixelAtScreen(Vector2 screen)
    {
        // The casts drop the fraction, so an output x of 270.9 reads column 270.
        Vector2 out = device->ScreenToOutput(screen);
        return device->ReadPixel(static_cast<int>(out.x), static_cast<int>(out.y));
    }
    static std::string FramePath(const std::string& name)
    {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanternfall-ui-tests";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<UIRenderPass> pass;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    // Not owned: the fixture never deletes it, and SetUp points it at a new canvas.
    RootCanvas* root = nullptr;
};

// Colours compare in bytes, within `tolerance` steps of 255.
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, int tolerance = 6)
{
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // The channel that differs most decides, and alpha is not compared. For example 0.5 becomes
    // 128 and 0.52 becomes 133, a distance of 5, which passes at the default tolerance.
    int d = std::max({std::abs(b(actual.r) - b(expected.r)), std::abs(b(actual.g) - b(expected.g)),
                      std::abs(b(actual.b) - b(expected.b))});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << b(actual.r) << ", " << b(actual.g) << ", " << b(actual.b)
                                         << ") is not within " << tolerance << " of (" << b(expected.r) << ", "
                                         << b(expected.g) << ", " << b(expected.b) << ")";
}

} // namespace Engine::UITest
