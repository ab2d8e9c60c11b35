// What the painter does for SDL's software rasterizer: large textured triangles drawn whole and
// with their own mapping, neighbouring textured quads without seams, and the pieces TriangleTiler
// cuts. Also the window that fits the display.
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleTiler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace Engine {
namespace {

using namespace RenderTest;

// ---- large textured quads ----------------------------------------------------------------------

// An atlas-like image: a 1080 x 1920 picture at (4, 4) in a 1088 x 1928 image with transparent
// padding, each texel's colour naming its place (red and green: the low bits of x and y; blue:
// their high bits). Its texels reach past 1035, so a triangle as big as half of a 540 x 960
// output overflows the rasterizer's arithmetic.
constexpr int PictureX = 4;
constexpr int PictureY = 4;
constexpr int PictureWidth = 1080;
constexpr int PictureHeight = 1920;
constexpr int AtlasWidth = 1088;
constexpr int AtlasHeight = 1928;

std::shared_ptr<Texture> PositionCodedAtlas()
{
    Image img{AtlasWidth, AtlasHeight, std::vector<uint8_t>(static_cast<size_t>(AtlasWidth) * AtlasHeight * 4)};
    for (int y = PictureY; y < PictureY + PictureHeight; ++y) {
        for (int x = PictureX; x < PictureX + PictureWidth; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * AtlasWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x & 255);
            p[1] = static_cast<uint8_t>(y & 255);
            p[2] = static_cast<uint8_t>((x >> 8) | ((y >> 8) << 3));
            p[3] = 255;
        }
    }
    auto texture = Texture::FromImage(std::move(img), "coded atlas");
    texture->SetSmooth(false);
    return texture;
}

// The picture's point (s, t) in [0, 1] (t down) shown by a drawn pixel.
Vector2 DecodePicturePoint(const Image& frame, int x, int y)
{
    const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
    int tx = p[0] | ((p[2] & 7) << 8);
    int ty = p[1] | ((p[2] >> 3) << 8);
    return {(tx + 0.5f - PictureX) / PictureWidth, (ty + 0.5f - PictureY) / PictureHeight};
}

struct Placement {
    const char* name;
    Affine2D pictureToOutput; // picture (s, t) in [0, 1], t down -> output pixels
};

TEST(SoftwareRaster, ALargeTexturedQuadIsDrawnWholeWithItsOwnMapping)
{
    const Affine2D centre = Affine2D::Translation({270, 480});
    const Affine2D aroundMiddle = Affine2D::Translation({-0.5f, -0.5f});
    const Placement placements[] = {
        {"over the whole output", Affine2D::Scaling({540, 960})},
        {"mirrored over the whole output", Affine2D::Translation({540, 0}) * Affine2D::Scaling({-540, 960})},
        {"three times the output, mostly off it", centre * Affine2D::Scaling({1620, 2880}) * aroundMiddle},
        {"turned by 30 degrees", centre * Affine2D::Rotation(30) * Affine2D::Scaling({700, 1200}) * aroundMiddle},
    };
    auto atlas = PositionCodedAtlas();
    const Rect uv{static_cast<float>(PictureX) / AtlasWidth, static_cast<float>(PictureY) / AtlasHeight,
                  static_cast<float>(PictureWidth) / AtlasWidth, static_cast<float>(PictureHeight) / AtlasHeight};
    auto device = RenderDevice::CreateHeadless(540, 960);
    ASSERT_TRUE(device->IsSoftware());
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        device->BeginFrame();
        Painter& painter = device->GetPainter();
        painter.SetTransform(Affine2D::Identity());
        const Affine2D& m = placement.pictureToOutput;
        const Vector2 corners[4] = {m.Apply({0, 1}), m.Apply({1, 1}), m.Apply({1, 0}), m.Apply({0, 0})};
        painter.DrawQuad(corners, Color::White(), atlas.get(), uv);
        Image frame = device->ReadFrame();
        device->SaveFramePng(FramePath(std::string("large-quad-") + std::to_string(&placement - placements) + ".png"));

        // Every 20th pixel, the output's corners and edges among them: the pixel shows the part of
        // the picture that belongs within 1.5 pixels of it, or within 1.5 texels each way where
        // texels are larger (nearest sampling from corners at whole pixels is no finer).
        const Affine2D outputToPicture = m.Inverse();
        int checked = 0;
        int wrong = 0;
        std::ostringstream firstWrong;
        for (int y = 0; y < 960; y = y == 959 ? 960 : std::min(y + 20, 959)) {
            for (int x = 0; x < 540; x = x == 539 ? 540 : std::min(x + 20, 539)) {
                Vector2 centreOfPixel{x + 0.5f, y + 0.5f};
                Vector2 expected = outputToPicture.Apply(centreOfPixel);
                if (expected.x < 0.002f || expected.x > 0.998f || expected.y < 0.002f || expected.y > 0.998f) {
                    continue; // off the picture, or on its very edge
                }
                ++checked;
                Vector2 shownPoint = DecodePicturePoint(frame, x, y);
                Vector2 shown = m.Apply(shownPoint);
                bool nearInPixels = Vector2::Distance(shown, centreOfPixel) <= 1.5f;
                bool nearInTexels = std::fabs(shownPoint.x - expected.x) * PictureWidth <= 1.5f &&
                                    std::fabs(shownPoint.y - expected.y) * PictureHeight <= 1.5f;
                if (!nearInPixels && !nearInTexels && wrong++ == 0) {
                    firstWrong << "pixel (" << x << ", " << y << ") shows what belongs at (" << shown.x << ", "
                               << shown.y << ")";
                }
            }
        }
        EXPECT_GT(checked, 300);
        EXPECT_EQ(wrong, 0) << wrong << " of " << checked << " pixels wrong; " << firstWrong.str();
    }
}

