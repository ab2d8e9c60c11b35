// The drawing backend without the object model: device, painter, camera maths, atlases, lines,
// lighting and particles.
#include "RenderTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/render/CameraView.h"
#include "engine/render/LineMesh.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace Engine {
namespace {

using namespace RenderTest;
using ::testing::AllOf;
using ::testing::HasSubstr;

// Each colour uses channels of exactly 0 or 1, so a swapped or leaking channel moves a byte by
// 255, far beyond the tolerance of 3 that ColorNear allows by default.
const Color Red{1, 0, 0};
const Color Green{0, 1, 0};
const Color Blue{0, 0, 1};
const Color Yellow{1, 1, 0};

// ---- camera maths ----------------------------------------------------------------------------

TEST(CameraView, ScreenAndWorldRoundTrip)
{
    struct Case {
        Vector3 position;
        float size;
        float screenW;
        float screenH;
    };
    // The cameras vary position, zoom, screen size and aspect, including a landscape screen and
    // fractional values, so that a term dropped from one direction of the mapping cannot cancel
    // out in the other.
    const Case cameras[] = {
        {{0, 0, -10}, 5, 1080, 1920},
        {{3.25f, -7.5f, -10}, 6.83f, 1080, 1920},
        {{-120.5f, 44.0f, -1}, 0.75f, 540, 960},
        {{0.1f, 0.2f, -10}, 12, 1920, 1080},
    };
    // All cameras get the same points, so (1080, 1920) lies outside the 540 x 960 screen and (-40,
    // 2500) lies outside the three portrait ones. The round trip must still hold there, which
    // means that neither direction may clamp to the screen. The differing z values check that
    // depth survives too.
    const Vector3 screenPoints[] = {{0, 0, 10}, {1080, 1920, 10}, {540, 960, 0}, {17.5f, 1333.25f, 3}, {-40, 2500, 10}};
    for (const Case& c : cameras) {
        CameraView view{c.position, c.size, c.screenW, c.screenH};
        for (Vector3 s : screenPoints) {
            Vector3 world = view.ScreenToWorldPoint(s);
            Vector3 back = view.WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 1e-3f);
            EXPECT_NEAR(back.y, s.y, 1e-3f);
            EXPECT_FLOAT_EQ(back.z, s.z);
            // The second trip starts from the computed point instead of the given one, so it
            // checks the opposite order, world to screen to world. World tolerances are tighter
            // than pixel tolerances because a world unit spans many pixels.
            Vector3 again = view.ScreenToWorldPoint(back);
            EXPECT_NEAR(again.x, world.x, 1e-4f);
            EXPECT_NEAR(again.y, world.y, 1e-4f);
        }
    }
}

TEST(CameraView, ScreenOriginIsTheTopLeftOfTheView)
{
    CameraView view{{2, 1, -10}, 5, 1080, 1920};
    // The camera size is half the view height: size 5 gives 10 units of height and 10 * 1080 /
    // 1920 = 5.625 of width. Centred on (2, 1), the view starts at x = 2 - 2.8125 = -0.8125 and
    // its top is y = 6. World y runs up while screen y runs down, so screen y 0 meets YMax.
    Rect bounds = view.WorldBounds();
    Vector3 topLeft = view.ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(topLeft.x, bounds.x, 1e-5f);
    EXPECT_NEAR(topLeft.y, bounds.YMax(), 1e-5f);
    EXPECT_NEAR(topLeft.z, 0, 1e-6f); // camera z -10 plus 10 in front
    Vector3 centre = view.ScreenToWorldPoint({540, 960, 0});
    EXPECT_NEAR(centre.x, 2, 1e-5f);
    EXPECT_NEAR(centre.y, 1, 1e-5f);
    EXPECT_NEAR(bounds.height, 10, 1e-5f);
    EXPECT_NEAR(bounds.width, 10 * 1080.0f / 1920.0f, 1e-4f);
    // Drawing uses the same mapping.
    Vector2 p = view.WorldToScreen().Apply({4, -2});
    // At 1920 / 10 = 192 pixels a unit, world (4, -2) is 2 units right of and 3 below the camera,
    // so both ways should give about (540 + 384, 960 + 576) = (924, 1536). If they differed,
    // sprites would be drawn away from where input and lookups place them.
    Vector3 q = view.WorldToScreenPoint({4, -2, 0});
    EXPECT_NEAR(p.x, q.x, 1e-3f);
    EXPECT_NEAR(p.y, q.y, 1e-3f);
}

// ---- device ----------------------------------------------------------------------------------

