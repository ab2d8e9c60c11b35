// One software-rendered frame of a 10 x 16 grid of sprites at 540 x 960 (the logical
// 1080 x 1920 screen at half size), through the whole frame (cameras, sorting, batching) and
// through the painter alone; and a full-screen background from a large atlas, which the painter
// hands to the software rasterizer in pieces.
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Engine;

constexpr int Columns = 10;
constexpr int Rows = 16;

// A 128 x 128 sprite with soft, partly transparent edges, like the game's tiles; smooth
// (bilinear, the default for textures) or nearest sampling.
std::shared_ptr<Sprite> TileSprite(bool smooth)
{
    Image img{128, 128, std::vector<uint8_t>(128 * 128 * 4)};
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 128 + x) * 4];
            bool edge = x < 8 || y < 8 || x >= 120 || y >= 120;
            p[0] = static_cast<uint8_t>(x * 2);
            p[1] = static_cast<uint8_t>(y * 2);
            p[2] = 160;
            p[3] = edge ? 128 : 255;
        }
    }
    auto texture = Texture::FromImage(img, "tile");
    texture->SetSmooth(smooth);
    return Sprite::FromTexture(texture, 128);
}

// World: an 8-unit orthographic camera shows 9 x 16 units; one sprite per unit-ish cell.
Vector2 Cell(int c, int r)
{
    return {-4.05f + 0.9f * static_cast<float>(c), -7.5f + static_cast<float>(r)};
}

void BM_SceneFrame_SpriteGrid(benchmark::State& state)
{
    SceneManager::Reset();
    RegisterRenderComponents();
    auto device = RenderDevice::CreateHeadless(540, 960);
    SceneRenderer renderer(*device, false);
    auto sprite = TileSprite(state.range(0) != 0);
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetOrthographicSize(8);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            auto& go = GameObject::Create("Tile");
            Vector2 p = Cell(c, r);
            go.transform().SetPosition({p.x, p.y, 0});
            go.transform().SetLocalScale({0.9f, 1, 1});
            auto& sr = go.AddComponent<SpriteRenderer>();
            sr.SetSprite(sprite);
            sr.SetSortingOrder((r + c) % 3);
        }
    }
    for (auto _ : state) {
        renderer.RenderFrame();
        device->Present();
    }
    state.counters["renderers"] = renderer.RenderersDrawnLastFrame();
    state.counters["drawCalls"] = device->GetPainter().DrawCallsThisFrame();
    SceneManager::Reset();
}
BENCHMARK(BM_SceneFrame_SpriteGrid)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Painter_SpriteGrid(benchmark::State& state)
{
    auto device = RenderDevice::CreateHeadless(540, 960);
    auto sprite = TileSprite(state.range(0) != 0);
    CameraView view{{0, 0, -10}, 8, 1080, 1920};
    for (auto _ : state) {
        device->BeginFrame();
        Painter& p = device->GetPainter();
        p.SetTransform(p.ScreenTransform() * view.WorldToScreen());
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c) {
                p.DrawSprite(*sprite, Affine2D::TRS(Cell(c, r), 0, {0.9f, 1}));
            }
        }
        device->Present();
    }
}
BENCHMARK(BM_Painter_SpriteGrid)->ArgName("smooth")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The game's backgrounds: a 1080 x 1920 picture in a 1664 x 1966 atlas, over the whole output.
void BM_Painter_FullScreenBackground(benchmark::State& state)
{
    auto device = RenderDevice::CreateHeadless(540, 960);
    Image img{1664, 1966, std::vector<uint8_t>(static_cast<size_t>(1664) * 1966 * 4)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = static_cast<uint8_t>(i / 4 % 1664);
        img.rgba[i + 1] = static_cast<uint8_t>(i / 4 / 1664);
        img.rgba[i + 2] = 90;
        img.rgba[i + 3] = 255;
    }
    auto texture = Texture::FromImage(img, "atlas");
    Sprite background("BG", texture, {4, 4, 1080, 1920}, {0.5f, 0.5f}, 128);
    CameraView view{{0, 0, -10}, 7.5f, 1080, 1920};
    for (auto _ : state) {
        device->BeginFrame();
        Painter& p = device->GetPainter();
        p.SetTransform(p.ScreenTransform() * view.WorldToScreen());
        p.DrawSprite(background, Affine2D::Identity());
        device->Present();
    }
    state.counters["triangles"] = device->GetPainter().TrianglesThisFrame();
}
BENCHMARK(BM_Painter_FullScreenBackground)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
