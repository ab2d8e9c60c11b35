// The lose popup over the real screen flow and the advert manager on the desktop stand-in: replay, the skip by
// rewarded advert at the frontier, next on a level beaten before, and a close from outside; each ends once,
// with the model's follow-up in place of the build when there is one.
#include "game/ui/losepopup/LosePopupPresenter.h"

#include "ResultPopupTestSupport.h"
#include "engine/sdk/AdOverlay.h"

using namespace ResultTesting;
using UI::Popup::LosePopupModel;
using UI::Popup::LosePopupPresenter;

namespace {

class LosePopupTest : public ResultPopupTest {
protected:
    std::shared_ptr<LosePopupPresenter> Lose(std::function<void()> followUp = nullptr)
    {
        return ui->Open<LosePopupPresenter>(std::make_shared<LosePopupModel>(LosePopupModel{std::move(followUp)}));
    }
    int Level() const { return ui->state->CurrentLevelData->LevelID; }
};

// At the frontier: replay and skip; replay builds the same level once, however often it is tapped.
TEST_F(LosePopupTest, ReplayAtTheFrontierBuildsTheSameLevelOnce)
{
    Played(7, 7);
    ui->Drawing(true);
    auto popup = Lose();
    Seconds(0.6);
    ui->Shoot("lose-popup", GAME_UI_SHOTS_DIR);
    ui->Drawing(false);
    EXPECT_TRUE(Shown(popup->View->SkipBtn()));
    EXPECT_FALSE(Shown(popup->View->NextBtn()));
    EXPECT_EQ(Frame(popup->View->LoseSkeleton()).rfind("boy_Sad_", 0), 0u);
    EXPECT_TRUE(ui->audio->SfxSource("fail")->IsPlaying());
    popup->View->ReplayBtn()->Press();
    popup->View->ReplayBtn()->Press();
    ui->stage->Settle();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(Builds(), 1u);
    EXPECT_EQ(Level(), 7);
    EXPECT_EQ(ui->player->ClassicModeData.MaxUnlockLevel, 7);
}

// Skip pays off only through its advert: once it has paid the game is on the next level; offline it replays.
TEST_F(LosePopupTest, SkipMovesOnOnceItsAdvertHasPaidAndReplaysOffline)
{
    Played(7, 7);
    auto popup = Lose();
    ui->Tap(popup->View->SkipBtn());
    ASSERT_TRUE(Engine::AdOverlay::IsPresenting());
    Seconds(1.2);
    ui->CloseAdvert();
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_EQ(Level(), 8);
    EXPECT_EQ(ui->player->ClassicModeData.MaxUnlockLevel, 8);
    EXPECT_EQ(Builds(), 1u);

    Played(8, 8);
    popup = Lose();
    Engine::Reachability::SetOverride(false);
    ui->Tap(popup->View->SkipBtn());
    Engine::Reachability::SetOverride(true);
    EXPECT_EQ(Level(), 8);
    EXPECT_EQ(Builds(), 2u);
}

// On a level beaten before, next moves on for free; a later loss at the frontier offers skip again.
TEST_F(LosePopupTest, ABeatenLevelOffersNextAndTheFrontierSkipAgain)
{
    Played(3, 7);
    auto popup = Lose();
    EXPECT_FALSE(Shown(popup->View->SkipBtn()));
    EXPECT_TRUE(Shown(popup->View->NextBtn()));
    ui->Tap(popup->View->NextBtn());
    EXPECT_FALSE(Engine::AdOverlay::IsPresenting());
    EXPECT_EQ(Level(), 4);
    EXPECT_EQ(ui->player->ClassicModeData.MaxUnlockLevel, 7);
    EXPECT_EQ(Builds(), 1u);

    Played(7, 7);
    popup = Lose();
    EXPECT_TRUE(Shown(popup->View->SkipBtn()));
    EXPECT_FALSE(Shown(popup->View->NextBtn()));
}

// A tap outside or the back key: next on a beaten level, replay at the frontier (never a skip without its
// advert); a follow-up in the model replaces the build.
TEST_F(LosePopupTest, ACloseFromOutsideGoesOnAsNextOrReplay)
{
    struct Case {
        int level;
        bool backKey;
        bool followUp;
        int levelAfter;
    } cases[] = {{7, false, false, 7}, {7, true, true, 7}, {3, false, true, 4}, {3, true, false, 4}};
    size_t builds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.backKey ? " back key" : " tap outside"));
        Played(c.level, 7);
        int followUps = 0;
        auto popup = Lose(c.followUp ? std::function<void()>([&] { ++followUps; }) : nullptr);
        CloseFromOutside(c.backKey);
        EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
        EXPECT_EQ(Level(), c.levelAfter);
        EXPECT_EQ(ui->player->ClassicModeData.MaxUnlockLevel, 7);
        builds += c.followUp ? 0 : 1;
        EXPECT_EQ(Builds(), builds);
        EXPECT_EQ(followUps, c.followUp ? 1 : 0);
        EXPECT_TRUE(OnTop(game));
    }
}

} // namespace

namespace {

// The character follows the level's; an id the view's skins lack keeps the last one, built again.
TEST_F(LosePopupTest, TheCharacterIsTheLevelsAndAnUnknownOneKeepsTheLast)
{
    const std::pair<const char*, const char*> cases[] = {
        {"girl", "girl_Sad_"}, {"ghost", "girl_Sad_"}, {"boy", "boy_Sad_"}};
    for (const auto& [character, frame] : cases) {
        SCOPED_TRACE(character);
        Played(7, 7);
        ui->state->CurrentLevelData->Character = character;
        auto popup = Lose();
        EXPECT_EQ(Frame(popup->View->LoseSkeleton()).rfind(frame, 0), 0u) << Frame(popup->View->LoseSkeleton());
        popup->View->ReplayBtn()->Press();
        ui->stage->Settle();
    }
}

} // namespace