TEST(RenderDevice, FitsTheLogicalScreenIntoTheOutput)
{
    // Without further arguments the logical screen is 1080 x 1920, so this output has the same
    // shape at half the size and needs no bars.
    auto half = RenderDevice::CreateHeadless(540, 960);
    EXPECT_FLOAT_EQ(half->ScreenScale(), 0.5f);
    EXPECT_EQ(half->Viewport(), (Rect{0, 0, 540, 960}));
    EXPECT_EQ(half->ScreenToOutput({1080, 1920}), (Vector2{540, 960}));

    auto wide = RenderDevice::CreateHeadless(700, 960); // bars left and right
    // The scale is the smaller of 700 / 1080 and 960 / 1920, which is 0.5. The picture is then 540
    // wide and the remaining 160 columns are split into bars of 80.
    EXPECT_FLOAT_EQ(wide->ScreenScale(), 0.5f);
    EXPECT_EQ(wide->Viewport(), (Rect{80, 0, 540, 960}));
    Vector2 screen{333, 1444};
    Vector2 out = wide->ScreenToOutput(screen);
    // The bar's offset is added after scaling: 80 + 333 * 0.5 = 246.5 and 1444 * 0.5 = 722.
    // OutputToScreen has to subtract it before dividing, or the round trip on the next line misses
    // by 160 logical pixels.
    EXPECT_EQ(out, (Vector2{80 + 166.5f, 722}));
    EXPECT_EQ(wide->OutputToScreen(out), screen);

    wide->BeginFrame();
    Painter& p = wide->GetPainter();
    p.FillRect({0, 0, 1080, 1920}, Yellow); // the whole logical screen, nothing more
    // The picture covers columns 80 to 619, so these four reads sit on both sides of each edge and
    // catch an error of a single pixel.
    EXPECT_TRUE(ColorNear(wide->ReadPixel(79, 500), Color::Black()));
    EXPECT_TRUE(ColorNear(wide->ReadPixel(80, 500), Yellow));
    EXPECT_TRUE(ColorNear(wide->ReadPixel(619, 500), Yellow));
    EXPECT_TRUE(ColorNear(wide->ReadPixel(620, 500), Color::Black()));
    // Valid columns are 0 to 699. The width itself is the first bad index, and reading there has
    // to throw instead of returning some colour.
    EXPECT_THROW(wide->ReadPixel(700, 0), ArgumentOutOfRangeException);
    // The first device is still alive here, so this shows that creating a later device makes that
    // one current.
    EXPECT_EQ(RenderDevice::Current(), wide.get());
}

// The fit keeps the screen's shape whatever the frame's, and maps back to the logical point; in a window
// it is measured in the window's points, which a high-density display halves against the drawable pixels.
TEST(ScreenFit, KeepsTheScreenWholeAndCentredAndMapsBack)
{
    struct Case {
        const char* name;
        Vector2 points;
        Vector2 drawable;
        ScreenFit expected;
    };
    // The spare space is halved on the side that has it: (1000 - 540) / 2 = 230 and (1200 - 960) /
    // 2 = 120. For one pixel the scale is 1 / 1920, the width 1080 / 1920 = 0.5625 and the offset
    // (1 - 0.5625) / 2 = 0.21875, so the viewport must not be rounded to whole pixels. The
    // high-density row doubles the drawable yet expects the same numbers as "wide".
    const Case cases[] = {
        {"exact", {540, 960}, {540, 960}, {{0, 0, 540, 960}, 0.5f}},
        {"wide", {1000, 960}, {1000, 960}, {{230, 0, 540, 960}, 0.5f}},
        {"tall", {540, 1200}, {540, 1200}, {{0, 120, 540, 960}, 0.5f}},
        {"one pixel", {1, 1}, {1, 1}, {{0.21875f, 0, 0.5625f, 1}, 1 / 1920.0f}},
        {"high density, wide", {1000, 960}, {2000, 1920}, {{230, 0, 540, 960}, 0.5f}},
    };
    const Vector2 screen{1080, 1920};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFit fit = ScreenFit::InWindow(screen, c.points, c.drawable);
        EXPECT_NEAR(fit.viewport.x, c.expected.viewport.x, 1e-4f);
        EXPECT_NEAR(fit.viewport.y, c.expected.viewport.y, 1e-4f);
        EXPECT_NEAR(fit.viewport.width, c.expected.viewport.width, 1e-4f);
        EXPECT_NEAR(fit.viewport.height, c.expected.viewport.height, 1e-4f);
        EXPECT_NEAR(fit.scale, c.expected.scale, 1e-6f);
        // Cross-multiplying checks the 9:16 shape without a division: 540 * 16 and 960 * 9 are
        // both 8640.
        EXPECT_NEAR(fit.viewport.width * 16, fit.viewport.height * 9, 1e-3f) << "the portrait shape";
        Vector2 back = fit.ToScreen(fit.FromScreen({333, 1444}));
        EXPECT_NEAR(back.x, 333, 1e-2f);
        EXPECT_NEAR(back.y, 1444, 1e-2f);
    }
}

TEST(RenderDevice, ScreenRectanglesRunDownFromTheTop)
{
    auto device = RenderDevice::CreateHeadless(540, 960);
    device->BeginFrame();
    // 200 logical rows at scale 0.5 become output rows 0 to 99, so row 99 is still red and row 101
    // is clear. If y ran up, the band would be at the bottom and row 10 would be black.
    device->GetPainter().FillRect({0, 0, 1080, 200}, Red); // a band along the top edge
    EXPECT_TRUE(ColorNear(device->ReadPixel(270, 10), Red));
    EXPECT_TRUE(ColorNear(device->ReadPixel(270, 99), Red));
    EXPECT_TRUE(ColorNear(device->ReadPixel(270, 101), Color::Black()));
}

