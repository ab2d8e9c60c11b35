// What the UI draws: images (plain, sliced, filled), clipping, groups, text, the blur, and a
// whole panel from its view template, read back from the headless frame.
#include "UITestSupport.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/ViewTemplate.h"
#include "engine/ui/WorldText.h"
#include "tests/support/DemoAssets.h"

#include <gmock/gmock.h>

namespace Engine::UITest {
namespace {

const Color Red{1, 0, 0};
const Color Green{0, 1, 0};
const Color Blue{0, 0, 1};
const Color White{1, 1, 1};
const Color Black{0, 0, 0};

// The screen point at an offset from the screen's centre (y up, as the layout measures it).
Vector2 At(Vector2 p)
{
    return {540 + p.x, 960 - p.y};
}

float Luminance(Color c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class RenderTest : public UITest {
protected:
    void Draw() { renderer->RenderFrame(); }
    // A camera that clears the frame to `color` under the UI.
    void Background(Color color)
    {
        Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
        camera.SetBackgroundColor(color);
    }
};

TEST_F(RenderTest, ImagesDrawTheirColourInHierarchyOrderUnderTheirGroupsAlpha)
{
    UIImage& back = Box("Back", Show(), {400, 400}, {}, Blue);
    Box("Child", *back.GetRectTransform(), {100, 100}, {-100, 0}, Red);
    Box("Later", Show(), {100, 100}, {100, 0}, Green);
    GameObject& faded = Element("Faded", Show(), {100, 100}, {0, 300});
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Box("Half", *RectTransform::Of(faded), {100, 100}, {}, White);
    Draw();

    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 150})), Blue));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({-100, 0})), Red));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({100, 0})), Green));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 300})), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({300, 0})), Black));
}

TEST_F(RenderTest, AnObjectWithAPlainTransformInACanvasIsReportedOnceAndNotDrawn)
{
    LogCapture log;
    GameObject& plain = GameObject::Create("Plain", &Show());
    plain.AddComponent<UIImage>().SetColor(Red);
    Draw();
    Draw();
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 0})), Black));
    EXPECT_EQ(log.Count("\"Canvas/ShowRoot/Plain\" has a plain Transform"), 1u);
}

TEST_F(RenderTest, FilledImagesDrawTheirPartAndMasksClip)
{
    UIImage& bar = Box("Bar", Show(), {400, 100}, {0, 400}, Green);
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    UIImage& dial = Box("Dial", Show(), {200, 200}, {0, 0}, Red);
    dial.SetType(ImageType::Filled);
    dial.SetFillMethod(FillMethod::Radial360);
    dial.SetFillOrigin(2); // from the top
    dial.SetFillAmount(0.25f);
    UIImage& round = Box("Round", Show(), {400, 170}, {0, 700});
    round.SetSprite(SpriteResolver::Resolve("ui/btn_round_green"));
    round.SetPreserveAspect(true);
    UIImage& native = Box("Native", Show(), {10, 10}, {0, -700});
    native.SetSprite(SpriteResolver::Resolve("ui/btn_round_green"));
    native.SetNativeSize();
    EXPECT_EQ(native.GetRectTransform()->Size(), Vector2(170, 170));
    GameObject& mask = Element("Mask", Show(), {200, 200}, {0, -400});
    mask.AddComponent<RectMask2D>();
    Box("Wide", *RectTransform::Of(mask), {600, 100}, {}, Blue);
    Draw();

    EXPECT_TRUE(ColorNear(PixelAtScreen(At({-150, 400})), Green));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({150, 400})), Black));
    // A quarter clockwise from the top is the upper-right quarter.
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({50, 50})), Red));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({-50, 50})), Black));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({50, -50})), Black));
    // Kept to the sprite's square: green in the middle, nothing at the sides of the wide box.
    Color middle = PixelAtScreen(At({0, 700}));
    EXPECT_GT(middle.g, middle.r + 0.2f);
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({150, 700})), Black));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({90, -400})), Blue));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({150, -400})), Black));
}

TEST_F(RenderTest, SlicedSpriteKeepsItsBordersAtAnySize)
{
    UIImage& small = Box("Small", Show(), {320, 320}, {-300, 0});
    UIImage& large = Box("Large", Show(), {500, 700}, {200, 0});
    for (UIImage* image : {&small, &large}) {
        image->SetSprite(SpriteResolver::Resolve("ui/panel"));
        image->SetType(ImageType::Sliced);
    }
    Draw();
    // The same distance from the lower-left corner looks the same on both.
    for (Vector2 offset : {Vector2{8, 8}, Vector2{30, 60}, Vector2{60, 30}}) {
        Vector2 a = At({-300 - 160 + offset.x, -160 + offset.y});
        Vector2 b = At({200 - 250 + offset.x, -350 + offset.y});
        EXPECT_TRUE(ColorNear(PixelAtScreen(a), PixelAtScreen(b), 12)) << offset.x << ", " << offset.y;
    }
    // The middle is the panel's light fill.
    EXPECT_GT(Luminance(PixelAtScreen(At({200, 0}))), 0.8f);
}

