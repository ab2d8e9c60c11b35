// The launch as a player meets it, through the real executable's game in-process: the loading sequence's hand-over
// to the first scene (a first launch plays at once, a returning player starts at home), the wait for the network
// behind the check-connection popup, and the home scene's start after a level.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/Button.h"
#include "framework/core/localdata/HandleLocalDataServices.h"
#include "framework/core/localdata/LocalDataJson.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"
#include "game/ui/home/HomeScreenPresenter.h"
#include "tests/game/startup/StartupTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace StartupTesting;

namespace {

std::string MusicPlaying(GameWorld& world)
{
    auto audio = world.run->Project()->Resolve<Managers::AudioManager>();
    Engine::AudioSource* music = audio->MusicSource();
    return music != nullptr && music->Clip() ? music->Clip()->Name() : "";
}

bool SoundLoaded(GameWorld& world, const char* name)
{
    return world.run->Project()->Resolve<Managers::AudioManager>()->SfxSource(name) != nullptr;
}

} // namespace

TEST(LoadingSequenceTest, AFirstLaunchPlaysAtOnceAndAReturningPlayerStartsAtHome)
{
    for (const bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning player" : "first launch");
        GameWorld world;
        if (returning) {
            GameData::UserLocalData stored;
            stored.ClassicModeData.MaxUnlockLevel = 3;
            world.preferences->SetString(
                Kelvane::Scripts::LocalData::HandleLocalDataServices::KeyOf<GameData::UserLocalData>(),
                Kelvane::Scripts::LocalData::LocalDataJson::Dump(
                    Kelvane::Scripts::LocalData::LocalDataJson::ToJson(stored)));
        }
        world.Launch();
        const char* expected = returning ? Managers::SceneName::HomeScene : Managers::SceneName::GameScene;
        ASSERT_TRUE(GameWorld::FramesUntil([&] { return SceneLoaded(expected); }, 20)) << expected;
        EXPECT_FALSE(SceneLoaded(returning ? Managers::SceneName::GameScene : Managers::SceneName::HomeScene));
        EXPECT_FALSE(SceneLoaded(Managers::SceneName::LoadingScene)) << "the loading scene is left";
        ASSERT_TRUE(world.state->CurrentLevelData);
        EXPECT_EQ(world.state->CurrentLevelData->LevelID, returning ? 3 : 1) << "the frontier level is current";
        if (returning) {
            EXPECT_TRUE(WaitForTop<UI::Screen::HomeScreenPresenter>(world)) << "the home screen is open";
            EXPECT_EQ(MusicPlaying(world), "music_background3");
            EXPECT_TRUE(SoundLoaded(world, "click_button"));
            EXPECT_FALSE(SoundLoaded(world, "victory2")) << "only the click sound at home";
        } else {
            ASSERT_TRUE(GameWorld::FramesUntil([&] {
                auto scene = GameWorld::Scene();
                return scene && scene->Resolve<Managers::GameSceneManager>()->IsPlaying();
            }));
            EXPECT_EQ(MusicPlaying(world), "gameplay1");
            for (const char* sound : {"click_button", "collect_item", "victory2", "reach_item", "fail"}) {
                EXPECT_TRUE(SoundLoaded(world, sound)) << sound;
            }
        }
    }
}

// No network when the bar is full: the check-connection popup stays until the network is back after a reload
// tap; two taps hand over once (one scene load, the item pools filled once).
TEST(LoadingSequenceTest, WithoutNetworkTheFirstSceneWaitsForReloadAndTheNetworkAndOpensOnce)
{
    GameWorld world;
    Engine::Reachability::SetOverride(false);
    Engine::LogCapture log;
    world.Launch();
    auto popup = WaitForTop<UI::PopUp::CheckConnectPopupPresenter>(world, 20);
    ASSERT_TRUE(popup) << "the check-connection popup is on top";
    GameWorld::Frames(120);
    EXPECT_FALSE(SceneLoaded(Managers::SceneName::GameScene));
    Engine::Reachability::SetOverride(true);
    GameWorld::Frames(60);
    EXPECT_FALSE(SceneLoaded(Managers::SceneName::GameScene)) << "only a reload tap waits for the network";

    Engine::Reachability::SetOverride(false);
    popup->View->ReloadBtn()->Press();
    popup->View->ReloadBtn()->Press();
    GameWorld::Frames(30);
    EXPECT_FALSE(SceneLoaded(Managers::SceneName::GameScene));
    Engine::Reachability::SetOverride(true);
    ASSERT_TRUE(GameWorld::FramesUntil([] { return SceneLoaded(Managers::SceneName::GameScene); }, 10));
    GameWorld::Frames(200);
    EXPECT_EQ(log.Count("[GameScene] Playing level 1"), 1u) << "one hand-over";
    const std::vector<int>& pool = world.state->decorationGetByGift;
    EXPECT_FALSE(pool.empty());
    EXPECT_EQ(std::set<int>(pool.begin(), pool.end()).size(), pool.size()) << "the pools are filled once";
}

// Home after a level: a try-on ends, a replayed level gives way to the frontier level, the home music and the
// click sound alone replace the game's.
TEST(LoadingSequenceTest, HomeAfterALevelEndsATryOnAndResumesTheFrontier)
{
    GameWorld world;
    world.Start();
    world.player->ClassicModeData.MaxUnlockLevel = 4;
    world.state->UpdateOpenClassicLevel(2);
    world.state->LastDecorId = world.player->CurrentDecorationID;
    world.state->LastThemeId = world.player->CurrentThemeID;
    const int equipped = world.player->CurrentDecorationID;
    world.player->CurrentDecorationID = equipped + 1;

    world.run->Project()->Resolve<Managers::CasualSceneDirector>()->LoadHomeScene();
    ASSERT_TRUE(WaitForTop<UI::Screen::HomeScreenPresenter>(world, 10));
    EXPECT_FALSE(SceneLoaded(Managers::SceneName::GameScene));
    EXPECT_EQ(world.player->CurrentDecorationID, equipped) << "the try-on ended";
    EXPECT_EQ(world.state->CurrentLevelData->LevelID, 4);
    EXPECT_EQ(MusicPlaying(world), "music_background3");
    EXPECT_FALSE(SoundLoaded(world, "fail"));
}