// ---- neighbouring quads ------------------------------------------------------------------------

// A 1664 x 8 atlas holding one 16-texel-wide opaque white picture at column `column` (transparent
// around it, as atlases pad their pictures).
std::shared_ptr<Texture> OneColumnAtlas(int column)
{
    Image img{1664, 8, std::vector<uint8_t>(1664 * 8 * 4)};
    for (int y = 0; y < 8; ++y) {
        std::fill_n(&img.rgba[(static_cast<size_t>(y) * 1664 + column) * 4], 16 * 4, uint8_t{255});
    }
    auto texture = Texture::FromImage(std::move(img), "white picture");
    texture->SetSmooth(false);
    return texture;
}

// The first column from 8 whose texture coordinate, column / 1664 in floats, times 1664 in floats
// truncates to the column (exact) or to the one before.
int PictureColumn(bool exact)
{
    for (int column = 8;; ++column) {
        float u = static_cast<float>(column) / 1664.0f;
        if ((static_cast<int>(u * 1664.0f) == column) == exact) {
            return column;
        }
    }
}

struct SeamCase {
    const char* name;
    float edge;        // the shared edge's x, in output pixels
    int rightTurn;     // the right quad's corners: 0 upright, 1 upside down, 2 a quarter turn
    bool exactPicture; // the picture's left edge lies exactly on a texel edge in texture coordinates
};

