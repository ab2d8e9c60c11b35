// The framework's small UI components as templates place them: the decorated button's effect groups and sound,
// and the widget that turns objects with the device.
#include "framework/screenflow/widgets/RotateUIFollowOrientation.h"
#include "framework/screenflow/widgets/VantorButton.h"
#include "framework/screenflow/widgets/WidgetComponentTypes.h"

#include "engine/platform/Device.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIComponents.h"
#include "framework/core/root/DetectRotateOrientation.h"
#include "framework/core/root/RootComponentTypes.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using Kelvane::Scripts::Widgets::RotateUIFollowOrientation;
using Kelvane::Scripts::Widgets::VantorButton;

namespace {

// Device orientation and the scene are global, so both are reset before and after a test;
// otherwise a turned device or leftover objects would carry over into the next one.
class WidgetsTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        Engine::SceneManager::Reset();
        Engine::Device::ResetForTests();
        Engine::RegisterUIComponents();
        Kelvane::Scripts::RegisterRootComponentTypes();
        Kelvane::Scripts::Widgets::RegisterWidgetComponentTypes();
    }
    void TearDown() override
    {
        Engine::SceneManager::Reset();
        Engine::Device::ResetForTests();
        AsyncTest::TearDown();
    }

    // Returns the root of the new object tree. Tests look children up through this root, so
    // several copies with the same names can exist side by side, as in the hover loop.
    static Engine::GameObject& Make(const char* json)
    {
        return Engine::Instantiate(*Engine::ObjectTemplate::Parse(json, "widget"));
    }
    // Reads the child's own active flag, not whether its parents are active too. The path must
    // name an existing child, since the result of Find is dereferenced unchecked.
    static bool Shown(Engine::GameObject& root, const char* path)
    {
        return root.transform().Find(path)->gameObject().ActiveSelf();
    }
};

// All four effect groups start inactive, so a group that reads as shown was switched on by the
// test or the button. The sound name and the hover flag are set to values that the button is
// expected to replace.
constexpr const char* ButtonJson = R"({"name": "Play",
  "components": [{"type": "Image"}, {"type": "Button"},
                 {"type": "VantorButton", "fields": {"sfxName": "boing", "isActiveHover": true,
                   "defaultParticles": [{"ref": "Default"}], "appearParticles": [{"ref": "Appear"}],
                   "hoverParticles": [{"ref": "Hover"}], "pressParticles": [{"ref": "Press"}]}}],
  "children": [{"name": "Default", "active": false}, {"name": "Appear", "active": false},
               {"name": "Hover", "active": false}, {"name": "Press", "active": false}]})";

TEST_F(WidgetsTest, AVantorButtonTakesTheMenuSoundAndFindsItsButtonWhenMade)
{
    Engine::GameObject& root = Make(ButtonJson);
    auto& button = *root.GetComponent<VantorButton>();
    EXPECT_EQ(button.sfxName, "btn_team_menu_select") << "whatever the template held";
    EXPECT_EQ(button.Btn(), root.GetComponent<Engine::Button>());
    EXPECT_FALSE(button.IsActiveHover()) << "hover starts disallowed";

    // A click with no sound service made: nothing to hear, and the press group shows (and stays).
    Engine::PointerEventData pointer;
    // Clicking twice shows that the press group is switched on rather than toggled: a toggle would
    // hide it again on the second click.
    button.OnPointerClick(pointer);
    EXPECT_TRUE(Shown(root, "Press"));
    button.OnPointerClick(pointer);
    EXPECT_TRUE(Shown(root, "Press"));
}