TEST(RenderDevice, SavesAndCapturesTheFrame)
{
    // The last two arguments set the logical screen. Making it equal to the output gives a scale
    // of 1, so the rectangles below are in plain image pixels.
    auto device = RenderDevice::CreateHeadless(60, 100, 60, 100);
    device->BeginFrame();
    device->GetPainter().FillRect({0, 0, 30, 100}, Red);
    device->GetPainter().FillRect({30, 0, 30, 100}, Blue);
    std::string path = FramePath("save-and-capture.png");
    device->SaveFramePng(path);
    auto saved = Texture::FromFile(path);
    ASSERT_EQ(saved->Width(), 60);
    ASSERT_EQ(saved->Height(), 100);
    EXPECT_TRUE(ColorNear(saved->GetPixel(5, 50), Red));
    EXPECT_TRUE(ColorNear(saved->GetPixel(55, 50), Blue));

    // The capture is taken after the save, so saving must leave the frame readable. Reading near
    // the top right checks another spot than the reads from the file.
    auto capture = device->CaptureFrame();
    EXPECT_EQ(capture->Width(), 60);
    EXPECT_TRUE(ColorNear(capture->GetPixel(55, 5), Blue));

    // A try block is used instead of EXPECT_THROW because the message is checked as well: it has
    // to carry the path, or a failed save could not be traced to its file.
    try {
        device->SaveFramePng("/nonexistent-folder/frame.png");
        FAIL() << "saving into a missing folder must fail";
    } catch (const IOException& e) {
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent-folder/frame.png"));
    }
}

TEST(RenderDevice, AWindowDrawsThroughItsFrameTexture)
{
    // The final 0 tells setenv to keep a driver that is already chosen. The call has to come
    // before CreateWindowed, since SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0); // as ctest runs the tests; never a real display
    std::unique_ptr<RenderDevice> device;
    try {
        device = RenderDevice::CreateWindowed("render test", 270, 480);
    } catch (const InvalidOperationException& e) {
        // A machine on which no window can be made skips the test instead of failing it.
        // GTEST_SKIP returns from the test, so the checks below never see a null device.
        GTEST_SKIP() << "no video driver: " << e.what();
    }
    EXPECT_FALSE(device->IsHeadless());
    EXPECT_EQ(device->OutputWidth(), 270);
    EXPECT_FLOAT_EQ(device->ScreenScale(), 0.25f);
    device->BeginFrame();
    // The upper half of the logical screen at scale 270 / 1080 = 0.25 covers output rows 0 to 239.
    // Row 10 is therefore red and row 470 stays black, before and after Present.
    device->GetPainter().FillRect({0, 0, 1080, 960}, Red);
    EXPECT_TRUE(ColorNear(device->ReadPixel(10, 10), Red));
    device->Present(); // the frame stays readable after it is shown
    EXPECT_TRUE(ColorNear(device->ReadPixel(10, 10), Red));
    EXPECT_TRUE(ColorNear(device->ReadPixel(10, 470), Color::Black()));
    EXPECT_EQ(device->CaptureFrame()->Width(), 270);
    RenderDevice::WindowMapping mapping = device->GetWindowMapping();
    EXPECT_FLOAT_EQ(mapping.scale, 0.25f);
    EXPECT_EQ(mapping.windowSize, (Vector2{270, 480}));
    // The window's middle maps back by dividing by the scale: 135 / 0.25 = 540 and 240 / 0.25 =
    // 960. There is no bar to subtract, as 270 x 480 already has the screen's shape.
    EXPECT_EQ(device->WindowToScreen({135, 240}), (Vector2{540, 960}));
}

TEST(Texture, BadImageBytesNameTheImage)
{
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    try {
        // The bytes carry no path of their own, so the name passed beside them is what lets the
        // error point at the image.
        Texture::FromImageBytes(junk, "art/broken.png");
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_THAT(e.what(), HasSubstr("art/broken.png"));
    }
    // A file that cannot be opened is an IOException, while bytes that can be read but not decoded
    // are a FormatException. Callers can tell a missing image from a damaged one by the type.
    EXPECT_THROW(Texture::FromFile("/no/such/image.png"), IOException);
}

