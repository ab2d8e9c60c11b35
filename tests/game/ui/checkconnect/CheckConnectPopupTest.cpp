// The check-connection popup opened through the screen manager of the game scene (the executable's
// containers, headless), with the models its openers give it.
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using GameTesting::GameWorld;
using UI::PopUp::CheckConnectModel;
using UI::PopUp::CheckConnectPopupPresenter;

class CheckConnectPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Start();
        world.DriveLevelsByHand();
        screens = world.run->Project()->Resolve<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager>();
    }

    std::shared_ptr<CheckConnectPopupPresenter> Open(std::function<void()> reload)
    {
        auto model = std::make_shared<CheckConnectModel>();
        model->reloadAction = std::move(reload);
        auto open = screens->OpenScreen<CheckConnectPopupPresenter>(model);
        GameWorld::FramesUntil([&] { return open.IsCompleted(); });
        return open.GetResult();
    }
    bool IsTop(const std::shared_ptr<CheckConnectPopupPresenter>& popup) const
    {
        return screens->CurrentActiveScreen().Value() == popup;
    }

    GameWorld world;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens;
};

// Reload hands over to the opener's routine once, however often it is tapped, and turns the spinner meanwhile; the
// popup stays until the routine closes it.
TEST_F(CheckConnectPopupTest, ReloadRunsTheOpenersRoutineOnceAndTurnsTheSpinner)
{
    int runs = 0;
    auto popup = Open([&] { ++runs; });
    ASSERT_TRUE(IsTop(popup));
    Engine::GameObject& spinner = *popup->View->LoadingObj();
    EXPECT_FALSE(spinner.ActiveSelf());
    popup->View->ReloadBtn()->Press();
    popup->View->ReloadBtn()->Press();
    GameWorld::Frames(30);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(spinner.ActiveSelf());
    EXPECT_GT(spinner.transform().LocalEulerAngles().z, 1.0f) << "it turns";
    EXPECT_TRUE(IsTop(popup));
}

// Without a routine reload only closes the popup; the spinner never shows.
TEST_F(CheckConnectPopupTest, WithoutARoutineReloadClosesThePopup)
{
    auto popup = Open(nullptr);
    popup->View->ReloadBtn()->Press();
    GameWorld::FramesUntil([&] { return !IsTop(popup); }, 5);
    EXPECT_FALSE(IsTop(popup));
    EXPECT_FALSE(popup->View->LoadingObj()->ActiveSelf());
}

// Every open starts afresh: the spinner hidden, every button with one click listener and reload one more.
TEST_F(CheckConnectPopupTest, AReopenedPopupHasTheSpinnerHiddenAndOneListenerEach)
{
    int runs = 0;
    auto popup = Open([&] { ++runs; });
    popup->View->ReloadBtn()->Press();
    auto close = screens->CloseCurrentScreen();
    GameWorld::FramesUntil([&] { return !IsTop(popup); }, 5);
    auto again = Open([&] { ++runs; });
    ASSERT_EQ(again, popup) << "one presenter per scene";
    EXPECT_FALSE(again->View->LoadingObj()->ActiveSelf());
    for (Engine::Button* button : again->View->gameObject().GetComponentsInChildren<Engine::Button>(true)) {
        EXPECT_EQ(button->OnClick().ListenerCount(), button == again->View->ReloadBtn() ? 2 : 1);
    }
    again->View->ReloadBtn()->Press();
    EXPECT_EQ(runs, 2) << "the new open hands over again";
}

} // namespace
