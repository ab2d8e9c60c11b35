// Components in scenes: cameras, sprite and line renderers, lights, particles and the frame
// that draws them, built from scene and template JSON as the game builds them.
#include "RenderTestSupport.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace RenderTest;
using ::testing::AllOf;
using ::testing::HasSubstr;

const Color Red{1, 0, 0};
const Color Green{0, 1, 0};
const Color Blue{0, 0, 1};
const Color Yellow{1, 1, 0};
// This equals #CCCCCC, the ground's colour in the night scene: 204 / 255 = 0.8.
const Color Grey{0.8f, 0.8f, 0.8f};

// A headless 540 x 960 device for the 1080 x 1920 logical screen, a frame drawer that the test
// steps itself, and an atlas "test" (32 pixels a unit) behind the sprite resolver:
// "white" (1 x 1 unit), "quad" (1 x 1, quadrants red, green / blue, yellow) and "big" (4 x 4).
class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scenes and sorting layers are static state shared by the whole process, so they are
        // reset before as well as after each test. A test is then not affected by what another
        // left behind.
        SceneManager::Reset();
        SortingLayer::Reset();
        // The component types have to be registered before a scene is loaded, because the JSON
        // refers to them by name.
        RegisterRenderComponents();
        device = RenderDevice::CreateHeadless(540, 960);
        // Passing false keeps this renderer out of the frame loop, so a frame is drawn exactly
        // when a test calls RenderFrame.
        renderer = std::make_unique<SceneRenderer>(*device, false);
        Image img = Quadrants(128, 128, Color::White(), Color::White(), Color::White(), Color::White());
        Image quad = Quadrants(32, 32, Red, Green, Blue, Yellow);
        // Each 32-pixel row of the quadrant image is copied into the white one from column 32 on.
        // Rows are 32 pixels wide in the source and 128 in the target, hence the two different
        // offsets.
        for (int y = 0; y < 32; ++y) {
            std::copy_n(&quad.rgba[static_cast<size_t>(y) * 32 * 4], 32 * 4,
                        &img.rgba[(static_cast<size_t>(y) * 128 + 32) * 4]);
        }
        auto texture = Texture::FromImage(img, "test.png");
        // The sprites touch each other in this image. Smoothing would mix neighbouring texels at
        // their edges and blur the exact colours that the tests read.
        texture->SetSmooth(false);
        atlas = SpriteAtlas::Parse(R"({"image": "test.png", "pixelsPerUnit": 32, "sprites": {
                "white": {"x": 0, "y": 0, "w": 32, "h": 32},
                "quad": {"x": 32, "y": 0, "w": 32, "h": 32},
                "big": {"x": 0, "y": 32, "w": 128, "h": 96, "pixelsPerUnit": 24}}})",
                                   "test.json", [&](const std::string&) { return texture; });
        // The function is stored in static state and captures this fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        SpriteResolver::Set([this](const std::string& reference) -> std::shared_ptr<Sprite> {
            auto [atlasKey, name] = SpriteResolver::Split(reference);
            return atlasKey == "test" ? atlas->GetSprite(name) : nullptr;
        });
    }
    void TearDown() override
    {
        SceneManager::Reset();
        SpriteResolver::Clear();
        SortingLayer::Reset();
        // The default darkness is static as well, and the night test changes it. Restoring it here
        // covers tests that end early too.
        Light2D::SetDefaultDarkness({0.12f, 0.12f, 0.2f, 1});
    }

    Scene& Load(const std::string& json) { return SceneManager::LoadSceneFromJson(json, "scenes/test.json"); }
    Camera& MainCamera()
    {
        Camera* c = Camera::Main();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // The frame's colour at a world point, as the main camera shows it.
    Color AtWorld(Vector2 world) { return AtWorld(MainCamera(), world); }
    Color AtWorld(const Camera& camera, Vector2 world)
    {
        // The point goes from world units to the logical 1080 x 1920 screen through the camera,
        // and PixelAtScreen then takes it to the 540 x 960 output.
        Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0});
        return PixelAtScreen(*device, {s.x, s.y});
    }

    // The renderer is built on the device, so the device is declared first: members are destroyed
    // in reverse order and the renderer goes before it.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::shared_ptr<SpriteAtlas> atlas;
};