TEST_F(RenderTest, TextDrawsInsideItsRectangleWithTaggedColoursAndBestFit)
{
    GameObject& go = Element("Label", Show(), {600, 200});
    Text& text = go.AddComponent<Text>();
    text.SetText("Score <color=#FF0000>RED</color>");
    text.SetFontSize(90);
    text.SetColor(White);
    text.SetAlignment(TextAnchor::MiddleCenter);
    Draw();

    int white = 0, red = 0;
    for (int x = -300; x < 300; x += 3) {
        for (int y = -100; y < 100; y += 3) {
            Color c = PixelAtScreen(At({static_cast<float>(x), static_cast<float>(y)}));
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
                ++white;
            } else if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) {
                ++red;
            }
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(red, 20);
    // Nothing above or below the rectangle.
    for (int x = -300; x < 300; x += 5) {
        EXPECT_TRUE(ColorNear(PixelAtScreen(At({static_cast<float>(x), 130})), Black));
    }

    text.SetText("A much longer sentence that can not fit in the box at the size asked for");
    text.SetBestFit(true);
    text.SetBestFitSizes(10, 90);
    Draw();
    EXPECT_LT(text.DrawnFontSize(), 90);
    EXPECT_GE(text.DrawnFontSize(), 10);
    Vector2 preferred = text.PreferredSize();
    EXPECT_GT(preferred.x, 600);
}

// Text in the world is drawn by the camera at its object, in its colours, at a size in world units.
TEST_F(RenderTest, WorldTextDrawsThroughTheCameraAtItsObject)
{
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(Black);
    GameObject& label = GameObject::Create("Label");
    label.transform().SetLocalPosition({0.5f, -3, 0});
    WorldText& text = label.AddComponent<WorldText>();
    text.SetText("Hi <color=#FF0000>RED</color>");
    text.SetFontSize(0.8f);
    Vector2 size = text.PreferredSize();
    EXPECT_GT(size.x, 2 * 0.8f);
    EXPECT_GT(size.y, 0.8f);
    text.SetFontSize(1.6f);
    EXPECT_NEAR(text.PreferredSize().x, 2 * size.x, 0.05f * size.x) << "the block scales with the font size";
    text.SetFontSize(0.8f);
    Rect bounds = text.Bounds();
    EXPECT_NEAR(bounds.x + bounds.width / 2, 0.5f, 1e-3) << "centred on its object";
    EXPECT_NEAR(bounds.y + bounds.height / 2, -3, 1e-3);
    Draw();
    device->SaveFramePng(FramePath("world_text.png"));

    int white = 0, red = 0, outside = 0;
    for (float x = -2.7f; x <= 2.7f; x += 0.05f) {
        for (float y = -4.9f; y <= -1; y += 0.05f) {
            Vector3 p = camera.WorldToScreenPoint({x, y, 0});
            Color c = PixelAtScreen({p.x, p.y});
            bool lit = c.r > 0.6f;
            bool inside = x >= bounds.x && x <= bounds.XMax() && y >= bounds.y && y <= bounds.YMax();
            if (lit && !inside) {
                ++outside;
            } else if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) {
                ++white;
            } else if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) {
                ++red;
            }
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(red, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, BlurCapturesWhatLiesBehindItAndKeepsTheLastCaptureWhenSwitchedOff)
{
    Box("Left", Show(), {540, 1920}, {-270, 0}, Red);
    UIImage& right = Box("Right", Show(), {540, 1920}, {270, 0}, Blue);
    GameObject& blurObject = Element("Blur", Show(), {});
    RectTransform::Of(blurObject)->Stretch();
    UIImage& image = blurObject.AddComponent<UIImage>();
    UIBlur& blur = blurObject.AddComponent<UIBlur>();
    Box("Popup", Show(), {200, 200}, {}, White);

    // The capture frame: the image is off, the source on.
    image.SetEnabled(false);
    Draw();
    ASSERT_EQ(blur.CaptureCount(), 1);
    ASSERT_TRUE(blur.LastCapture());
    const Texture& capture = *blur.LastCapture()->GetTexture();
    EXPECT_LT(capture.Width(), 540);
    EXPECT_TRUE(ColorNear(capture.GetPixel(2, capture.Height() / 2), Red, 10));
    EXPECT_TRUE(ColorNear(capture.GetPixel(capture.Width() - 3, capture.Height() / 2), Blue, 10));
    // Blurred across the edge, and the popup drawn after the blur is not in it.
    Color edge = capture.GetPixel(capture.Width() / 2, capture.Height() / 2 - 40);
    EXPECT_GT(edge.r, 0.2f);
    EXPECT_GT(edge.b, 0.2f);
    Color centre = capture.GetPixel(capture.Width() / 2, capture.Height() / 2);
    EXPECT_LT(centre.g, 0.2f);

    // Frozen: switched off, the image shows the last capture whatever happens behind it.
    blur.SetEnabled(false);
    image.SetEnabled(true);
    right.SetColor(Green);
    Draw();
    Draw();
    EXPECT_EQ(blur.CaptureCount(), 1);
    EXPECT_EQ(image.GetSprite(), blur.LastCapture());
    Color shown = PixelAtScreen(At({400, 400}));
    EXPECT_GT(shown.b, 0.8f);
    EXPECT_LT(shown.g, 0.2f);
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 0})), White));
}

