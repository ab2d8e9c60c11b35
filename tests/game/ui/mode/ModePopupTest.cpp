// The game-mode chooser drawn over the shipped assets: locked and playable rows by the mode table, every mode
// button selecting the classic mode, the classic progress filling in, the play button starting the game scene
// once however often the popup was opened. The frame with the shipped modes is kept as mode-popup.png under the
// build folder.
#include "game/ui/mode/ModePopupPresenter.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UIImage.h"
#include "tests/game/ui/GameUiStage.h"

#include <gtest/gtest.h>

using GameData::GameMode;
using UI::Popup::ModePopupPresenter;
using UI::Popup::ModePopupView;

namespace {

// Checks the mode chooser's rows against the mode table, then its selection, progress bar and play
// button. The helpers reach into each row by child position, so they depend on the prefab's order
// of children. Open settles the stage before returning; the progress test opens the popup directly
// instead, to catch the bar while it is still filling. The listener counts tell a bound action
// from the click sound: 2 means both are there, 1 means the sound alone.
class ModePopupTest : public GameUiTesting::GameUiTest {
protected:
    void RegisterViews() override { ModePopupView::RegisterType(); }

    std::shared_ptr<ModePopupPresenter> Open()
    {
        auto popup = stage->Await(stage->manager->OpenScreen<ModePopupPresenter>());
        stage->Settle();
        return popup;
    }
    // Rows count from 0 while ModeIDs count from 1, so row 4 belongs to ModeID 5.
    static Engine::Transform& Row(ModePopupView& view, int i) { return view.ModeContainer()->GetChild(i); }
    // Child 0 of a row is its select button.
    static Engine::Button& Select(ModePopupView& view, int i)
    {
        return *Row(view, i).GetChild(0).gameObject().GetComponent<Engine::Button>();
    }
    // Child 1 of a row is its play button.
    static Engine::Button& Play(ModePopupView& view, int i)
    {
        return *Row(view, i).GetChild(1).gameObject().GetComponent<Engine::Button>();
    }
    // The highlight is child 2 of the select button.
    static bool Highlighted(Engine::Button& select) { return select.transform().GetChild(2).gameObject().ActiveSelf(); }
    static bool Locked(ModePopupView& view, int i)
    {
        // The lock is the first child of the play button.
        return Row(view, i).GetChild(1).GetChild(0).gameObject().ActiveSelf();
    }
    static Engine::Slider& Progress(ModePopupView& view)
    {
        // The slider sits inside the classic select button, as its child 1.
        return *view.ClassicBtn()->transform().GetChild(1).gameObject().GetComponent<Engine::Slider>();
    }
};

TEST_F(ModePopupTest, TheShippedModesShowClassicPlayableAndTheOthersLocked)
{
    // Puts a screen underneath, so the popup is checked lying over another one.
    stage->Await(stage->manager->OpenScreen<ScreenFlowTests::ArtHomePresenter>());
    auto popup = Open();
    ModePopupView& view = *popup->View;
    // The popup hangs under the overlay root, and the blur image stays off.
    EXPECT_EQ(popup->GetViewParent(), stage->manager->CurrentOverlayRoot());
    EXPECT_FALSE(stage->Blur().BlurImage()->Enabled()) << "no blur behind it";
    ASSERT_EQ(view.ModeContainer()->ChildCount(), 5);
    EXPECT_FALSE(Locked(view, 0));
    EXPECT_TRUE(Select(view, 0).Interactable());
    EXPECT_EQ(Play(view, 0).OnClick().ListenerCount(), 2) << "play and its click sound";
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Locked(view, i));
        EXPECT_FALSE(Select(view, i).Interactable());
        const auto* label = Select(view, i).transform().GetChild(0).gameObject().GetComponent<Engine::Text>();
        EXPECT_EQ(label->GetColor(), Engine::Color::FromBytes(0xB4, 0xB4, 0xB4));
        // A locked row gets no start action, so its play button can make a sound but cannot start
        // the game.
        EXPECT_EQ(Play(view, i).OnClick().ListenerCount(), 1) << "only its click sound";
    }
    EXPECT_TRUE(Highlighted(*view.ClassicBtn()));
    stage->Step(60); // the progress fills in
    stage->device->SaveFramePng("mode-popup.png");

    // A tap outside does nothing; the close button closes it.
    stage->Tap(Engine::Vector2{540, 60});
    EXPECT_EQ(popup->GetScreenStatus(), ScreenFlowTests::ScreenStatus::Opened);
    stage->Tap(view.CloseBtn()->gameObject());
    EXPECT_EQ(popup->GetScreenStatus(), ScreenFlowTests::ScreenStatus::Closed);
    EXPECT_TRUE(ClickPlaying());
}