// Decodes run on the thread pool's workers, which SDL did not make: a failed one must not leave SDL's
// thread-local error text there (it would never be freed).
TEST(Texture, ATruncatedImageFailsOnAWorkerAndLeavesNothingBehind)
{
    auto device = RenderDevice::CreateHeadless(64, 64, 64, 64);
    device->BeginFrame();
    device->GetPainter().FillRect({0, 0, 32, 64}, Red);
    const std::string path = FramePath("truncated.png");
    device->SaveFramePng(path);
    std::vector<uint8_t> bytes;
    {
        // The inner block closes the reader before the same file is rewritten below.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // More than 100 bytes leaves at least 50 after halving, which is past the 8-byte PNG signature
    // and the 25-byte header chunk. The decoder therefore recognises the image and fails later, in
    // the cut data, not at the first bytes as the junk test does.
    ASSERT_GT(bytes.size(), 100u);
    bytes.resize(bytes.size() / 2);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the worker reads the complete truncated version.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    std::vector<std::string> messages;
    std::string leftBehind;
    std::thread worker([&] {
        // Each pass adds two messages, first from memory and then from the file, so even indices
        // belong to FromImageBytes and odd ones to FromFile. Three passes give the 6 expected
        // below. Repeating also shows that one failure does not disturb the next decode on the
        // same thread.
        for (int attempt = 0; attempt < 3; ++attempt) {
            try {
                Texture::FromImageBytes(bytes, "art/truncated.png");
            } catch (const FormatException& e) {
                messages.emplace_back(e.what());
            }
            try {
                Texture::FromFile(path);
            } catch (const FormatException& e) {
                messages.emplace_back(e.what());
            }
        }
        // SDL keeps its error text per thread, so it has to be read here on the worker; the test's
        // own thread would show a different text.
        leftBehind = SDL_GetError();
        SDL_TLSCleanup(); // what this check itself made
    });
    // The worker writes to messages and leftBehind by reference without a lock. Joining first is
    // what makes it valid for this thread to read them.
    worker.join();
    // This is an ASSERT because the lines below index the vector, which would be out of range if a
    // decode had not failed.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_THAT(messages[0], HasSubstr("art/truncated.png"));
    EXPECT_THAT(messages[1], HasSubstr("truncated.png"));
    EXPECT_THAT(messages[1], HasSubstr("cannot be decoded"));
    EXPECT_EQ(leftBehind, "");
}

// ---- sprites ---------------------------------------------------------------------------------

// A device whose logical screen is its output, and a camera over (-5..5, -5..5) world units on a
// 100 x 100 screen: 10 pixels a unit, world (0, 0) at pixel (50, 50).
class PainterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = RenderDevice::CreateHeadless(100, 100, 100, 100);
        NewFrame();
    }
    // A cleared frame with the painter in world space.
    void NewFrame()
    {
        device->BeginFrame();
        CameraView view{{0, 0, -10}, 5, 100, 100};
        // The product applies from right to left: the camera takes world units to logical pixels,
        // then ScreenTransform takes those to output pixels. It has to be set after BeginFrame,
        // since a new frame starts with the painter in screen coordinates.
        painter().SetTransform(painter().ScreenTransform() * view.WorldToScreen());
    }
    Painter& painter() { return device->GetPainter(); }
    // Coordinates are output pixels with y running down, so world (x, y) is read at (50 + 10x, 50
    // - 10y).
    Color At(int x, int y) { return device->ReadPixel(x, y); }

    std::unique_ptr<RenderDevice> device;
};

TEST_F(PainterFixture, SpritesAreUprightAtTheirPivotAndFlip)
{
    auto texture = Texture::FromImage(Quadrants(20, 20, Red, Green, Blue, Yellow), "quadrants");
    // Without smoothing each pixel takes one texel unmixed, so the quadrants keep their exact
    // colours up to their edges.
    texture->SetSmooth(false);
    // 20 px at 10 px a unit: a 2 x 2 unit sprite, pivot at its bottom-left corner.
    Sprite sprite("q", texture, {0, 0, 20, 20}, {0, 0}, 10);
    // The three draws in this test land in separate parts of the frame, so it is not cleared
    // between them and none covers what another check reads.
    painter().DrawSprite(sprite, Affine2D::Identity());
    // World (0..2, 0..2) is output x 50..70, y 30..50.
    EXPECT_TRUE(ColorNear(At(55, 35), Red));    // top-left
    EXPECT_TRUE(ColorNear(At(65, 35), Green));  // top-right
    EXPECT_TRUE(ColorNear(At(55, 45), Blue));   // bottom-left
    EXPECT_TRUE(ColorNear(At(65, 45), Yellow)); // bottom-right
    EXPECT_TRUE(ColorNear(At(45, 45), Color::Black()));

    // flipX mirrors about the pivot: the sprite now covers world x -2..0, colours swapped.
    painter().DrawSprite(sprite, Affine2D::Translation({0, -3}), Color::White(), true);
    // World (-2..0, -3..-1) is output x 30..50, y 60..80.
    EXPECT_TRUE(ColorNear(At(35, 65), Green));
    EXPECT_TRUE(ColorNear(At(45, 65), Red));
    EXPECT_TRUE(ColorNear(At(45, 75), Blue));

    // Tint multiplies; rotation turns about the pivot.
    painter().DrawSprite(sprite, Affine2D::TRS({-3, 3}, 90, {1, 1}), {0.5f, 0.5f, 0.5f});
    // Rotated 90 degrees counter-clockwise: it covers world x -5..-3, y 3..5; its top-left
    // quadrant (red) is now at the bottom-left.
    EXPECT_TRUE(ColorNear(At(5, 15), {0.5f, 0, 0}));
    EXPECT_TRUE(ColorNear(At(5, 5), {0, 0.5f, 0})); // top-right quadrant (green) to the top-left
    // A quarter turn sends a local point (x, y) to (-y, x) about the pivot. The yellow quadrant,
    // local x 1..2 and y 0..1, moves to x -1..0 and y 1..2, which with the pivot at (-3, 3) is
    // output x 10..20, y 0..10. The tint then halves its red and green.
    EXPECT_TRUE(ColorNear(At(15, 5), {0.5f, 0.5f, 0}));
}

