/*
 * Renders a list of levels into one PNG, with each level drawn as a diagram of sprites in its own
 * panel. ContactSheet::Draw works out the sheet size, opens a headless device, loads three atlases
 * and then, level by level, fills the panel, calls DrawLevel and writes two lines of text.
 * DrawLevel switches the shared painter to level units and puts it back to screen pixels before it
 * returns, because the next panels and texts are placed in pixels. Later drawing covers earlier
 * drawing, so the order of the steps is what stacks walls, gates, walks and night shading.
 */
#include "tools/levels/ContactSheet.h"

#include "engine/core/Exceptions.h"
#include "engine/render/LineMesh.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "tools/levels/LevelGrid.h"

#include <algorithm>
#include <cmath>

namespace Lanternfall::Levels {

namespace {

using Engine::Affine2D;
using Engine::Color;
using Engine::Painter;
using Engine::Rect;
using Engine::Vector2;

// The thumbnail sizes are output pixels at zoom 1. Zoom multiplies them and divides the column
// count, while the caption height and the gap stay as they are, so the text needs no scaling.
constexpr int Columns = 12;
constexpr int ThumbWidth = 200;
constexpr int ThumbHeight = 300;
constexpr int CaptionHeight = 52;
constexpr int Gap = 8;

constexpr Direction AllDirections[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

// The atlases are loaded once per sheet and shared by all the DrawLevel calls.
struct Art {
    std::shared_ptr<Engine::SpriteAtlas> tiles;
    std::shared_ptr<Engine::SpriteAtlas> gameplay;
    std::shared_ptr<Engine::SpriteAtlas> targets;

    const Engine::Sprite* Gameplay(const std::string& name) const { return gameplay->GetSprite(name).get(); }
};

// The gun sprites point right.
float DirectionDegrees(Direction direction)
{
    // Angles count counter-clockwise in the y-up level space, so a right-pointing sprite turned by
    // 90 points up and by -90 down.
    switch (direction) {
    case Direction::Right:
        return 0;
    case Direction::Up:
        return 90;
    case Direction::Left:
        return 180;
    case Direction::Down:
        return -90;
    }
    return 0;
}

void DrawText(Painter& painter, const std::string& text, Vector2 topLeft, int size, Color colour, bool bold = true)
{
    auto font = Engine::FontLibrary::Get("", size, bold);
    auto texture = font->Render(text);
    // Caption gives an empty text for a level without tags, so empty input does arrive here;
    // without a texture nothing is drawn.
    if (!texture) {
        return;
    }
    painter.DrawTexture(
        *texture, {topLeft.x, topLeft.y, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        colour);
}

void DrawSprite(Painter& painter, const Engine::Sprite* sprite, Vector2 position, float size, float degrees = 0,
                Color tint = Color::White())
{
    if (!sprite) {
        return;
    }
    Vector2 natural = sprite->Size();
    float scale = size / std::max(natural.x, natural.y);
    painter.DrawSprite(*sprite, Affine2D::TRS(position, degrees, {scale, scale}), tint);
}

void DrawLevel(Painter& painter, const Art& art, const SheetLevel& entry, Rect area)
{
    std::vector<std::string> problems;
    LevelGrid grid = LevelGrid::Build(entry.level, problems);
    painter.SetTransform(painter.ScreenTransform());
    // A level that Build finds problems in becomes a plain red area instead of stopping the sheet,
    // and the width test keeps an empty grid out of the divisions below.
    if (!problems.empty() || grid.Width() == 0) {
        painter.FillRect(area, Color(0.6f, 0.1f, 0.1f));
        return;
    }
    // Level units to output pixels, y up, the grid centred in the area.
    const float unit = std::min((area.width - 16) / grid.Width(), (area.height - 16) / grid.Height());
    // The unit above leaves at least 8 pixels free on each side and takes the tighter axis: a 5 by
    // 7 grid in a 200 by 300 area gets min(184 / 5, 284 / 7) = 36.8 pixels per cell.
    const Vector2 middle = area.Center();
    // Goes half the way from the first cell's centre to the last one's: a grid 4 wide has its
    // middle 1.5 to the right of cell 0.
    const Vector2 gridCentre = grid.Centre({0, 0}) + Vector2{(grid.Width() - 1) / 2.0f, (grid.Height() - 1) / 2.0f};
    // Read from the right: the grid's centre moves to the origin, the grid is scaled with y
    // flipped, and then it moves to the middle of the area.
    Affine2D toArea = Affine2D::Translation(middle) * Affine2D::Scaling({unit, -unit}) *
                      Affine2D::Translation({-gridCentre.x, -gridCentre.y});
    painter.SetTransform(painter.ScreenTransform() * toArea);

    const auto floor = art.tiles->GetSprite("floor");
    const auto wall = art.tiles->GetSprite("cell");
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            DrawSprite(painter, floor.get(), grid.Centre({x, y}), 1.0f);
        }
    }
    // Coins are laid before the elements, so that an element covers the coin on its cell.
    if (entry.bonus) {
        for (int y = 0; y < grid.Height(); ++y) {
            for (int x = 0; x < grid.Width(); ++x) {
                DrawSprite(painter, art.Gameplay("coin_0"), grid.Centre({x, y}), 0.32f);
            }
        }
    }
    for (const auto& element : grid.Elements()) {
        const Vector2 at = element.position;
        switch (element.id.kind) {
        case ElementKind::Player:
            DrawSprite(painter, art.Gameplay(entry.level.Character + "_Idle_0"), at, 0.95f);
            break;
        case ElementKind::Target:
            DrawSprite(painter, art.targets->GetSprite(entry.targetSprite).get(), at, 0.85f);
            break;
        case ElementKind::TutorialArrow:
            DrawSprite(painter, art.Gameplay("arrow_tut"), at, 0.7f);
            break;
        case ElementKind::Hole:
            DrawSprite(painter, art.Gameplay("hole"), at, 0.85f);
            break;
        case ElementKind::Thorn:
            DrawSprite(painter, art.Gameplay("thorn_Up_3"), at, 0.85f);
            break;
        case ElementKind::Box:
            DrawSprite(painter, art.Gameplay("box"), at, 0.85f);
            break;
        case ElementKind::Light:
            DrawSprite(painter, art.Gameplay("light"), at, 0.6f);
            break;
        case ElementKind::Teleport:
            DrawSprite(painter, art.Gameplay("teleport_" + std::to_string(element.id.number)), at, 0.8f);
            break;
        case ElementKind::Button:
            DrawSprite(painter, art.Gameplay("button_up_" + std::to_string(element.id.number)), at, 0.7f);
            break;
        case ElementKind::Gun:
            DrawSprite(painter, art.Gameplay(element.id.gun == GunKind::Fire ? "gun_fire" : "gun_ice"), at, 0.7f,
                       DirectionDegrees(element.id.direction));
            break;
        // Gates wait for the pass after the walls, which would otherwise cover them. Coins and
        // switches get no sprite here.
        case ElementKind::Gate:
        case ElementKind::Coin:
        case ElementKind::Switch:
            break;
        }
    }
    // Walls over the floor and the elements, gates over the walls.
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            Cell cell{x, y};
            for (Direction d : AllDirections) {
                // Two neighbouring cells share an edge, so it is drawn from one side only: as the
                // Right of (0,0), not as the Left of (1,0). Down and Left count only where there
                // is no neighbour, which covers the outer border.
                bool owner = d == Direction::Up || d == Direction::Right || !grid.Has(cell.Step(d));
                if (!owner || !grid.Wall(cell, d) || !wall) {
                    continue;
                }
                Vector2 at = grid.Centre(cell) + Vector2{StepX(d) * 0.5f, StepY(d) * 0.5f};
                float degrees = d == Direction::Up || d == Direction::Down ? 0.0f : 90.0f;
                Vector2 natural = wall->Size();
                // The sprite is stretched to 1.1 by 0.16 cells, each axis on its own, which the
                // DrawSprite helper cannot do. The extra 0.1 lets bars overlap where they meet.
                painter.DrawSprite(*wall, Affine2D::TRS(at, degrees, {1.1f / natural.x, 0.16f / natural.y}));
            }
        }
    }
    for (const auto& element : grid.Elements()) {
        if (element.id.kind == ElementKind::Gate) {
            DrawSprite(painter, art.Gameplay("gate_closed_" + std::to_string(element.id.number)), element.position,
                       0.55f);
        }
    }
    for (const auto& walk : entry.walks) {
        Engine::LineStyle style;
        style.startWidth = style.endWidth = 0.09f;
        style.colors = Engine::ColorGradient(Color(1.0f, 0.35f, 0.1f, 0.75f));
        style.cornerVertices = 2;
        style.capVertices = 3;
        painter.DrawLine(walk, style);
    }
    // Night is laid over the finished grid, walks included. The darkness has to come before the
    // glows, or it would dim them.
    if (entry.level.IsNight) {
        painter.FillRect({gridCentre.x - grid.Width() / 2.0f, gridCentre.y - grid.Height() / 2.0f,
                          static_cast<float>(grid.Width()), static_cast<float>(grid.Height())},
                         Color(0.02f, 0.03f, 0.12f, 0.42f));
        painter.SetBlendMode(Engine::BlendMode::Additive);
        for (const auto& element : grid.Elements()) {
            bool glows = element.id.kind == ElementKind::Player || element.id.kind == ElementKind::Target ||
                         element.id.kind == ElementKind::Light;
            if (glows) {
                painter.FillRadialGradient(element.position, 0.2f, element.id.kind == ElementKind::Light ? 0.6f : 1.2f,
                                           Color(1.0f, 0.85f, 0.5f, 0.45f), Color(1.0f, 0.85f, 0.5f, 0.0f));
            }
        }
        // The blend mode stays set on the painter, so it goes back before the next panel and text
        // are drawn.
        painter.SetBlendMode(Engine::BlendMode::Alpha);
    }
    painter.SetTransform(painter.ScreenTransform());
}

