#include "game/gameplay/tutorial/TutorialSystem.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/ShowNextTutorialSignal.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"
#include "tests/support/GameModelSupport.h"

#include <memory>
#include <set>
#include <string>

using Tutorial::TutorialSystem;

namespace {

// The hint templates of levels 1 and 2 (level 2 has no second hint), the two texts and the win effect, under
// an asset folder of the test's own; the pool and the tutorial over the shipped tables' model services.
class TutorialSystemTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        std::string entries;
        for (const char* key : {"level_1", "level_1_next", "level_2", "tap_to_draw", "draw_every_where"}) {
            Write(std::string("templates/") + key + ".json", std::string(R"({"name": ")") + key + "\"}");
            entries += std::string(entries.empty() ? "" : ",") + "\"" + key +
                       R"(": {"type": "template", "path": "templates/)" + key + ".json\"}";
        }
        Write("templates/win_vfx_3.json", R"({"name": "win_vfx_3", "transform": {"scale": [2, 2, 1]}})");
        Open(entries + R"(, "win_vfx_3": {"type": "template", "path": "templates/win_vfx_3.json"})");
        model.Start();
        cache = std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
        pool = std::make_shared<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager>(cache);
        tutorial = Make();
    }
    void TearDown() override
    {
        tutorial->Dispose();
        tutorial.reset();
        Engine::SceneManager::Reset();
        pool.reset();
        cache.reset();
        model.Dispose();
        AssetFolderTest::TearDown();
    }

    std::shared_ptr<TutorialSystem> Make()
    {
        return std::make_shared<TutorialSystem>(pool, model.player, model.state, cache, model.bus);
    }

    // The keys whose hint copies are out now.
    std::set<std::string> Shown() const
    {
        std::set<std::string> keys;
        for (const char* key :
             {"level_1", "level_1_next", "level_2", "level_2_next", "tap_to_draw", "draw_every_where"}) {
            if (auto prefab = Template(key); prefab && pool->CountSpawned(prefab) > 0) {
                keys.insert(key);
            }
        }
        return keys;
    }
    TutorialSystem::Template Template(const std::string& key) const
    {
        return cache->LoadedHandle(key).Convert<Engine::ObjectTemplate>().Result();
    }
    void Settle()
    {
        RunUntilSettled(*cache);
        Step();
    }
    // Level `levelID` at the frontier `max`, flagged as a tutorial level or not.
    void Playing(int levelID, int max, bool tutorialLevel)
    {
        model.Playing(levelID, max);
        model.state->CurrentLevelData->Tutorial = tutorialLevel;
    }

    GameTesting::GameModel model;
    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> cache;
    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool;
    std::shared_ptr<TutorialSystem> tutorial;
};

// The first hint comes only on a tutorial level played at the frontier; the text only while the frontier is 1.
TEST_F(TutorialSystemTest, TheFirstHintShowsOnATutorialLevelAtTheFrontierAndTheTextOnlyOnLevelOne)
{
    struct Case {
        int level, max;
        bool tutorialLevel;
        std::set<std::string> shown;
    };
    for (const Case& c : {Case{1, 1, true, {"level_1", "tap_to_draw"}}, Case{2, 2, true, {"level_2"}},
                          Case{1, 2, true, {}}, Case{3, 3, false, {}}}) {
        pool->RecycleAll();
        tutorial->HideTutorial();
        Playing(c.level, c.max, c.tutorialLevel);
        tutorial->ShowTutorial();
        Settle();
        EXPECT_EQ(Shown(), c.shown) << "level " << c.level << " at frontier " << c.max;
    }
}

// A stroke's first touch takes the hint away and leaves the text; the checkpoint swaps the text and shows the
// second hint.
TEST_F(TutorialSystemTest, TheFirstTouchHidesTheHintAndTheCheckpointBringsTheSecondHintAndText)
{
    Playing(1, 1, true);
    tutorial->ShowTutorial();
    Settle();
    EXPECT_EQ(tutorial->TutorialObj(), Template("level_1"));

    tutorial->HideTutorial();
    EXPECT_EQ(Shown(), (std::set<std::string>{"tap_to_draw"}));
    EXPECT_EQ(tutorial->TutorialObj(), nullptr);

    model.bus->Fire<Signals::ShowNextTutorialSignal>();
    Settle();
    EXPECT_EQ(Shown(), (std::set<std::string>{"level_1_next", "draw_every_where"}));
    EXPECT_EQ(tutorial->TutorialObj(), Template("level_1_next"));
    EXPECT_EQ(tutorial->TextTutorialObj(), Template("draw_every_where"));

    tutorial->HideTutorial();
    EXPECT_EQ(Shown(), (std::set<std::string>{"draw_every_where"})) << "the next stroke takes the second hint";
}

// On level 2 no text was ever shown; its checkpoint still brings the text, and its missing second hint is one
// warning in the log (no failed load) that leaves the recorded hint as it was.
TEST_F(TutorialSystemTest, ACheckpointWithoutAnEarlierTextOrASecondHintShowsWhatItCan)
{
    Playing(2, 2, true);
    tutorial->ShowTutorial();
    Settle();
    Engine::LogCapture log;
    model.bus->Fire<Signals::ShowNextTutorialSignal>();
    Settle();
    EXPECT_EQ(Shown(), (std::set<std::string>{"level_2", "draw_every_where"}));
    EXPECT_EQ(tutorial->TutorialObj(), Template("level_2"));
    EXPECT_TRUE(log.Contains("level_2_next"));
    EXPECT_FALSE(log.Contains("Exception"));
    EXPECT_FALSE(log.Contains("could not be loaded"));
}