// A JSON fragment that the tests splice into an "objects" list. With size 5 the view is 10 units
// high and 5.625 wide, so sample points must stay within about 2.8 of the centre in x and 5 in y.
const char* CameraObject = R"({"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
    "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": "#203040"}}]})";

TEST_F(SceneRenderTest, AKnownSceneHasItsColoursWhereExpected)
{
    Load(std::string(R"({"name": "Known", "objects": [)") + CameraObject + R"(,
        {"name": "Red", "transform": {"position": [-1, 2, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white", "color": "#FF0000", "sortingOrder": 1}}]},
        {"name": "Blue", "transform": {"position": [-0.5, 2, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"atlas": "test", "name": "white"}, "color": "#0000FF", "sortingOrder": 2}}]},
        {"name": "Green", "transform": {"position": [1, 2, 0], "scale": [2, 2, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white", "color": "#00FF00"}}]},
        {"name": "Path", "components": [{"type": "LineRenderer", "fields": {
            "positions": [[-2, -2, 0], [2, -2, 0], [2, 0, 0]], "startWidth": 0.5, "endWidth": 0.5,
            "startColor": "#FFFF00", "endColor": "#FFFF00", "numCapVertices": 4, "numCornerVertices": 4}}]}]})");
    renderer->RenderFrame();
    device->SaveFramePng(FramePath("known-scene.png"));

    EXPECT_EQ(renderer->CamerasDrawnLastFrame(), 1);
    // Three sprites and one line make four; the camera object is not a renderer.
    EXPECT_EQ(renderer->RenderersDrawnLastFrame(), 4);
    EXPECT_TRUE(ColorNear(AtWorld({0, 4}), Color::FromBytes(0x20, 0x30, 0x40)));     // background
    EXPECT_TRUE(ColorNear(AtWorld({-1.3f, 2}), Red));                                // red alone
    // Red spans x -1.5 to -0.5 and blue -1 to 0, so -1.3 is covered by red alone and -0.7 by both.
    // There the higher sortingOrder has to win.
    EXPECT_TRUE(ColorNear(AtWorld({-0.7f, 2}), Blue));                               // blue sorts over red
    EXPECT_TRUE(ColorNear(AtWorld({1.8f, 2.8f}), Green));                            // scaled to 2 x 2
    EXPECT_TRUE(ColorNear(AtWorld({0, -2}), Yellow));                                // the line
    EXPECT_TRUE(ColorNear(AtWorld({-2.15f, -2}), Yellow));                           // its round cap
    EXPECT_TRUE(ColorNear(AtWorld({2, -1}), Yellow));                                // its second leg
    // Half the line's width is 0.25, so it ends at y -2.25 here, and its cap reaches x -2.25 on
    // the left.
    EXPECT_TRUE(ColorNear(AtWorld({0, -2.4f}), Color::FromBytes(0x20, 0x30, 0x40))); // beyond its width
}

TEST_F(SceneRenderTest, RenderersSortByLayerThenOrderThenCreation)
{
    // The list runs from back to front, so its order alone ranks the layers.
    SortingLayer::SetLayers({"Background", "Default", "Front"});
    struct Entry {
        const char* layer;
        int order;
        Color color;
    };
    struct Case {
        std::vector<Entry> entries; // in creation order
        Color top;
    };
    // All the sprites sit at the origin with the same size, so the colour read there is that of
    // the one drawn last. In the last row the layer puts red at the bottom despite its order of
    // 50, and within "Default" blue's 0 beats green's -1.
    const Case cases[] = {
        {{{"Default", 0, Red}, {"Default", 0, Green}}, Green}, // later made, drawn later
        {{{"Default", 5, Red}, {"Default", 0, Green}}, Red},   // order wins over creation
        {{{"Front", -10, Red}, {"Default", 99, Green}}, Red},  // layer wins over order
        {{{"Default", 0, Blue}, {"Background", 50, Red}, {"Default", -1, Green}}, Blue},
    };
    for (const Case& c : cases) {
        // Without a reset the sprites of the previous case would still be at the origin and could
        // cover this one's.
        SceneManager::Reset();
        Load(std::string(R"({"name": "S", "objects": [)") + CameraObject + "]}");
        for (const Entry& e : c.entries) {
            auto& go = GameObject::Create("Sprite");
            auto& sr = go.AddComponent<SpriteRenderer>();
            sr.SetSprite(atlas->RequireSprite("white"));
            sr.SetColor(e.color);
            sr.SetSortingLayerName(e.layer);
            sr.SetSortingOrder(e.order);
        }
        renderer->RenderFrame();
        EXPECT_TRUE(ColorNear(AtWorld({0, 0}), c.top));
    }
    // An unknown layer is refused by the setter itself, so the mistake surfaces where it is made
    // and not later while sorting a frame.
    EXPECT_THROW(GameObject::Create("x").AddComponent<SpriteRenderer>().SetSortingLayerName("Nope"), ArgumentException);
}

TEST_F(SceneRenderTest, FlipsAndAHalfTurnAboutYMirror)
{
    Load(std::string(R"({"name": "S", "objects": [)") + CameraObject + R"(,
        {"name": "Plain", "transform": {"position": [-2, 0, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/quad"}}]},
        {"name": "FlipX", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/quad", "flipX": true}}]},
        {"name": "TurnedY", "transform": {"position": [2, 0, 0], "rotation": [0, 180, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/quad"}}]}]})");
    renderer->RenderFrame();
    device->SaveFramePng(FramePath("flips.png"));
    EXPECT_TRUE(ColorNear(AtWorld({-2.25f, 0.25f}), Red));
    EXPECT_TRUE(ColorNear(AtWorld({-1.75f, 0.25f}), Green));
    // Red is at the top left of the unflipped sprite. Mirrored in x, green takes its place and
    // blue moves from the bottom left to the bottom right. The half turn about y has to give the
    // same picture, and the sprite must still be drawn although its back faces the camera.
    EXPECT_TRUE(ColorNear(AtWorld({-0.25f, 0.25f}), Green));
    EXPECT_TRUE(ColorNear(AtWorld({0.25f, -0.25f}), Blue));
    EXPECT_TRUE(ColorNear(AtWorld({1.75f, 0.25f}), Green));
    EXPECT_TRUE(ColorNear(AtWorld({2.25f, -0.25f}), Blue));
}

TEST_F(SceneRenderTest, SlicedSpritesHaveTheirSizeAndBounds)
{
    auto& go = GameObject::Create("Panel");
    go.transform().SetPosition({1, 1, 0});
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.SetSprite(atlas->RequireSprite("big")); // 128 x 96 px at 24 px a unit: 5.33 x 4
    EXPECT_NEAR(sr.Bounds().width, 128.0f / 24, 1e-4f);
    EXPECT_NEAR(sr.Bounds().height, 4, 1e-4f);
    sr.SetDrawMode(SpriteDrawMode::Sliced);
    EXPECT_EQ(sr.Size(), sr.GetSprite()->Size()); // no size: the sprite's own
    sr.SetSize({3, 1});
    // The size replaces the sprite's own in sliced mode. 3 x 1 centred on (1, 1) starts at (-0.5,
    // 0.5). Doubling the x scale widens it about the pivot to 6, from -2 to 4.
    EXPECT_EQ(sr.Bounds(), (Rect{-0.5f, 0.5f, 3, 1}));
    go.transform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(sr.Bounds(), (Rect{-2, 0.5f, 6, 1}));
}

TEST_F(SceneRenderTest, CameraConvertsBetweenScreenAndWorld)
{
    Load(std::string(R"({"name": "S", "objects": [)") + CameraObject + R"(,
        {"name": "Other", "transform": {"position": [3, 4, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 2.5}}]}]})");
    Camera& main = MainCamera();
    // Two cameras are active, and the tag decides which one is the main camera.
    EXPECT_EQ(main.gameObject().Name(), "Main Camera");
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    EXPECT_FLOAT_EQ(main.Aspect(), 1080.0f / 1920.0f);
    Vector3 corner = main.ScreenToWorldPoint({1080, 0, 10}); // top-right corner of the screen
    // The view is 5 units from centre to top, and 5 * 1080 / 1920 = 2.8125 to the side. The aspect
    // comes from the logical screen, not from the size of the output.
    EXPECT_NEAR(corner.x, 5 * 1080.0f / 1920.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 5, 1e-5f);
    EXPECT_NEAR(corner.z, 0, 1e-6f);
    Camera& other = *GameObject::Find("Other")->GetComponent<Camera>();
    for (Vector3 s : {Vector3{0, 0, 10}, Vector3{123.5f, 1777.25f, 10}, Vector3{1080, 1920, 3}}) {
        for (Camera* cam : {&main, &other}) {
            Vector3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s));
            EXPECT_NEAR(back.x, s.x, 1e-3f);
            EXPECT_NEAR(back.y, s.y, 1e-3f);
            EXPECT_NEAR(back.z, s.z, 1e-5f);
        }
    }
    Vector3 centre = other.ScreenToWorldPoint({540, 960, 0});
    EXPECT_NEAR(centre.x, 3, 1e-5f);
    EXPECT_NEAR(centre.y, 4, 1e-5f);

    main.gameObject().SetActive(false);
    // An inactive camera no longer counts, and the remaining one lacks the tag, so the answer is
    // null and not just any camera.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(SceneRenderTest, OverlayCamerasDrawOverTheirBaseInStackOrder)
{
    Load(std::string(R"({"name": "S", "objects": [
        {"name": "Game", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": "#000000",
                          "cullingMask": 1, "cameraStack": [{"ref": "UI"}, {"ref": "Top"}]}}]},
        {"name": "UI", "transform": {"position": [100, 0, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 10, "renderType": "Overlay", "cullingMask": 32}}]},
        {"name": "Top", "transform": {"position": [100, 0, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 10, "renderType": "Overlay", "cullingMask": 64}}]},
        {"name": "Loose", "transform": {"position": [100, 0, -10]},
         "components": [{"type": "Camera", "fields": {"orthographicSize": 10, "renderType": "Overlay", "cullingMask": 128, "depth": 5}}]},
        {"name": "World", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/big", "color": "#FF0000"}}]},
        {"name": "Panel", "layer": 5, "transform": {"position": [100, 0, 0]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white", "color": "#00FF00", "sortingOrder": -100}}]},
        {"name": "Badge", "layer": 6, "transform": {"position": [100, 0, 0], "scale": [0.5, 0.5, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white", "color": "#0000FF", "sortingOrder": -200}}]},
        {"name": "Corner", "layer": 7, "transform": {"position": [100.5, 0, 0], "scale": [0.2, 0.2, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white", "color": "#FFFF00"}}]}
        ]})"));
    renderer->RenderFrame();
    device->SaveFramePng(FramePath("camera-stack.png"));
    // The game camera, its two stacked overlays and the overlay that belongs to no stack are each
    // drawn once. Their masks are single bits: 1 is layer 0, 32 layer 5, 64 layer 6 and 128 layer
    // 7, so each camera sees exactly one of the sprites.
    EXPECT_EQ(renderer->CamerasDrawnLastFrame(), 4);
    Camera& game = MainCamera();
    Camera& ui = *GameObject::Find("UI")->GetComponent<Camera>();
    // The UI camera shows its panel (1 unit of its 20-unit view) over the game's red sprite,
    // the second overlay its badge over that, whatever the sorting orders say; the overlays do
    // not clear what the game camera drew.
    EXPECT_TRUE(ColorNear(AtWorld(ui, {100.3f, 0.3f}), Green));
    // The badge is scaled to half a unit and reaches 0.25 from its centre, so 100.1 lies on it
    // while 100.3 shows the panel. The badge wins despite its lower sorting order, because orders
    // are compared within one camera's drawing.
    EXPECT_TRUE(ColorNear(AtWorld(ui, {100.1f, 0.1f}), Blue));
    EXPECT_TRUE(ColorNear(AtWorld(game, {1.9f, 1.5f}), Red));
    EXPECT_TRUE(ColorNear(AtWorld(game, {0, 4}), Color::Black()));
    // The overlay in no stack draws after all of them.
    EXPECT_TRUE(ColorNear(AtWorld(ui, {100.5f, 0}), Yellow));

    // A destroyed overlay drops out of the stack; the frame still draws.
    DestroyImmediate(&ui.gameObject());
    renderer->RenderFrame();
    EXPECT_EQ(renderer->CamerasDrawnLastFrame(), 3);
    EXPECT_TRUE(ColorNear(AtWorld(game, {0.3f, 0.3f}), Red));
}

TEST_F(SceneRenderTest, NightIsDarkAwayFromThePointLights)
{
    const std::string scene = std::string(R"({"name": "Night", "objects": [)") + CameraObject + R"(,
        {"name": "Ground", "transform": {"scale": [3, 2, 1]},
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/big", "color": "#CCCCCC"}}]},
        {"name": "Global", "components": [{"type": "Light2D", "fields": {"lightType": "Global", "color": "#FFFFFF", "intensity": 0.1}}]},
        {"name": "Lamp", "transform": {"position": [-1.5, 1, 0]},
         "components": [{"type": "Light2D", "fields": {"pointLightInnerRadius": 0.5, "pointLightOuterRadius": 1.5}}]},
        {"name": "Warm", "transform": {"position": [1.5, -3, 0]}, "layer": 4,
         "components": [{"type": "Light2D", "fields": {"color": "#FF8000", "pointLightInnerRadius": 0.5, "pointLightOuterRadius": 1}}]}]})";
    Load(scene);
    // The camera sees every layer but 4: the warm light shines for another camera only.
    MainCamera().SetCullingMask(~(1u << 4));
    renderer->RenderFrame();
    device->SaveFramePng(FramePath("night.png"));
    EXPECT_EQ(renderer->LightPassesLastFrame(), 1);
    EXPECT_TRUE(ColorNear(AtWorld({-1.5f, 1}), Grey));    // at the light
    // This point is sqrt(0.4² + 0.2²), about 0.45, from the lamp and so within the inner radius of
    // 0.5. The next sample is 1 unit away, between 0.5 and the outer 1.5.
    EXPECT_TRUE(ColorNear(AtWorld({-1.1f, 1.2f}), Grey)); // within its inner radius
    float falloff = Luminance(AtWorld({-0.5f, 1}));       // between the radii
    EXPECT_GT(falloff, 0.1f);
    EXPECT_LT(falloff, 0.75f);
    EXPECT_TRUE(ColorNear(AtWorld({2, 3.5f}), Grey * Color{0.1f, 0.1f, 0.1f}, 4));  // far away: darkness
    EXPECT_TRUE(ColorNear(AtWorld({1.5f, -3}), Grey * Color{0.1f, 0.1f, 0.1f}, 4)); // unseen warm light
    // The ground is 4 units high and scaled by 2, so it ends at y 4. At 4.5 the bare background
    // shows, and the light has to cover that as well.
    EXPECT_LT(Luminance(AtWorld({0, 4.5f})), 0.05f); // the background above the ground is darkened too

    // Without a global light the default darkness holds; without any light, day.
    DestroyImmediate(GameObject::Find("Global"));
    Light2D::SetDefaultDarkness({0.25f, 0.25f, 0.25f});
    renderer->RenderFrame();
    // The darkness multiplies the ground's grey: 0.8 * 0.25 = 0.2. The lamp still shines, so the
    // light pass runs, with the default in place of the missing global light.
    EXPECT_TRUE(ColorNear(AtWorld({2, 3.5f}), Grey * Color{0.25f, 0.25f, 0.25f}, 4));
    GameObject::Find("Lamp")->SetActive(false);
    DestroyImmediate(GameObject::Find("Warm"));
    renderer->RenderFrame();
    // One light is switched off and the other destroyed; either way it no longer counts. The pass
    // is then skipped completely, so the default darkness is not applied to a scene that has no
    // lights.
    EXPECT_EQ(renderer->LightPassesLastFrame(), 0);
    EXPECT_TRUE(ColorNear(AtWorld({2, 3.5f}), Grey));
}

TEST_F(SceneRenderTest, TemplateErrorsNameTheFileTheFieldAndTheSprite)
{
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"({"sprite": "test/nope"})", "'nope'"},
        {R"({"sprite": "elsewhere/boy"})", "'elsewhere'"},
        {R"({"sprite": 12})", "a sprite reference"},
        {R"({"sortingLayer": "Sky"})", "unknown sorting layer \"Sky\""},
        {R"({"drawMode": "Tiled"})", "one of: Simple, Sliced"},
    };
    for (const Case& c : cases) {
        std::string json =
            std::string(R"({"name": "Boy", "components": [{"type": "SpriteRenderer", "fields": )") + c.fields + "}]}";
        try {
            ObjectTemplate::Parse(json, "templates/boy.json");
            ADD_FAILURE() << "accepted " << c.fields;
        } catch (const FormatException& e) {
            // The message needs all three parts: the file, the field's place inside it and the
            // cause. The FormatException type matters too, since another exception would escape
            // this handler and fail the test.
            EXPECT_THAT(e.what(), AllOf(HasSubstr("templates/boy.json"), HasSubstr("fields."), HasSubstr(c.message)))
                << c.fields;
        }
    }
    // This is the state at start-up before a resolver has been set. A sprite reference read then
    // has to fail with a clear reason and must not leave the renderer without a sprite.
    SpriteResolver::Clear();
    try {
        ObjectTemplate::Parse(R"({"components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white"}}]})",
                              "templates/early.json");
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("No sprite resolver"), HasSubstr("test/white")));
    }
}

TEST_F(SceneRenderTest, LinePositionsAndColours)
{
    auto tpl = ObjectTemplate::Parse(R"({"name": "Line", "components": [{"type": "LineRenderer", "fields": {
        "positions": [[0, 0, 0]], "startWidth": 0.12, "endWidth": 0.12, "numCapVertices": 5,
        "textureMode": "Tile", "texture": "test/white", "colorGradient": ["#FF0000", "#00FF00", "#0000FF"]}}]})",
                                     "templates/line.json");
    LineRenderer& line = *Instantiate(*tpl).GetComponent<LineRenderer>();
    EXPECT_EQ(line.PositionCount(), 1);
    EXPECT_EQ(line.NumCapVertices(), 5);
    EXPECT_EQ(line.TextureMode(), LineTextureMode::Tile);
    // Three colours are spread evenly over the line, so the middle one sits exactly at 0.5.
    EXPECT_EQ(line.GetColorGradient().Evaluate(0.5f), Green);
    line.SetPositionCount(3);
    // Growing from 1 to 3 positions fills the new ones with zero, so they can be read before they
    // are set.
    EXPECT_EQ(line.GetPosition(2), Vector3::Zero());
    line.SetPosition(2, {1, 2, 0});
    EXPECT_EQ(line.GetPosition(2), (Vector3{1, 2, 0}));
    // With three positions the valid indices are 0 to 2, so the count itself is the first bad one.
    EXPECT_THROW(line.SetPosition(3, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(line.GetPosition(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(line.SetPositionCount(-1), ArgumentOutOfRangeException);
    line.SetStartColor(Yellow);
    line.SetEndColor(Yellow);
    EXPECT_EQ(line.StartColor(), Yellow);
    EXPECT_EQ(line.EndColor(), Yellow);
    line.SetPositionCount(1); // back to the start point only
    EXPECT_EQ(line.GetPosition(0), Vector3::Zero());
}

TEST_F(SceneRenderTest, ParticlesPlayWhenEnabledSimulateEachFrameAndDraw)
{
    // Without the second argument this renderer joins the frame loop. The fixture's own renderer
    // does not, so the counts below belong to this one.
    SceneRenderer hooked(*device); // drawn and presented by the frame loop
    Load(std::string(R"({"name": "Win", "objects": [)") + CameraObject + R"(,
        {"name": "Confetti", "transform": {"position": [1, 1, 0]}, "components": [{"type": "ParticleSystem", "fields": {
            "duration": 1, "looping": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
            "startLifetime": [2, 3], "startSpeed": 0, "startSize": 0.5, "startColor": "#FF00FF",
            "shape": "Circle", "radius": 0.1, "randomSeed": 42}}]}]})");
    ParticleSystem& ps = *GameObject::Find("Confetti")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps.IsPlaying()); // play on awake
    int64_t framesBefore = device->FrameCount();
    FrameLoop::Main().RunFrames(3, 0.1);
    // Headless, the frames are simulated but drawn only when read.
    EXPECT_EQ(device->FrameCount(), framesBefore);
    EXPECT_EQ(hooked.FramesLeftUndrawn(), 3);
    // The single burst of 30 fired at time 0. Three steps of 0.1 s are well short of the shortest
    // lifetime of 2 s, so none has died.
    EXPECT_EQ(ps.ParticleCount(), 30);
    // Reading the pixel is what makes the pending frame be drawn, which is why the frame count on
    // the next line has risen by one and not by three.
    EXPECT_TRUE(ColorNear(AtWorld({1, 1}), {1, 0, 1}));
    EXPECT_EQ(device->FrameCount(), framesBefore + 1);
    device->SaveFramePng(FramePath("particles.png"));

    // Read, move, write back (how the coin shower pulls its particles to the counter).
    std::vector<Particle> particles;
    ASSERT_EQ(ps.GetParticles(particles), 30);
    for (Particle& p : particles) {
        p.position = {-2, -3, 0};
    }
    ps.SetParticles(particles, static_cast<int>(particles.size()));
    // Written particles show up only in a later frame. Without this step the read below would
    // still return the picture that was already drawn.
    FrameLoop::Main().RunFrames(1, 0.1);
    EXPECT_TRUE(ColorNear(AtWorld({-2, -3}), {1, 0, 1}));
    EXPECT_FALSE(ColorNear(AtWorld({1, 1}), {1, 0, 1}));

    ps.gameObject().SetActive(false);
    // Disabling clears the particles as well as stopping them, so enabling again starts from the
    // beginning and not from a frozen cloud.
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    ps.gameObject().SetActive(true); // enabled again: plays again
    EXPECT_TRUE(ps.IsPlaying());
}

// A renderer that fails: the frame logs it and draws the others.
class FailingRenderer : public Renderer {
public:
    // These bounds cover the camera's whole view, so the renderer cannot be left out as lying off
    // screen and Render is sure to be reached.
    Rect Bounds() const override { return {-100, -100, 200, 200}; }
    void Render(RenderContext&) override { throw InvalidOperationException("broken on purpose"); }
};

TEST_F(SceneRenderTest, AFailingRendererIsLoggedAndTheFrameGoesOn)
{
    Load(std::string(R"({"name": "S", "objects": [)") + CameraObject + R"(,
        {"name": "Fine", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "test/white", "color": "#00FF00", "sortingOrder": 1}}]}]})");
    GameObject::Create("Broken").AddComponent<FailingRenderer>();
    // The capture has to exist before the frame is drawn in order to collect what is logged. The
    // log must give both the object's name and the exception's text, since the exception itself
    // does not reach the caller.
    LogCapture log;
    renderer->RenderFrame();
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_TRUE(log.Contains("broken on purpose"));
    EXPECT_TRUE(ColorNear(AtWorld({0, 0}), Green));
}

} // namespace
} // namespace Engine