TEST_F(ModePopupTest, EveryModeButtonSelectsClassicAndHighlightsItself)
{
    // Monster playable too; the last row has no record and stays locked.
    Build({.modes = "ModeID,IsPlayable\n1,true\n2,true\n3,false\n4,false\n"});
    // Stored before the opening, to show that opening highlights classic without reading or
    // changing this value.
    player->CurrentMode = GameMode::Monster;
    Engine::LogCapture log;
    auto popup = Open();
    ModePopupView& view = *popup->View;
    // The table above ends at ModeID 4, so the fifth row finds no record; it is logged once and
    // treated as locked.
    EXPECT_EQ(log.Count("no record with ModeID 5"), 1u);
    EXPECT_TRUE(Locked(view, 4));
    EXPECT_FALSE(Locked(view, 1));
    EXPECT_TRUE(Highlighted(*view.ClassicBtn())) << "the classic button, whatever mode is stored";
    EXPECT_EQ(player->CurrentMode, GameMode::Monster);

    stage->Tap(view.MonsterBtn()->gameObject());
    // Selecting a mode other than classic still stores Classic; just the highlight follows the
    // tapped button.
    EXPECT_EQ(player->CurrentMode, GameMode::Classic);
    EXPECT_TRUE(Highlighted(*view.MonsterBtn()));
    EXPECT_FALSE(Highlighted(*view.ClassicBtn()));
    // A locked mode's button takes no tap.
    stage->Tap(view.TrapBtn()->gameObject());
    EXPECT_TRUE(Highlighted(*view.MonsterBtn()));
    EXPECT_FALSE(Highlighted(*view.TrapBtn()));
}

TEST_F(ModePopupTest, TheClassicProgressFillsToItsShareInOneSecond)
{
    Build({.classicLevels = GameUiTesting::ClassicLevels(40)});
    // 10 of 40 levels is a share of 0.25, the value the bar has to end on.
    player->ClassicModeData.MaxUnlockLevel = 10;
    auto popup = stage->Await(stage->manager->OpenScreen<ModePopupPresenter>());
    Engine::Slider& slider = Progress(*popup->View);
    Engine::UIImage& fill = *slider.FillRect()->gameObject().GetComponent<Engine::UIImage>();
    // 30 frames is half of the one-second fill. The bounds are wide, so the test does not depend
    // on the easing curve.
    stage->Step(30);
    EXPECT_GT(slider.Value(), 0.02f);
    EXPECT_LT(slider.Value(), 0.25f) << "half way through";
    // 62 frames in all, just past the full second, so the bar rests on its final value.
    stage->Step(32);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    // The fill image's alpha follows the same share as the slider.
    EXPECT_FLOAT_EQ(fill.GetColor().a, 0.25f);
}

TEST_F(ModePopupTest, PlayStartsTheGameSceneOnceAfterRepeatedOpenings)
{
    // Two rounds of open and close, then two openings in a row: four bindings in total that must
    // leave a single start action.
    for (int i = 0; i < 2; ++i) {
        auto popup = Open();
        stage->Tap(popup->View->CloseBtn()->gameObject());
        stage->Settle();
    }
    auto popup = Open();
    Open(); // an opening while open binds again
    Engine::Button& play = Play(*popup->View, 0);
    EXPECT_EQ(play.OnClick().ListenerCount(), 2) << "one start and one click sound";
    // The close taps above also played the click, so it is stopped here; a click heard at the end
    // then comes from the play button.
    StopClick();
    stage->Tap(play.gameObject());
    // One tap gives one scene load, where stacked start actions would have given more.
    EXPECT_EQ(sceneLoads->Count(), 1u);
    EXPECT_EQ(Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName, "GameScene");
    EXPECT_TRUE(ClickPlaying());
}

} // namespace