// The frame loop's headless frames: left undrawn unless read, with the layout kept as drawing keeps it, and
// drawn every frame while a blur reads them.
TEST_F(RenderTest, HeadlessFramesAreDrawnWhenReadAndWhileABlurIsOn)
{
    SceneRenderer hooked(*device);
    UIRenderPass hookedPass(hooked);
    // Without an event system, drawing is what lays the UI out.
    DestroyImmediate(*GameObject::Find("EventSystem"));
    Background(Black);
    UIImage& row = Box("Row", Show(), {400, 100}, {}, Red);
    row.gameObject().AddComponent<HorizontalLayoutGroup>();
    Box("First", *row.GetRectTransform(), {100, 100}, {}, Green);
    FrameLoop::Main().RunFrames(1);

    const int64_t drawn = device->FrameCount();
    const int64_t undrawn = hooked.FramesLeftUndrawn();
    UIImage& second = Box("Second", *row.GetRectTransform(), {100, 100}, {}, Blue);
    const Vector3 placedAt = second.transform().Position();
    FrameLoop::Main().RunFrames(3);
    EXPECT_EQ(device->FrameCount(), drawn) << "nothing read the frames";
    EXPECT_EQ(hooked.FramesLeftUndrawn(), undrawn + 3);
    EXPECT_NE(second.transform().Position(), placedAt) << "the row laid the new child out as a drawn frame does";
    const Vector3 laidOutAt = second.transform().Position();
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({-50, 0})), Blue)) << "a read draws the frame";
    EXPECT_EQ(device->FrameCount(), drawn + 1);
    EXPECT_EQ(second.transform().Position(), laidOutAt);

    GameObject& blurObject = Element("Blur", Show(), {});
    RectTransform::Of(blurObject)->Stretch();
    UIBlur& blur = blurObject.AddComponent<UIBlur>();
    FrameLoop::Main().RunFrames(4);
    EXPECT_EQ(blur.CaptureCount(), 4);
    EXPECT_EQ(hooked.FramesLeftUndrawn(), undrawn + 3);
    blur.SetEnabled(false);
    hooked.DrawNextFrame();
    FrameLoop::Main().RunFrames(2);
    EXPECT_EQ(hooked.FramesLeftUndrawn(), undrawn + 4) << "the asked-for frame is drawn, the next is not";
    EXPECT_EQ(blur.CaptureCount(), 4);
}

// Particles inside a view move with their element, in its own layout space, and are drawn in hierarchy order: an
// image added after them covers them. Switched off they stop and clear.
// A canvas through a camera is drawn right after that camera: a camera drawn later covers it, the overlay canvases
// lie over it, and with its camera off it is an overlay canvas again.
TEST_F(RenderTest, ACanvasThroughACameraDrawsRightAfterItsCamera)
{
    Camera& first = GameObject::Create("First").AddComponent<Camera>();
    first.SetBackgroundColor(Blue);
    Camera& second = GameObject::Create("Second").AddComponent<Camera>();
    second.SetDepth(1);
    second.SetBackgroundColor(Red);
    GameObject& object = GameObject::Create<RectTransform>("CameraCanvas");
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&first);
    Box("Green", *RectTransform::Of(object), {200, 200}, {}, Green);
    Box("Over", Show(), {100, 100}, {150, 0}, White);
    Box("OverTheCanvas", Show(), {40, 40}, {0, 0}, White);

    Draw();
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 60})), Red)) << "the later camera clears over it";
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({150, 0})), White));

    canvas.SetWorldCamera(&second);
    Draw();
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 60})), Green));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 0})), White)) << "the overlay canvases come after it";
    EXPECT_EQ(canvas.DrawingCamera(), &second);

    second.gameObject().SetActive(false);
    Draw();
    EXPECT_EQ(canvas.DrawingCamera(), nullptr);
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 60})), Green)) << "an overlay canvas again";
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({0, 200})), Blue));
}