TEST_F(PainterFixture, SlicedSpritesKeepTheirBorders)
{
    // 30 x 30: a 10 px red frame around a green centre.
    Image img = Quadrants(30, 30, Red, Red, Red, Red);
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 20; ++x) {
            // The offset is (row * width + column) * 4 bytes for RGBA. Writing red and green is
            // enough, because blue is already 0 and alpha 255 from the fill.
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 30 + x) * 4];
            p[0] = 0;
            p[1] = 255;
        }
    }
    auto texture = Texture::FromImage(img, "frame");
    texture->SetSmooth(false);
    Sprite sprite("frame", texture, {0, 0, 30, 30}, {0.5f, 0.5f}, 10, {10, 10, 10, 10});
    // 8 x 6 units, centred: output x 10..90, y 20..80; the 1-unit border stays 10 px.
    painter().DrawSlicedSprite(sprite, {8, 6}, Affine2D::Identity());
    EXPECT_TRUE(ColorNear(At(15, 50), Red));
    // This read tells slicing from stretching. Plain scaling would widen the border to 80 / 3,
    // about 26.7 pixels, and column 25 would be red. The read at row 35 does the same for the
    // height, where a stretched border would reach row 40.
    EXPECT_TRUE(ColorNear(At(25, 50), Green));
    EXPECT_TRUE(ColorNear(At(50, 25), Red));
    EXPECT_TRUE(ColorNear(At(50, 35), Green));
    EXPECT_TRUE(ColorNear(At(85, 75), Red));
    EXPECT_TRUE(ColorNear(At(5, 50), Color::Black()));

    // The same sprite as a screen-space rectangle (the UI): borders at 1 screen px per texture px.
    device->BeginFrame();
    // The rectangle has no world size, so the border is taken in pixels: rows 0 to 9 and 30 to 39
    // are frame, and row 20 is centre. Row 45 was green in the previous frame, so finding it black
    // also shows that BeginFrame cleared the picture.
    painter().DrawSpriteRect(sprite, {0, 0, 100, 40}, Color::White(), true);
    EXPECT_TRUE(ColorNear(At(50, 5), Red));
    EXPECT_TRUE(ColorNear(At(50, 20), Green));
    EXPECT_TRUE(ColorNear(At(95, 20), Red));
    EXPECT_TRUE(ColorNear(At(50, 45), Color::Black()));
}

// ---- lines -----------------------------------------------------------------------------------

TEST(LineMesh, TiledTextureCoordinatesStayInRange)
{
    const Vector2 points[] = {{0, 0}, {3.5f, 0}, {3.5f, 2.25f}};
    LineStyle style;
    style.textured = true;
    style.textureMode = LineTextureMode::Tile;
    style.tilesPerUnit = 2;
    style.cornerVertices = 3;
    style.capVertices = 4;
    Mesh2D mesh;
    LineMesh::Build(points, style, mesh);
    // An empty mesh would pass both loops below without checking anything, so it has to stop the
    // test here.
    ASSERT_FALSE(mesh.IsEmpty());
    // A coordinate that simply grew along the line would reach 5.75 * 2 = 11.5. Each tile has to
    // restart it within its own quad instead, so drawing does not depend on the texture repeating
    // outside 0..1.
    for (const Vertex2D& v : mesh.vertices) {
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
        EXPECT_GE(v.uv.y, 0);
        EXPECT_LE(v.uv.y, 1);
    }
    for (int i : mesh.indices) {
        ASSERT_GE(i, 0);
        ASSERT_LT(i, static_cast<int>(mesh.vertices.size()));
    }
    // 5.75 units at 2 tiles a unit: 12 pieces of quad (7 on the first leg, 5 on the second).
    Mesh2D plain;
    LineStyle untextured = style;
    untextured.textured = false;
    // Round corners and caps add triangles of their own. With both off, the index counts below
    // depend only on the quads and the one square corner.
    untextured.cornerVertices = 0;
    untextured.capVertices = 0;
    LineMesh::Build(points, untextured, plain);
    LineStyle tiledSquare = style;
    tiledSquare.cornerVertices = 0;
    tiledSquare.capVertices = 0;
    Mesh2D tiled;
    LineMesh::Build(points, tiledSquare, tiled);
    EXPECT_EQ(plain.indices.size(), 2 * 6 + 6);  // two quads, a bevel and a mitre
    // The first leg holds 3.5 * 2 = 7 whole tiles and the second 2.25 * 2 = 4.5, whose last half
    // still needs a quad of its own, making 5. With 6 indices a quad and 6 for the corner that is
    // 78, against 18 for the plain line.
    EXPECT_EQ(tiled.indices.size(), 12 * 6 + 6); // twelve quads, the same corner
}

