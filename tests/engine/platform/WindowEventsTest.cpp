#include "engine/platform/WindowEvents.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace Engine;

namespace {

// Resized to any shape, the window shows the whole portrait screen, centred between bars, and the pointer lands
// on the logical pixel drawn under it, from the first event after the resize on.
TEST(WindowEvents, AResizedWindowKeepsThePortraitScreenAndMapsThePointer)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0); // as ctest runs the tests; never a real display
    std::unique_ptr<RenderDevice> device;
    try {
        device = RenderDevice::CreateWindowed("window test", 270, 480);
    } catch (const InvalidOperationException& e) {
        GTEST_SKIP() << "no video driver: " << e.what();
    }
    SDL_Window* window = SDL_RenderGetWindow(device->SdlRenderer());
    ASSERT_NE(window, nullptr);
    Input::ResetForTests();
    Input::Install();

    struct Case {
        int width;
        int height;
        Rect viewport;
    };
    const Case cases[] = {
        {800, 480, {265, 0, 270, 480}}, // wide: bars left and right
        {270, 900, {0, 210, 270, 480}}, // tall: bars above and below
        {540, 960, {0, 0, 540, 960}},   // the screen's own shape, twice the size
        {1080, 960, {270, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SDL_SetWindowSize(window, c.width, c.height);
        // A pointer event queued behind the resize.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = SDL_GetWindowID(window);
        motion.motion.x = static_cast<int>(c.viewport.x + c.viewport.width / 4);
        motion.motion.y = static_cast<int>(c.viewport.y + c.viewport.height / 2);
        SDL_PushEvent(&motion);
        WindowEvents::Pump(device.get());
        FrameLoop::Main().Step(1.0 / 60);

        EXPECT_EQ(device->OutputWidth(), c.width);
        EXPECT_EQ(device->Viewport(), c.viewport);
        EXPECT_NEAR(Input::MousePosition().x, 270, 2);
        EXPECT_NEAR(Input::MousePosition().y, 960, 2);
        Vector2 topLeft = Input::WindowToLogical({c.viewport.x, c.viewport.y});
        Vector2 bottomRight =
            Input::WindowToLogical({c.viewport.x + c.viewport.width, c.viewport.y + c.viewport.height});
        EXPECT_NEAR(topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(topLeft.y, 0, 1e-3f);
        EXPECT_NEAR(bottomRight.x, 1080, 1e-3f);
        EXPECT_NEAR(bottomRight.y, 1920, 1e-3f);
    }
    Input::ResetForTests();
}

} // namespace