// Joins the tags with two spaces and leaves out what does not apply: a night level with a clock of
// 60 gives "night  60 s".
std::string Caption(const SheetLevel& entry)
{
    std::string tags;
    auto add = [&](const std::string& tag) { tags += (tags.empty() ? "" : "  ") + tag; };
    if (entry.level.Tutorial) {
        add("tutorial");
    }
    if (entry.level.IsNight) {
        add("night");
    }
    if (entry.level.Timer > 0) {
        add(std::to_string(entry.level.Timer) + " s");
    }
    if (!entry.level.LevelRewardType.empty()) {
        add("gift: " + entry.level.LevelRewardType);
    }
    return tags;
}

} // namespace

void ContactSheet::Draw(const std::vector<SheetLevel>& levels, const std::string& artFolder, const std::string& pngPath,
                        int zoom)
{
    zoom = std::clamp(zoom, 1, 6);
    // Whole division gives 12 columns at zoom 1, 4 at zoom 3 and 2 at both 5 and 6. The clamp
    // keeps the divisor above zero.
    const int columns = std::max(1, Columns / zoom);
    const float thumbWidth = static_cast<float>(ThumbWidth * zoom),
                thumbHeight = static_cast<float>(ThumbHeight * zoom);
    // Rounds up, so 25 levels in 12 columns take (25 + 11) / 12 = 3 rows. An empty list still gets
    // one row.
    const int rows = std::max<int>(1, static_cast<int>((levels.size() + columns - 1) / columns));
    const int width = Gap + columns * (ThumbWidth * zoom + Gap);
    const int height = Gap + rows * (ThumbHeight * zoom + CaptionHeight + Gap);
    auto device = Engine::RenderDevice::CreateHeadless(width, height, width, height);
    Art art;
    art.tiles = Engine::SpriteAtlas::LoadFile(artFolder + "/tilemap_1.json");
    art.gameplay = Engine::SpriteAtlas::LoadFile(artFolder + "/gameplay.json");
    art.targets = Engine::SpriteAtlas::LoadFile(artFolder + "/targetImg.json");

    device->BeginFrame();
    Painter& painter = device->GetPainter();
    painter.SetTransform(painter.ScreenTransform());
    painter.FillRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, Color(0.16f, 0.17f, 0.2f));
    for (size_t i = 0; i < levels.size(); ++i) {
        const SheetLevel& entry = levels[i];
        // Index 14 with 12 columns at zoom 1 is column 2 of row 1: x = 8 + 2 * 208 = 424 and y = 8
        // + 360 = 368.
        float x = static_cast<float>(Gap) + static_cast<float>(i % columns) * (thumbWidth + Gap);
        float y = static_cast<float>(Gap) + static_cast<float>(i / columns) * (thumbHeight + CaptionHeight + Gap);
        Color panel = entry.bonus ? Color(0.55f, 0.45f, 0.2f) : Color(0.3f, 0.36f, 0.3f);
        painter.FillRect({x, y, thumbWidth, thumbHeight + CaptionHeight}, panel);
        // The level area starts below the caption band. The texts that follow rely on DrawLevel
        // returning with the screen transform set.
        DrawLevel(painter, art, entry, {x, y + CaptionHeight, thumbWidth, thumbHeight});
        std::string title =
            entry.bonus ? "bonus after " + std::to_string(entry.level.LevelID) : std::to_string(entry.level.LevelID);
        DrawText(painter, title, {x + 6, y + 2}, 22, Color::White());
        DrawText(painter, Caption(entry), {x + 6, y + 28}, 14, Color(0.95f, 0.92f, 0.8f), false);
    }
    device->SaveFramePng(pngPath);
}

} // namespace Lanternfall::Levels