TEST(LineMesh, CapsRoundTheEndsAndDegenerateLinesDrawNothing)
{
    auto extentX = [](const Mesh2D& m) {
        // The limits start inverted, so the first vertex replaces both. An empty mesh would return
        // a low value above its high one.
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex2D& v : m.vertices) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return std::pair{lo, hi};
    };
    const Vector2 points[] = {{0, 0}, {2, 0}};
    LineStyle style;
    style.startWidth = style.endWidth = 0.5f;
    Mesh2D square;
    LineMesh::Build(points, style, square);
    EXPECT_EQ(extentX(square), (std::pair{0.0f, 2.0f}));
    style.capVertices = 5;
    Mesh2D round;
    LineMesh::Build(points, style, round);
    auto [lo, hi] = extentX(round);
    // A round cap has half the line's width as its radius: 0.5 / 2 = 0.25 beyond the points at 0
    // and 2. The mesh without caps ended exactly at the points.
    EXPECT_NEAR(lo, -0.25f, 1e-5f);
    EXPECT_NEAR(hi, 2.25f, 1e-5f);

    Mesh2D none;
    const Vector2 one[] = {{1, 1}};
    // Repeated points have no length and so no direction to widen the line across. They must give
    // no triangles, and no NaN positions from dividing by zero.
    const Vector2 same[] = {{1, 1}, {1, 1}, {1, 1}};
    LineMesh::Build(one, style, none);
    LineMesh::Build(same, style, none);
    LineMesh::Build({}, style, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(PainterFixture, LinesHaveWidthAndAGradient)
{
    const Vector2 points[] = {{-4, 0}, {4, 0}, {4, 3}};
    LineStyle style;
    style.startWidth = style.endWidth = 1;
    style.colors = ColorGradient(Red, Blue);
    style.capVertices = 4;
    style.cornerVertices = 4;
    painter().DrawLine(points, style);
    // The gradient runs over the whole length, 8 + 3 = 11 units. Column 12 is 0.2 units in, about
    // 2 percent, so nearly pure red. The end is read 10.8 units in, about 98 percent, so nearly
    // pure blue.
    Color start = At(12, 50);
    EXPECT_GT(start.r, 0.9f);
    EXPECT_LT(start.b, 0.15f);
    EXPECT_TRUE(ColorNear(At(50, 50), At(50, 47), 8));  // across the width: one colour
    EXPECT_TRUE(ColorNear(At(50, 44), Color::Black())); // half a unit above: outside
    Color end = At(90, 22);
    EXPECT_GT(end.b, 0.85f);
    EXPECT_TRUE(ColorNear(At(3, 50), Color::Black())); // beyond the round cap
    // The cap has a radius of 5 pixels around column 10 and so reaches column 5, which puts 7
    // inside and 3 outside. Red has a luminance of 0.299, hence the low threshold.
    EXPECT_GT(Luminance(At(7, 50)), 0.2f);             // inside the round cap
    device->SaveFramePng(FramePath("line-gradient.png"));
}

TEST_F(PainterFixture, TexturedLinesTile)
{
    // Left half white, right half black; tiled once per unit.
    auto texture = Texture::FromImage(Quadrants(32, 32, Color::White(), Color::Black(), Color::White(), Color::Black()),
                                      "stripes");
    texture->SetSmooth(false);
    const Vector2 points[] = {{-4, 0}, {4, 0}};
    LineStyle style;
    style.startWidth = style.endWidth = 1;
    style.textured = true;
    style.textureMode = LineTextureMode::Tile;
    painter().DrawLine(points, style, texture.get());
    device->SaveFramePng(FramePath("line-tiled.png"));
    // Output x 10..90; each unit (10 px) is 5 px white then 5 px black.
    EXPECT_GT(Luminance(At(12, 50)), 0.9f);
    EXPECT_LT(Luminance(At(17, 50)), 0.1f);
    EXPECT_GT(Luminance(At(62, 50)), 0.9f);
    EXPECT_LT(Luminance(At(67, 50)), 0.1f);

    // Drawn downwards the texture still runs along the line (no quad drawn as a plain copy).
    NewFrame();
    // This line runs from output row 10 down to 90, so rows 12 and 17 are the white and the black
    // half of the first tile. Columns 48 and 52 lie on either side of the centre line; both being
    // white shows that the stripes turned with the line, as an unturned texture would make one of
    // them black.
    const Vector2 down[] = {{0, 4}, {0, -4}};
    painter().DrawLine(down, style, texture.get());
    device->SaveFramePng(FramePath("line-tiled-down.png"));
    EXPECT_GT(Luminance(At(50, 12)), 0.9f);
    EXPECT_LT(Luminance(At(50, 17)), 0.1f);
    EXPECT_GT(Luminance(At(48, 62)), 0.9f);
    EXPECT_GT(Luminance(At(52, 62)), 0.9f);
}

// ---- lighting --------------------------------------------------------------------------------

TEST_F(PainterFixture, LightmapDarkensAwayFromTheLight)
{
    painter().FillRect({-5, -5, 10, 10}, {0.8f, 0.8f, 0.8f}); // the lit scene: light grey
    // What is drawn until EndLightmap goes into the light, starting from this ambient level, and
    // is then multiplied into the scene. Far from the light that gives 0.8 * 0.1 = 0.08, and at
    // the light 0.8 * 1.
    painter().BeginLightmap({0.1f, 0.1f, 0.1f});
    painter().FillRadialGradient({-2, 0}, 1, 2.5f, Color::White(), Color::Black());
    painter().EndLightmap();
    EXPECT_TRUE(ColorNear(At(30, 50), {0.8f, 0.8f, 0.8f}));    // at the light: full colour
    EXPECT_TRUE(ColorNear(At(36, 50), {0.8f, 0.8f, 0.8f}));    // inside the inner radius
    EXPECT_TRUE(ColorNear(At(90, 50), {0.08f, 0.08f, 0.08f})); // far away: darkness
    // The light sits at column 30, its inner radius ends at 40 and its outer at 55. Column 47 is
    // 1.7 units away, so it must lie strictly between the dark 0.08 and the full 0.8; the bounds
    // leave the shape of the falloff open.
    float between = Luminance(At(47, 50));                     // between inner and outer radius
    EXPECT_GT(between, 0.09f);
    EXPECT_LT(between, 0.75f);
    device->SaveFramePng(FramePath("lightmap.png"));
}

// ---- atlases ---------------------------------------------------------------------------------

SpriteAtlas::ImageLoader ImageOf(int w, int h)
{
    // The loader touches no file: any requested name yields a white texture of the given size.
    // Those dimensions are what the parser checks sprite rectangles against and divides by for
    // texture coordinates.
    return [w, h](const std::string& name) { return SolidTexture(w, h, Color::White(), name); };
}

TEST(SpriteAtlas, ReadsSpritesByName)
{
    const char* json = R"({"image": "gameplay.png", "pixelsPerUnit": 128,
        "sprites": {"boy_Idle_0": {"x": 0, "y": 0, "w": 128, "h": 256, "pivotX": 0.5, "pivotY": 0},
                    "panel": {"x": 128, "y": 0, "w": 64, "h": 64, "border": [8, 4, 8, 12], "pixelsPerUnit": 64}}})";
    auto atlas = SpriteAtlas::Parse(json, "assets/art/gameplay.json", ImageOf(256, 256));
    EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"boy_Idle_0", "panel"}));
    auto boy = atlas->RequireSprite("boy_Idle_0");
    // 128 x 256 pixels at the atlas's 128 a unit is 1 x 2 units. The pivot at the middle of the
    // bottom edge puts the local bounds at x -0.5 and y 0, and in a 256-pixel image the sprite
    // spans 0.5 by 1 of the texture.
    EXPECT_EQ(boy->Size(), (Vector2{1, 2}));
    EXPECT_EQ(boy->Pivot(), (Vector2{0.5f, 0}));
    EXPECT_EQ(boy->LocalBounds(), (Rect{-0.5f, 0, 1, 2}));
    EXPECT_EQ(boy->UvRect(), (Rect{0, 0, 0.5f, 1}));
    auto panel = atlas->GetSprite("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Border(), (SpriteBorder{8, 4, 8, 12}));
    // The sprite's own 64 pixels a unit overrides the atlas's 128, which would have made it 0.5 x
    // 0.5. Its entry gives no pivot, so the centre is used.
    EXPECT_EQ(panel->Size(), (Vector2{1, 1}));
    EXPECT_EQ(panel->Pivot(), (Vector2{0.5f, 0.5f}));
}

