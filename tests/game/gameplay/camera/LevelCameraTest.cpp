#include "game/gameplay/camera/LevelCamera.h"

#include <gtest/gtest.h>

using GamePlay::LevelCamera;

namespace {

// The aspect bands are strict: a ratio on a band's edge belongs to the next rule down.
TEST(LevelCamera, OffsetFollowsTheScreenRatioBands)
{
    struct Case {
        float ratio;
        float offset;
    };
    const int width = 5;
    const Case cases[] = {{2.2f, 1.0f}, {2.0f, 3.0f}, {2.4f, 3.0f}, {1.8f, 1.5f}, {1.7f, 3.0f},
                          {1.5f, 2.0f}, {1.4f, 3.0f}, {1.0f, 3.0f}, {2.39f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(LevelCamera::Offset(c.ratio, width), c.offset) << "ratio " << c.ratio;
    }
}

TEST(LevelCamera, ViewIsOffsetPlusTheLevelWidthWide)
{
    // 1080 x 1920: ratio 1.78, offset 1.5, so a 5-wide level sees 6.5 units across.
    auto view = LevelCamera::View(1080, 1920, 5);
    EXPECT_FLOAT_EQ(view.orthographicSize, 6.5f / 1080 * 0.5f * 1920);
    EXPECT_NEAR(view.WorldBounds().width, 6.5f, 1e-4f);
    EXPECT_EQ(view.position, LevelCamera::CameraPosition);
    EXPECT_FLOAT_EQ(LevelCamera::OrthographicSize(0, 1920, 5), 0.0f);
}

TEST(LevelCamera, LevelPositionsMapToTheScreenAndBack)
{
    auto view = LevelCamera::View(1080, 1920, 4);
    const Engine::Vector3 offset{0.5f, -1, 0};
    // The camera looks at the origin: level (-0.5, 1) plus the offset is the screen's centre.
    Engine::Vector2 centre = LevelCamera::LevelToScreen(view, offset, {-0.5f, 1});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    // One unit right and up is one unit's pixels right and up on the screen (y runs down).
    const float pixelsPerUnit = 1080 / 5.5f;
    Engine::Vector2 p = LevelCamera::LevelToScreen(view, offset, {0.5f, 2});
    EXPECT_NEAR(p.x, 540 + pixelsPerUnit, 1e-2f);
    EXPECT_NEAR(p.y, 960 - pixelsPerUnit, 1e-2f);
    Engine::Vector2 back = LevelCamera::ScreenToLevel(view, offset, p);
    EXPECT_NEAR(back.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.y, 2.0f, 1e-5f);
}

} // namespace
