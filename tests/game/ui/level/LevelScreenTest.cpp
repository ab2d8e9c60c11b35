// The level-select screen over the real screen flow: pages of 17 tiles, the tile faces for the player's
// progress, the glide to the frontier's page, and a tap on a passed level starting it through the game's scene
// director. The frame of the second page is kept under the build folder (level-select.png).
#include "tests/game/ui/GameScreensStage.h"

#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "game/model/signals/ScrollLevelScreenSignal.h"
#include "game/model/signals/StopScrollingBecauseUserTouchSignal.h"
#include "game/ui/level/LevelComponentTypes.h"
#include "game/ui/level/LevelScreenPresenter.h"
#include "game/ui/level/TileLevelPresenter.h"
#include "tests/support/DiSignalRecorder.h"

#include <gtest/gtest.h>

using namespace GameScreensTesting;
using UI::Screen::LevelScreenPresenter;
using UI::Screen::TileLevelData;
using UI::Screen::TileLevelPresenter;

namespace {

// Opens the level select for a chosen level count and frontier, then checks its pages, tile faces,
// scrolling and listeners. Open sets the progress, starts recording scroll signals, opens the
// screen and waits until the pages exist; Tile, FaceShown and Visible depend on that having
// happened. Level ids count from 1 while pages and tiles count from 0, and Tile converts between
// them. Timed checks step whole frames, with 60 frames to a second, so the delay before the glide
// can be seen from both sides.
class LevelScreenTest : public GameScreensTest {
protected:
    void SetUp() override
    {
        GameScreensTest::SetUp();
        UI::Screen::RegisterLevelComponentTypes();
    }
    // The player's frontier at `maxUnlockLevel` of `levels` levels with gifts on the levels 3, 5, 7 and 21.
    void Open(int levels, int maxUnlockLevel, bool draw = false)
    {
        classic = ClassicLevels(levels, {3, 5, 7, 21});
        Build(R"({"template": "LevelScreenView"})",
              [](Engine::DiContainer& scene) {
                  Kelvane::Scripts::Utilities::Extension::InjectionUtils::InitScreenManually<LevelScreenPresenter>(
                      scene);
              },
              draw);
        // Progress has to be in place before the opening, as the tile faces and the target page
        // follow from it.
        player->ClassicModeData.MaxUnlockLevel = maxUnlockLevel;
        // Recording starts before the opening, so a signal sent too early would be counted as
        // well.
        scrolls = std::make_unique<Engine::Testing::SignalRecorder<Signals::ScrollLevelScreenSignal>>(
            *stage->project->Resolve<Engine::SignalBus>());
        screen = stage->Await(stage->manager->OpenScreen<LevelScreenPresenter>());
        // Rounds up to whole pages: 40 levels give 56 / 17 = 3, 35 give 51 / 17 = 3, and 20 give
        // 36 / 17 = 2.
        const size_t pages = static_cast<size_t>((levels + 16) / 17);
        // The pages may take some frames to appear. A failed ASSERT leaves just this helper, and
        // the calling test goes on.
        ASSERT_TRUE(stage->RunUntil([&] { return screen->Pages().size() == pages; }));
    }
    // Level 21 is page (21 - 1) / 17 = 1, tile 20 % 17 = 3. Level 17 is the last tile of page 0
    // and level 18 the first of page 1. An id beyond the built pages makes at() throw.
    Engine::Button& Tile(int levelID)
    {
        const auto& page = *screen->Pages().at((levelID - 1) / 17);
        return *page.View()->LevelBtnList().at((levelID - 1) % 17).Get();
    }
    // Gives the index of the active child, which is compared with the presenter's face constants,
    // or -1 when none is active. Two active children fail the test, and the later index is
    // returned.
    static int FaceShown(Engine::Button& tile)
    {
        int shown = -1;
        for (int i = 0; i < tile.transform().ChildCount(); ++i) {
            if (tile.transform().GetChild(i).gameObject().ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "one face at a time";
                shown = i;
            }
        }
        return shown;
    }
    // The tile is inside the list's visible rectangle.
    bool Visible(Engine::Button& tile) const
    {
        const Engine::Rect list = Engine::RectTransformUtility::ScreenBounds(
            *Engine::RectTransform::Of(screen->View->ScrollRect()->gameObject()));
        const Engine::Rect r =
            Engine::RectTransformUtility::ScreenBounds(*Engine::RectTransform::Of(tile.gameObject()));
        // Compares top and bottom edges alone, as the list scrolls vertically, with one unit of
        // slack for rounding.
        return r.y >= list.y - 1 && r.y + r.height <= list.y + list.height + 1;
    }