TEST(SpriteAtlas, AMissingSpriteNameIsNamed)
{
    auto atlas = SpriteAtlas::Parse(R"({"image": "a.png", "sprites": {"BG": {"x": 0, "y": 0, "w": 4, "h": 4}}})",
                                    "tilemap_1.json", ImageOf(4, 4));
    // GetSprite answers null for an unknown name, for callers that can do without it.
    // RequireSprite throws and has to give both the name and the atlas, as neither alone tells
    // where to look.
    EXPECT_EQ(atlas->GetSprite("cell"), nullptr);
    try {
        atlas->RequireSprite("cell");
        FAIL();
    } catch (const KeyNotFoundException& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("'cell'"), HasSubstr("tilemap_1.json")));
    }
}

TEST(SpriteAtlas, ErrorsNameTheFileAndThePlace)
{
    struct Case {
        const char* json;
        const char* place;
    };
    const Case cases[] = {
        {"{\"image\": \"a.png\",\n \"sprites\": {\"x\": 1,,}}", "line 2, column 21"},
        {R"([1, 2])", "top level"},
        {R"({"sprites": {}})", "\"image\""},
        {R"({"image": "a.png"})", "\"sprites\""},
        {R"({"image": "a.png", "sprites": {"boy": {"x": 0, "y": 0, "w": 4}}})", "sprites.boy: \"h\" is missing"},
        {R"({"image": "a.png", "sprites": {"boy": {"x": "0", "y": 0, "w": 4, "h": 4}}})", "sprites.boy.x"},
        {R"({"image": "a.png", "sprites": {"boy": {"x": 60, "y": 0, "w": 8, "h": 4}}})", "lies outside the image"},
        {R"({"image": "a.png", "sprites": {"boy": {"x": 0, "y": 0, "w": 0, "h": 4}}})", "sprites.boy: w and h"},
        {R"({"image": "a.png", "sprites": {"p": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 2]}}})",
         "sprites.p.border"},
        {R"({"image": "a.png", "sprites": {"p": {"x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 0, 5, 0]}}})",
         "sprites.p.border"},
        {R"({"image": "a.png", "pixelsPerUnit": 0, "sprites": {}})", "pixelsPerUnit"},
    };
    for (const Case& c : cases) {
        try {
            SpriteAtlas::Parse(c.json, "art/ui.json", ImageOf(64, 64));
            // ADD_FAILURE does not leave the loop, so one run reports all the inputs that were
            // wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const FormatException& e) {
            EXPECT_THAT(e.what(), AllOf(HasSubstr("art/ui.json"), HasSubstr(c.place))) << c.json;
        }
    }
}