// Played again at the frontier without a stroke (the in-level replay), the level shows its hint again: the
// rebuild's recycle took the copies back.
TEST_F(TutorialSystemTest, ARebuildWithoutAStrokeShowsTheHintAgain)
{
    Playing(1, 1, true);
    tutorial->ShowTutorial();
    Settle();
    tutorial->ShowTutorial();
    Settle();
    EXPECT_EQ(pool->CountSpawned(Template("level_1")), 1) << "no second copy while one is out";

    pool->RecycleAll();
    tutorial->ShowTutorial();
    Settle();
    EXPECT_EQ(Shown(), (std::set<std::string>{"level_1", "tap_to_draw"}));
}

// Each game scene's tutorial answers the checkpoint while its scene lives; after three scene loads one does.
TEST_F(TutorialSystemTest, OnlyTheTutorialOfTheLoadedSceneAnswersTheCheckpoint)
{
    for (int load = 0; load < 3; ++load) {
        tutorial->Dispose();
        tutorial = Make();
    }
    EXPECT_EQ(model.bus->SubscriberCount<Signals::ShowNextTutorialSignal>(), 1u);
}

// --- The win effect

// Awaits the win effect as the boy does, then records that the win went on.
Engine::Task<void> AwaitWin(std::shared_ptr<TutorialSystem> tutorial, std::shared_ptr<bool> reported)
{
    co_await tutorial->ShowVfxWinTutorial();
    *reported = true;
}

class WinEffectTest : public TutorialSystemTest {
protected:
    Engine::GameObject* Effect() const
    {
        auto prefab = pool->LoadedTemplate(TutorialSystem::WinVfxID);
        auto out = prefab ? pool->GetSpawned(prefab) : std::vector<Engine::GameObject*>{};
        return out.empty() ? nullptr : out.front();
    }
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 50 + 0.5), 0.02); }

    std::shared_ptr<bool> reported = std::make_shared<bool>(false);
};

TEST_F(WinEffectTest, TheEffectLastsOneSecondOfGameTimeAtAFifthOfTheCameraSize)
{
    Engine::GameObject& camera = Engine::GameObject::Create("Main Camera");
    camera.SetTag(Engine::Camera::MainCameraTag);
    camera.AddComponent<Engine::Camera>().SetOrthographicSize(4);

    Engine::Task<void> win = AwaitWin(tutorial, reported);
    Settle();
    ASSERT_NE(Effect(), nullptr);
    EXPECT_EQ(Effect()->transform().LocalScale(), Engine::Vector3(0.8f, 0.8f, 0.8f));
    Seconds(0.9);
    EXPECT_FALSE(*reported);
    EXPECT_NE(Effect(), nullptr);
    Seconds(0.2);
    EXPECT_TRUE(*reported);
    EXPECT_TRUE(win.IsSucceeded());
    EXPECT_EQ(Effect(), nullptr) << "back in the pool";
}

TEST_F(WinEffectTest, WithoutACameraTheEffectKeepsItsTemplateScale)
{
    Engine::Task<void> win = AwaitWin(tutorial, reported);
    Settle();
    ASSERT_NE(Effect(), nullptr);
    EXPECT_EQ(Effect()->transform().LocalScale(), Engine::Vector3(2, 2, 1));
    Seconds(1.1);
    EXPECT_TRUE(*reported);
}

// The effect belongs to its level: a rebuild (the pool-wide recycle, then the new level's announcement) or the
// scene's end cancels what awaits it, and the copy the rebuild took back is left alone.
TEST_F(WinEffectTest, ARebuildOrTheSceneEndCancelsWhatAwaitsTheEffect)
{
    for (const bool sceneEnds : {false, true}) {
        *reported = false;
        Engine::Task<void> win = AwaitWin(tutorial, reported);
        Settle();
        ASSERT_NE(Effect(), nullptr);
        Seconds(0.5);
        Engine::LogCapture log;
        if (sceneEnds) {
            tutorial->Dispose();
        } else {
            pool->RecycleAll();
            model.bus->Fire<Signals::GenerateLevelSignal>();
        }
        Seconds(1.0);
        EXPECT_FALSE(*reported) << (sceneEnds ? "scene end" : "rebuild");
        EXPECT_TRUE(win.IsCanceled());
        EXPECT_FALSE(log.Contains("Can't recycle"));
        // After a rebuild the copy rests in the pool; at a scene end it stays for the scene to destroy.
        EXPECT_EQ(Effect() != nullptr, sceneEnds);
        pool->RecycleAll();
    }
}

TEST_F(WinEffectTest, AnEffectThatCannotBeShownStillLetsTheWinGoOnAfterASecond)
{
    Write("catalog.json", R"({"assets": {}})");
    system = std::make_unique<Engine::AssetSystem>(folder.string());
    Engine::LogCapture log;
    Engine::Task<void> win = AwaitWin(tutorial, reported);
    Seconds(0.5);
    EXPECT_FALSE(*reported);
    Seconds(0.6);
    EXPECT_TRUE(*reported);
    EXPECT_TRUE(log.Contains("win effect 'win_vfx_3' could not be shown"));
}

} // namespace