    std::shared_ptr<LevelScreenPresenter> screen;
    std::unique_ptr<Engine::Testing::SignalRecorder<Signals::ScrollLevelScreenSignal>> scrolls;
};

TEST_F(LevelScreenTest, TheFrontiersPageComesIntoViewAndAPassedLevelStartsFromIt)
{
    // The frontier 20 lies on page (20 - 1) / 17 = 1, so the list has to move away from the page
    // it starts on.
    Open(40, 20, true);
    ASSERT_EQ(screen->Pages().size(), 3u);
    EXPECT_EQ(scrolls->Count(), 0u) << "half a second later";
    // 31 frames is just over the half second that passes before the scroll signal.
    stage->Step(31);
    ASSERT_EQ(scrolls->Count(), 1u);
    EXPECT_EQ(scrolls->Last().pageNum, 1);
    // Leaves a second and a half for the glide to come to rest.
    stage->Step(90);
    const float page = Engine::RectTransform::Of(screen->View->ScrollRect()->gameObject())->GetRect().height;
    // Page 1 is in view when the container has moved by exactly one list height.
    EXPECT_EQ(screen->View->LevelContainer()->AnchoredPosition(), (Engine::Vector2{0, page}));
    EXPECT_TRUE(Visible(Tile(20)));
    EXPECT_TRUE(Visible(Tile(18)));
    // Level 17 ends the page before, so it has to be out of view while its neighbour 18 is in
    // view.
    EXPECT_FALSE(Visible(Tile(17)));
    EXPECT_EQ(FaceShown(Tile(21)), TileLevelPresenter::GiftFace);
    EXPECT_FALSE(Tile(21).Interactable()) << "a locked gift";
    Shoot("level-select");

    // Recording begins right before the tap, so the one scene switch counted belongs to it.
    Engine::Testing::SignalRecorder<Kelvane::Scripts::ScreenFlow::Signals::StartLoadingNewSceneSignal> switches(
        *stage->project->Resolve<Engine::SignalBus>());
    Tap(Tile(18));
    EXPECT_EQ(switches.Count(), 1u);
    EXPECT_EQ(Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName, "GameScene");
    ASSERT_NE(gameState->CurrentLevelData, nullptr);
    // The frontier is 20, so 18 shows that the tap chose the level and not the player's progress.
    EXPECT_EQ(gameState->CurrentLevelData->LevelID, 18) << "the tapped level is the one to play";
    // Waits for the game scene's root object, so the test does not end in the middle of the scene
    // load.
    ASSERT_TRUE(stage->RunUntil([] { return Engine::GameObject::Find("GameRoot") != nullptr; }));
}

TEST_F(LevelScreenTest, TilesShowTheFaceOfThePlayersProgress)
{
    Open(35, 5);
    ASSERT_EQ(screen->Pages().size(), 3u) << "17, 17 and 1";
    EXPECT_TRUE(Tile(35).gameObject().ActiveSelf());
    // The third page holds level 35 alone, so its second tile has no level to show.
    EXPECT_FALSE(screen->Pages()[2]->View()->LevelBtnList()[1]->gameObject().ActiveSelf())
        << "left as the template has it";
    const Engine::Color grey = Engine::RichText::ParseColor(TileLevelPresenter::LockedGiftColor).value();
    // Expected looks with the frontier at 5: lower levels are passed, 5 itself is playable and
    // higher ones are locked. The tint is compared for GiftFace rows and not for the others.
    struct Case {
        int level;
        int face;
        bool tappable;
        Engine::Color tint;
    } cases[] = {
        {5, TileLevelPresenter::GiftFace, true, Engine::Color::White()},       // a gift at the frontier
        {7, TileLevelPresenter::GiftFace, false, grey},                        // a locked gift
        {3, TileLevelPresenter::PassedGiftFace, true, Engine::Color::White()}, // a gift passed
        {4, TileLevelPresenter::NumberFace, true, Engine::Color::White()},
        {6, TileLevelPresenter::LockedFace, false, Engine::Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Engine::Button& tile = Tile(c.level);
        EXPECT_EQ(FaceShown(tile), c.face);
        EXPECT_EQ(tile.Interactable(), c.tappable);
        if (c.face == TileLevelPresenter::GiftFace) {
            EXPECT_EQ(tile.transform().GetChild(3).gameObject().GetComponent<Engine::UIImage>()->GetColor(), c.tint);
        }
    }
    // The number face is child 0, and its first child carries the text.
    EXPECT_EQ(Tile(4).transform().GetChild(0).GetChild(0).gameObject().GetComponent<Engine::Text>()->GetText(), "4");
    stage->Step(31);
    // Page 0 is signalled even though the list already starts there.
    EXPECT_EQ(scrolls->Last().pageNum, 0);

    // A locked level does not start.
    Tap(Tile(6));
    EXPECT_NE(Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName, "GameScene");
}

TEST_F(LevelScreenTest, AFrontierPastEveryLevelGlidesNowhereAndReopeningKeepsOneListenerEach)
{
    // With 20 levels a frontier of 30 is on no page, so there is nothing to glide to.
    Open(20, 30);
    // 60 frames is about twice the usual delay, so a signal that was merely waiting would have
    // been sent.
    stage->Step(60);
    EXPECT_EQ(scrolls->Count(), 0u);
    Engine::Button& list = *screen->View->ScrollRect()->GetComponent<Engine::Button>();
    // Three more openings after the first: listeners or pages that were not cleared would add up
    // to more than the counts below.
    for (int i = 0; i < 3; ++i) {
        Tap(*screen->View->BackBtn());
        stage->Settle();
        stage->Await(stage->manager->OpenScreen<LevelScreenPresenter>());
        // 20 levels fill one page of 17 and a second of 3.
        ASSERT_TRUE(stage->RunUntil([&] { return screen->Pages().size() == 2u; }));
    }
    stage->Step();
    EXPECT_EQ(list.OnClick().ListenerCount(), 2) << "one stop, one click sound";
    EXPECT_EQ(screen->View->LevelContainer()->ChildCount(), 2) << "the last open's pages only";
    EXPECT_EQ(Tile(3).OnClick().ListenerCount(), 2) << "one start, one click sound";

    Engine::Testing::SignalRecorder<Signals::StopScrollingBecauseUserTouchSignal> stops(
        *stage->project->Resolve<Engine::SignalBus>());
    // Touching the list has to send the stop signal once, even after all the reopenings.
    list.Press();
    EXPECT_EQ(stops.Count(), 1u);
}

TEST(TileFaceTest, GiftLevelsAreThoseWithAReward)
{
    EXPECT_TRUE(TileLevelPresenter::IsGiftLevel({1, "Decoration"}));
    // A reward name made of spaces counts as no reward, just like an empty one.
    EXPECT_FALSE(TileLevelPresenter::IsGiftLevel({1, "  "}));
    EXPECT_FALSE(TileLevelPresenter::IsGiftLevel({1, ""}));
}

} // namespace