TEST(SoftwareRaster, AdjacentTexturedQuadsUnderALightLeaveNoSeam)
{
    const float belowForty = std::nextafter(40.0f, 0.0f);
    const SeamCase cases[] = {
        {"upright neighbours", 40.37f, 0, true},
        {"the right one upside down, the edge a hair below a whole pixel", belowForty, 1, true},
        {"the right one turned, the edge a hair below a whole pixel", belowForty, 2, true},
        {"a picture whose texture coordinate falls a hair short of its first texel", 40.37f, 0, false},
    };
    for (const SeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto atlas = OneColumnAtlas(PictureColumn(c.exactPicture));
        const Rect uv{static_cast<float>(PictureColumn(c.exactPicture)) / 1664.0f, 0, 16.0f / 1664.0f, 1};
        auto device = RenderDevice::CreateHeadless(100, 100, 100, 100);
        device->BeginFrame(); // black behind the quads
        Painter& painter = device->GetPainter();
        painter.SetTransform(Affine2D::Identity());
        const float top = 10.3f;
        const float bottom = 80.6f;
        const float left = 10.2f;
        const float right = c.edge + 30.4f;
        const Vector2 leftQuad[4] = {{left, bottom}, {c.edge, bottom}, {c.edge, top}, {left, top}};
        const Vector2 rightQuads[3][4] = {
            {{c.edge, bottom}, {right, bottom}, {right, top}, {c.edge, top}},
            {{c.edge, top}, {right, top}, {right, bottom}, {c.edge, bottom}},
            {{c.edge, top}, {c.edge, bottom}, {right, bottom}, {right, top}},
        };
        painter.DrawQuad(leftQuad, Color::White(), atlas.get(), uv);
        painter.DrawQuad(rightQuads[c.rightTurn], Color::White(), atlas.get(), uv);
        // Night, with a light over the seam that leaves the quads at full brightness around it.
        painter.BeginLightmap({0.1f, 0.1f, 0.15f});
        painter.FillRadialGradient({c.edge, 45}, 30, 45, Color::White(), Color::Black());
        painter.EndLightmap();

        // The columns around the seam, in the light's full brightness.
        Image frame = device->ReadFrame();
        int seamX = static_cast<int>(c.edge);
        int dark = 0;
        std::string firstDark;
        for (int y = 20; y <= 70; ++y) {
            for (int x = seamX - 4; x <= seamX + 4; ++x) {
                if (Luminance(frame.GetPixel(x, y)) < 0.9f && dark++ == 0) {
                    firstDark = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        EXPECT_EQ(dark, 0) << "dark pixels, the first at " << firstDark;
    }
}

// Untextured quads as a straight line's mesh has them, side by side, their shared edge anywhere within a pixel:
// no pixel between them is left undrawn.
TEST(SoftwareRaster, AdjacentUntexturedQuadsLeaveNoCrack)
{
    for (const float edge : {40.0f, 40.25f, 40.5f, 40.62f, 40.99f, std::nextafter(41.0f, 0.0f)}) {
        SCOPED_TRACE(edge);
        auto device = RenderDevice::CreateHeadless(100, 100, 100, 100);
        device->BeginFrame(); // black behind the quads
        Painter& painter = device->GetPainter();
        painter.SetTransform(Affine2D::Identity());
        Mesh2D mesh;
        const float top = 30.4f;
        const float bottom = 60.7f;
        for (const auto& [from, to] : {std::pair{10.3f, edge}, std::pair{edge, edge + 20.45f}}) {
            const int a = mesh.Add({{from, top}, Color::White(), {0, 0}});
            const int b = mesh.Add({{from, bottom}, Color::White(), {0, 1}});
            const int c = mesh.Add({{to, bottom}, Color::White(), {1, 1}});
            const int d = mesh.Add({{to, top}, Color::White(), {1, 0}});
            mesh.Quad(a, b, c, d);
        }
        painter.DrawMesh(mesh, nullptr, Affine2D::Identity());
        Image frame = device->ReadFrame();
        int dark = 0;
        for (int y = 35; y <= 55; ++y) {
            for (int x = static_cast<int>(edge) - 3; x <= static_cast<int>(edge) + 3; ++x) {
                dark += Luminance(frame.GetPixel(x, y)) < 0.9f ? 1 : 0;
            }
        }
        EXPECT_EQ(dark, 0);
    }
}

// ---- the pieces --------------------------------------------------------------------------------

SDL_Vertex Corner(Vector2 p, Vector2 uv)
{
    return {{p.x, p.y}, {255, 255, 255, 255}, {uv.x, uv.y}};
}

Vector2 PositionOf(const SDL_Vertex& v)
{
    return {v.position.x, v.position.y};
}

float Cross(Vector2 a, Vector2 b, Vector2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The whole texels SDL's software rasterizer takes for one triangle's corners along one axis:
// (int)(coordinate * size), the largest lowered by one.
void RasterTexels(const float (&coords)[3], int size, int (&texels)[3])
{
    for (int i = 0; i < 3; ++i) {
        texels[i] = static_cast<int>(coords[i] * static_cast<float>(size));
    }
    int largest = std::max({texels[0], texels[1], texels[2]});
    int smallest = std::min({texels[0], texels[1], texels[2]});
    for (int& t : texels) {
        t -= largest > smallest && t == largest ? 1 : 0;
    }
}

TEST(TriangleTiler, PiecesAreShortCoverTheirTrianglesAndMeetCornerToCorner)
{
    EXPECT_LT(TriangleTiler::MaxEdgeFor(4096, 64), TriangleTiler::MaxEdgeFor(2048, 2048));
    EXPECT_GT(TriangleTiler::MaxEdgeFor(1, 1), 10000.0f); // a one-texel texture never needs pieces

    // A 1000 x 600 quad (uv running over it) as two triangles sharing their diagonal, from a texture
    // big enough to need pieces of about 140 pixels.
    constexpr int Size = 16384;
    const float maxEdge = TriangleTiler::MaxEdgeFor(Size, Size);
    const SDL_Vertex quad[4] = {Corner({20, 620}, {0, 1}), Corner({1020, 620}, {1, 1}), Corner({1020, 20}, {1, 0}),
                                Corner({20, 20}, {0, 0})};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<SDL_Vertex> pieces;
    std::vector<int> pieceIndices;
    TriangleTiler::Tile(quad, indices, Size, Size, {1100, 700}, pieces, pieceIndices);
    ASSERT_EQ(pieceIndices.size(), pieces.size());
    ASSERT_GT(pieces.size(), 6u * 3);
    float area = 0;
    for (size_t i = 0; i < pieces.size(); i += 3) {
        const float us[3] = {pieces[i].tex_coord.x, pieces[i + 1].tex_coord.x, pieces[i + 2].tex_coord.x};
        const float vs[3] = {pieces[i].tex_coord.y, pieces[i + 1].tex_coord.y, pieces[i + 2].tex_coord.y};
        int texelXs[3];
        int texelYs[3];
        RasterTexels(us, Size, texelXs);
        RasterTexels(vs, Size, texelYs);
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = pieces[i + k];
            EXPECT_EQ(pieceIndices[i + k], static_cast<int>(i + k)); // corners of its own
            EXPECT_LE(Vector2::Distance(PositionOf(v), PositionOf(pieces[i + (k + 1) % 3])), maxEdge);
            // The rasterizer lands on the texel nearest to the quad's mapping, which runs from the
            // first texel to the last.
            EXPECT_NEAR(texelXs[k], (v.position.x - 20) / 1000 * (Size - 1), 0.51f);
            EXPECT_NEAR(texelYs[k], (v.position.y - 20) / 600 * (Size - 1), 0.51f);
        }
        area += std::fabs(Cross(PositionOf(pieces[i]), PositionOf(pieces[i + 1]), PositionOf(pieces[i + 2]))) / 2;
    }
    EXPECT_NEAR(area, 1000.0f * 600.0f, 1.0f);
    // No corner of a piece lies inside another piece's edge: neighbours share whole edges, so the
    // rasterizer leaves no crack between them.
    for (size_t i = 0; i < pieces.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            Vector2 a = PositionOf(pieces[i + k]);
            Vector2 b = PositionOf(pieces[i + (k + 1) % 3]);
            for (const SDL_Vertex& v : pieces) {
                Vector2 p = PositionOf(v);
                if (p == a || p == b) {
                    continue;
                }
                float along = Vector2::Dot(p - a, b - a) / (b - a).SqrMagnitude();
                bool onEdge = std::fabs(Cross(a, b, p)) < 1e-3f * (b - a).Magnitude() && along > 0 && along < 1;
                ASSERT_FALSE(onEdge) << "corner (" << p.x << ", " << p.y << ") inside the edge (" << a.x << ", " << a.y
                                     << ") - (" << b.x << ", " << b.y << ")";
            }
        }
    }

    // Pieces wholly off the output are dropped: a quad beside it leaves nothing, a huge one
    // around it no more than the pieces near the output.
    const SDL_Vertex beside[4] = {Corner({1200, 620}, {0, 1}), Corner({5000, 620}, {1, 1}), Corner({5000, 20}, {1, 0}),
                                  Corner({1200, 20}, {0, 0})};
    TriangleTiler::Tile(beside, indices, Size, Size, {1100, 700}, pieces, pieceIndices);
    EXPECT_TRUE(pieces.empty());
    const SDL_Vertex huge[4] = {Corner({-1e6f, 1e6f}, {0, 1}), Corner({1e6f, 1e6f}, {1, 1}),
                                Corner({1e6f, -1e6f}, {1, 0}), Corner({-1e6f, -1e6f}, {0, 0})};
    TriangleTiler::Tile(huge, indices, Size, Size, {1100, 700}, pieces, pieceIndices);
    EXPECT_FALSE(pieces.empty());
    EXPECT_LT(pieces.size(), 3u * 2000);
}

// ---- the window --------------------------------------------------------------------------------

TEST(RenderDevice, AWindowToFitTheDisplayKeepsThePortraitAspect)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0); // as ctest runs the tests; never a real display
    const std::string driver = std::getenv("SDL_VIDEODRIVER");
    {
        auto device = RenderDevice::CreateWindowedToFit("render test");
        if (device == nullptr) {
            GTEST_SKIP() << "no video driver";
        }
        Vector2 size = device->GetWindowMapping().windowSize;
        EXPECT_EQ(size.x * 16, size.y * 9);
        if (driver == "dummy") {
            // The dummy driver's one display is 1024 x 768: 90% of it is 691 pixels, and 688 x 387
            // the largest 9 x 16 window within.
            EXPECT_EQ(size, (Vector2{387, 688}));
        }
    }

    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_EQ(RenderDevice::CreateWindowedToFit("render test"), nullptr);
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains("[Render] No window ("));
}

} // namespace
} // namespace Engine