TEST_F(RenderTest, ParticlesInAViewAreDrawnAroundTheirElementAndClearWhenSwitchedOff)
{
    GameObject& holder = Element("Fx", Show(), {10, 10}, {200, 0});
    UIParticleSystem& fx = holder.AddComponent<UIParticleSystem>();
    fx.Main().startSpeed = 0;
    fx.Main().startSize = 120;
    fx.Main().startLifetime = 5;
    fx.Main().rateOverTime = 0;
    fx.Main().bursts = {{0, 1}};
    fx.Main().worldSpace = true;
    fx.SetColor(Red);
    Box("Cover", Show(), {60, 60}, {-200, 0}, Blue);
    Frame(2);
    EXPECT_EQ(fx.ParticleCount(), 1);
    EXPECT_FALSE(fx.Raycast({0, 0}));
    Draw();
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({200, 0})), Red));
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({200, 80})), Black)) << "120 units across";

    RectTransform::Of(holder)->SetAnchoredPosition({-200, 0});
    Draw();
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({-200, 50})), Red)) << "moved with the element";
    EXPECT_TRUE(ColorNear(PixelAtScreen(At({-200, 0})), Blue)) << "the later sibling is drawn over it";

    holder.SetActive(false);
    EXPECT_EQ(fx.ParticleCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
    holder.SetActive(true);
    EXPECT_TRUE(fx.IsPlaying()) << "plays again when enabled";
}

TEST_F(RenderTest, DemoPanelFromItsTemplateLooksRightAndWorks)
{
    Background(Color::FromBytes(60, 120, 200));
    auto view = ViewTemplate::LoadFile(TestSupport::DemoAssets::Source() + "/views/DemoPanel.json");
    GameObject& panel = Instantiate(*view, &Show());
    Button& play = *panel.transform().Find("Panel/PlayButton")->gameObject().GetComponent<Button>();
    Slider& slider = *panel.transform().Find("Panel/VolumeSlider")->gameObject().GetComponent<Slider>();
    ScrollRect& list = *panel.transform().Find("Panel/List")->gameObject().GetComponent<ScrollRect>();
    int plays = 0;
    play.OnClick().AddListener([&] { ++plays; });
    Frame();
    Draw();
    device->SaveFramePng(FramePath("demo-panel.png"));

    // The dimmed background around the panel: half of (60, 120, 200).
    EXPECT_TRUE(ColorNear(PixelAtScreen({20, 20}), Color::FromBytes(30, 60, 100), 4));
    // The panel's light fill, its orange frame, the green button, the slider's fill and track.
    EXPECT_GT(Luminance(PixelAtScreen(At({-300, 520}))), 0.85f);
    Color frame = PixelAtScreen(At({-430, 0}));
    EXPECT_GT(frame.r, 0.7f);
    EXPECT_LT(frame.b, 0.4f);
    Color button = PixelAtScreen(At({-150, 330}));
    EXPECT_GT(button.g, button.r + 0.15f);
    EXPECT_GT(button.g, button.b + 0.15f);
    Color fill = PixelAtScreen(At({-250, 160}));
    EXPECT_GT(fill.g, fill.r);
    Color track = PixelAtScreen(At({280, 160}));
    EXPECT_LT(Luminance(track), 0.35f);
    // The title's dark letters in the upper part of the panel.
    int dark = 0;
    for (int x = -250; x < 250; x += 2) {
        if (Luminance(PixelAtScreen(At({static_cast<float>(x), 575}))) < 0.5f) {
            ++dark;
        }
    }
    EXPECT_GT(dark, 10);

    // It works: the button clicks, the slider follows a press, the list scrolls and clips.
    Tap(At({0, 330}));
    EXPECT_EQ(plays, 1);
    Tap(At({-320 + 640 * 0.25f, 160}));
    EXPECT_NEAR(slider.Value(), 0.25f, 0.02f);
    RectTransform& content = *list.Content();
    EXPECT_GT(content.Size().y, 1100);
    Swipe(At({0, -500}), At({0, -300}));
    EXPECT_GT(content.AnchoredPosition().y, 100);
    Frame(200);
    Draw();
    device->SaveFramePng(FramePath("demo-panel-scrolled.png"));
    // The items scrolled out above the list are clipped: only the panel's plain fill shows there.
    for (int x = -300; x <= 300; x += 4) {
        EXPECT_GT(Luminance(PixelAtScreen(At({static_cast<float>(x), 100}))), 0.85f) << x;
    }
}

} // namespace
} // namespace Engine::UITest