TEST(SpriteAtlas, LoadsAnAtlasFileWithItsImage)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanternfall-render-atlas";
    std::filesystem::create_directories(dir);
    {
        auto device = RenderDevice::CreateHeadless(8, 8, 8, 8);
        device->BeginFrame();
        // Only the left half is painted, so reading red through the sprite shows that the real
        // file was loaded and not just a texture of the right size.
        device->GetPainter().FillRect({0, 0, 4, 8}, Red);
        device->SaveFramePng((dir / "tiles.png").string());
    }
    std::ofstream(dir / "tiles.json")
        << R"({"image": "tiles.png", "sprites": {"left": {"x": 0, "y": 0, "w": 4, "h": 8}}})";
    // The atlas names its image as plain "tiles.png", so this succeeds only if the name is
    // resolved beside the JSON file and not in the working directory.
    auto atlas = SpriteAtlas::LoadFile((dir / "tiles.json").string());
    EXPECT_TRUE(ColorNear(atlas->RequireSprite("left")->GetTexture()->GetPixel(1, 1), Red));

    // The JSON is well formed, but its image path climbs out of the atlas's folder. That is
    // refused as a format error which names both the atlas and the path.
    std::ofstream(dir / "escape.json") << R"({"image": "../secret.png", "sprites": {}})";
    try {
        SpriteAtlas::LoadFile((dir / "escape.json").string());
        FAIL();
    } catch (const FormatException& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr("escape.json"), HasSubstr("../secret.png")));
    }
    EXPECT_THROW(SpriteAtlas::LoadFile((dir / "missing.json").string()), IOException);
}

// ---- particles -------------------------------------------------------------------------------

TEST(ParticleEmitter, EmitsByRateAndBurstsAndAges)
{
    ParticleSettings s;
    s.duration = 1;
    s.looping = false;
    s.rateOverTime = 10;
    s.bursts = {{0, 5}, {0.5f, 3}};
    s.startLifetime = 0.45f;
    s.startSpeed = 2;
    s.spreadAngle = 0;
    s.randomSeed = 7;
    ParticleEmitter e(s);
    EXPECT_FALSE(e.IsAlive());
    e.Play();
    e.Simulate(0.25f);
    // At 10 a second, a step of 0.25 s earns 2.5 particles. Two are emitted and the half is
    // carried over, so later counts depend on the steps before them.
    EXPECT_EQ(e.ParticleCount(), 5 + 2); // the burst at 0, and 2.5 by rate
    e.Simulate(0.25f);
    // All ten are alive, though the burst at 0 is 0.5 s old by the clock and particles live 0.45
    // s. A particle is thus not aged in the step that emits it, and the first seven have aged only
    // 0.25 s here.
    EXPECT_EQ(e.ParticleCount(), 7 + 3); // 2.5 more (3 with the half carried); the burst at 0.5 not yet
    e.Simulate(0.25f);
    EXPECT_EQ(e.ParticleCount(), 3 + 2 + 3); // the first seven lived 0.45 s; 2 by rate, the 0.5 s burst
    e.Simulate(0.25f);
    EXPECT_FALSE(e.IsEmitting()); // one cycle, not looping
    EXPECT_TRUE(e.IsPlaying());   // until the last particle dies
    e.Simulate(0.5f);
    // The last particles came in the step that ended at 1 s. This step ages them by 0.5 s, past
    // their 0.45 s, so nothing is left and playing ends by itself.
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleEmitter, GravityPullsAndParticlesCanBeRewritten)
{
    ParticleSettings s;
    s.rateOverTime = 0;
    s.startSpeed = 0;
    s.gravityModifier = 1;
    s.startLifetime = 10;
    ParticleEmitter e(s);
    // Emit works without Play and places the particles through the given transform. With the rate
    // at 0, these two are the only ones that can exist.
    e.Emit(2, Affine2D::Translation({3, 4}));
    e.Simulate(0.5f);
    std::vector<Particle> ps;
    ASSERT_EQ(e.GetParticles(ps), 2);
    EXPECT_NEAR(ps[0].position.x, 3, 1e-5f);
    EXPECT_NEAR(ps[0].velocity.y, -9.81f * 0.5f, 1e-4f);
    // The velocity is exact after one step, but the distance fallen depends on how the step is
    // integrated, so only its direction is checked.
    EXPECT_LT(ps[0].position.y, 4);
    ps[0].position = {10, 10, 0};
    ps[1].remainingLifetime = 0; // written back dead: dropped
    e.SetParticles(ps, 2);
    ASSERT_EQ(e.ParticleCount(), 1);
    EXPECT_EQ(e.Particles()[0].position, (Vector3{10, 10, 0}));

    e.Play();
    // The argument true also removes living particles. Without it they would be left to run out
    // their lives and the emitter would still be alive.
    e.Stop(true);
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEmitter, ColourAndSizeChangeOverLife)
{
    ParticleSettings s;
    s.startColor = {1, 1, 1, 1};
    s.colorOverLifetime = ColorGradient({1, 1, 1, 1}, {1, 0, 0, 0});
    s.sizeOverLifetimeStart = 1;
    s.sizeOverLifetimeEnd = 0;
    s.startSize = 2;
    ParticleEmitter e(s);
    Particle p;
    p.startColor = s.startColor;
    p.startSize = 2;
    p.startLifetime = 2;
    p.remainingLifetime = 1;
    // With 1 s left of 2 the particle is halfway, so the gradient gives (1, 0.5, 0.5, 0.5) with
    // alpha fading as well. The size factor is then 0.5, and 0.5 * 2 = 1.
    EXPECT_EQ(e.CurrentColor(p), (Color{1, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(e.CurrentSize(p), 1);
}

} // namespace
} // namespace Engine