TEST_F(WidgetsTest, HoverShowsOnlyWhileAllowedAndTheButtonTakesTapsButLeavingAlwaysHides)
{
    struct Case {
        const char* name;
        bool allowed;
        bool interactable;
        bool shownOnEnter;
    } cases[] = {
        {"disallowed", false, true, false},
        {"allowed", true, true, true},
        {"allowed, not interactable", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject& root = Make(ButtonJson);
        auto& button = *root.GetComponent<VantorButton>();
        // One call does two things: it shows or hides the default group and allows or forbids
        // hovering. The second row passes true and gets both the default group and, on entering,
        // the hover group.
        button.SetDefaultParticleActive(c.allowed);
        EXPECT_EQ(Shown(root, "Default"), c.allowed);
        button.Btn()->SetInteractable(c.interactable);
        Engine::PointerEventData pointer;
        button.OnPointerEnter(pointer);
        EXPECT_EQ(Shown(root, "Hover"), c.shownOnEnter);
        // Switched on by hand so that leaving has something to hide even in the rows where
        // entering showed nothing.
        root.transform().Find("Hover")->gameObject().SetActive(true);
        button.OnPointerExit(pointer);
        EXPECT_FALSE(Shown(root, "Hover")) << "leaving hides the hover group whatever is allowed";
    }
}

// The default, appear, hover and press groups are all brought up first, so the checks after
// SetDisableAllFx tell a group that was hidden from one that was never shown. Hovering can be
// allowed again afterwards.
TEST_F(WidgetsTest, DisablingAllEffectsKeepsTheHoverGroupAndStopsHovering)
{
    Engine::GameObject& root = Make(ButtonJson);
    auto& button = *root.GetComponent<VantorButton>();
    button.SetDefaultParticleActive(true);
    button.EnableAppearParticle();
    EXPECT_TRUE(Shown(root, "Appear"));
    Engine::PointerEventData pointer;
    button.OnPointerEnter(pointer);
    button.OnPointerClick(pointer);

    button.SetDisableAllFx();
    EXPECT_FALSE(Shown(root, "Appear"));
    EXPECT_FALSE(Shown(root, "Default"));
    EXPECT_FALSE(Shown(root, "Press"));
    EXPECT_TRUE(Shown(root, "Hover")) << "left as it is";
    EXPECT_FALSE(button.IsActiveHover());
    button.SetActiveHover(true);
    EXPECT_TRUE(button.IsActiveHover());
}

// Follows one turn from the device through the polling watcher to the listed objects, then a
// direct call to RotateScreen, and finally a turn after the widget is gone. Badge starts with a y
// rotation of 30 so that losing the other axes would be noticed.
TEST_F(WidgetsTest, TheOrientationWidgetTurnsItsObjectsByHalfASecondKeepingXAndY)
{
    EXPECT_EQ(RotateUIFollowOrientation::AngleFor(Engine::DeviceOrientation::PortraitUpsideDown), 180);
    EXPECT_EQ(RotateUIFollowOrientation::AngleFor(Engine::DeviceOrientation::Unknown), 0);
    EXPECT_EQ(RotateUIFollowOrientation::AngleFor(Engine::DeviceOrientation::FaceDown), 0);

    Engine::GameObject& root = Make(R"({"name": "Hud",
      "components": [{"type": "DetectRotateOrientation"},
                     {"type": "RotateUIFollowOrientation", "fields": {"detectRotateOrientation": {"ref": "."},
                       "listObjects": [{"ref": "Badge"}, {"ref": "Coin"}]}}],
      "children": [{"name": "Badge", "transform": {"rotation": [0, 30, 0]}}, {"name": "Coin"}]})");
    Engine::Transform& badge = *root.transform().Find("Badge");
    Engine::Transform& coin = *root.transform().Find("Coin");
    // Brings the angle into the range above -180 up to 180, because the same turn may be reported
    // as -90 or 270. For 270 the sum is 630, the remainder 270, and the result -90; for -90 the
    // remainder is again 270.
    auto z = [](const Engine::Transform& t) {
        float value = std::fmod(t.LocalEulerAngles().z + 360.0f, 360.0f);
        return value > 180 ? value - 360 : value;
    };
    Step(); // the widget starts and hears the portrait it starts in

    Engine::Device::SetOrientation(Engine::DeviceOrientation::LandscapeLeft);
    // Ten frames are about 0.17 s: enough for one poll, but not for the half-second turn to end.
    Step(10); // the watcher polls every 0.1 s
    EXPECT_GT(z(badge), -90.5f);
    EXPECT_LT(z(badge), -1.0f) << "on its way";
    // With the first 10 this makes 40 frames, about 0.67 s, which covers the 0.1 s poll and the
    // 0.5 s turn.
    Step(30);
    EXPECT_NEAR(z(badge), -90, 0.01);
    EXPECT_NEAR(z(coin), -90, 0.01);
    EXPECT_NEAR(badge.LocalEulerAngles().y, 30, 0.01) << "x and y kept";

    auto& widget = *root.GetComponent<RotateUIFollowOrientation>();
    Engine::Device::SetOrientation(Engine::DeviceOrientation::FaceUp);
    // Called directly, so the turn back to 0 does not wait for the next poll.
    widget.RotateScreen(Engine::DeviceOrientation::FaceUp);
    Step(40);
    EXPECT_NEAR(z(coin), 0, 0.01);

    // Gone with its object: a later turn of the device reaches nothing.
    Engine::DestroyImmediate(widget);
    Engine::Device::SetOrientation(Engine::DeviceOrientation::LandscapeRight);
    // Only the widget component was destroyed. Coin is still there to be read, and 40 frames would
    // be long enough for a turn to show if the widget were still listening.
    Step(40);
    EXPECT_NEAR(z(coin), 0, 0.01);
}

} // namespace
