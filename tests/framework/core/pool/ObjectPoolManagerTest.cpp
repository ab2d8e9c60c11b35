/*
 * Tests the pool manager that hands out copies of object templates and takes them back for reuse.
 * A spawn finds or makes the template's pool, takes an idle copy or creates one, and a recycle
 * deactivates the copy and returns it to the idle list. Templates come either parsed in the
 * fixture or loaded by key through the asset cache, and in the second case the pool's clean-up
 * also releases the key. Pools live under a root object in a scene, so the tests also cover scene
 * unloading, deferred destruction and pools made at startup. Handles are used where an object may
 * be gone by the time it is checked.
 */
#include "framework/core/pool/ObjectPoolManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/pool/ObjectPoolExtensions.h"
#include "framework/core/pool/PoolComponentTypes.h"
#include "framework/core/pool/StartupPool.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <vector>

using namespace Kelvane::Scripts::Utilities::ObjectPool;
using Engine::GameObject;
using Engine::Handle;
using Engine::Vector3;

namespace {

// A component on the test templates.
class Marker : public Engine::Component {
public:
    int value = 0;
};

class ObjectPoolManagerTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        // The marker type is registered before the coin template is parsed, since the template
        // names it and sets its value field.
        Engine::ComponentType<Marker>("PoolTestMarker").Field("value", &Marker::value);
        RegisterPoolComponentTypes();
        OpenStandard();
        cache = std::make_shared<Kelvane::Scripts::Assets::GameAssets>();
        manager = std::make_unique<ObjectPoolManager>(cache);
        // This coin has scale 2, 3, 1, while the one loaded by the key Coin from the standard
        // assets has 2, 2, 1. They are different templates and so have separate pools.
        coin = Engine::ObjectTemplate::Parse(
            R"({"name": "Coin", "transform": {"scale": [2, 3, 1]},
                "components": [{"type": "PoolTestMarker", "fields": {"value": 7}}]})",
            "coin.json");
        gem = Engine::ObjectTemplate::Parse(R"({"name": "Gem"})", "gem.json");
    }
    void TearDown() override
    {
        // Scene objects go first, while manager and cache still exist, because a pool that goes
        // with its scene cleans up through the manager and releases its key in the cache. The
        // manager then goes before the cache it was built on.
        Engine::SceneManager::Reset();
        manager.reset();
        cache.reset();
        AssetFolderTest::TearDown();
    }

    // Turns raw pointers into handles, which test false once their object is destroyed and so can
    // be checked after a clean-up.
    static std::vector<Handle<GameObject>> Handles(const std::vector<GameObject*>& objects)
    {
        return {objects.begin(), objects.end()};
    }

    std::shared_ptr<Kelvane::Scripts::Assets::GameAssets> cache;
    std::unique_ptr<ObjectPoolManager> manager;
    ObjectPoolManager::Template coin;
    ObjectPoolManager::Template gem;
};

} // namespace

TEST_F(ObjectPoolManagerTest, TheFirstSpawnMakesAPoolWithOneCopyUnderTheManagersRoot)
{
    GameObject* copy = manager->Spawn(coin);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    ObjectPool* pool = manager->GetPool(coin);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject().Name(), "[Pool] Coin");
    ASSERT_NE(manager->CurrentRoot(), nullptr);
    EXPECT_EQ(manager->CurrentRoot()->Name(), "ObjectPoolManager");
    EXPECT_EQ(pool->transform().Parent(), &manager->CurrentRoot()->transform());
    EXPECT_EQ(copy->transform().Parent(), nullptr) << "the pool's first copy is made at the scene root";
    EXPECT_EQ(manager->CountSpawned(coin), 1);
    EXPECT_EQ(manager->CountPooled(coin), 0);
    // An empty template gives null instead of an exception, and needs no pool.
    EXPECT_EQ(manager->Spawn(ObjectPoolManager::Template{}), nullptr);
}

TEST_F(ObjectPoolManagerTest, SpawnRecycleAndSpawnAgainGivesTheSameObject)
{
    GameObject* first = manager->Spawn(coin);
    // The handle is taken before the recycle so that the comparison below also proves the object
    // survived being idle.
    Handle<GameObject> firstHandle(first);
    manager->Recycle(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->transform().Parent(), &manager->GetPool(coin)->transform()) << "back under its pool";
    EXPECT_EQ(manager->CountPooled(coin), 1);

    GameObject* again = manager->Spawn(coin);
    EXPECT_EQ(again, firstHandle.Get());
    EXPECT_TRUE(again->ActiveSelf());
    GameObject* second = manager->Spawn(coin);
    EXPECT_NE(second, again) << "with no idle copy a new one is made";
    // A copy made by an existing pool starts under that pool, unlike the very first copy, which is
    // made at the scene root.
    EXPECT_EQ(second->transform().Parent(), &manager->GetPool(coin)->transform());
}

TEST_F(ObjectPoolManagerTest, RecyclingAnObjectNoPoolGaveOutDestroysIt)
{
    GameObject& parent = GameObject::Create("Board");
    GameObject& stranger = GameObject::Create("Stranger", &parent.transform());
    Engine::LogCapture log;
    manager->Recycle(&stranger);
    EXPECT_TRUE(stranger.IsDestroyed());
    // The warning names the object by its path from the scene root, hence the parent in this test.
    EXPECT_EQ(log.Lines(Engine::LogType::Warning), (std::vector<std::string>{"Can't recycle object Board/Stranger"}));

    // A second recycle of a copy is the same case: the copy is destroyed, and the pool skips it later.
    GameObject* copy = manager->Spawn(coin);
    Handle<GameObject> copyHandle(copy);
    manager->Recycle(copy);
    // The log still holds the warning about the stranger, so it is emptied to count the next one
    // alone.
    log.Clear();
    // The first recycle took the copy off the list of objects given out, so the manager no longer
    // knows it as spawned and treats it like a stranger.
    manager->Recycle(copy);
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(log.Count("Can't recycle object "), 1u);
    EXPECT_EQ(manager->CountPooled(coin), 0) << "idle lists never hold destroyed objects";
    GameObject* fresh = manager->Spawn(coin);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsDestroyed());
}

TEST_F(ObjectPoolManagerTest, CreatingAPoolTwiceKeepsItsCopiesAtTheSceneRoot)
{
    ObjectPool* pool = manager->CreatePool(coin, 5);
    // The second call returns the pool it finds and ignores the size: the count stays 5 and does
    // not become 10.
    EXPECT_EQ(manager->CreatePool(coin, 5), pool);
    EXPECT_EQ(manager->CountPooled(coin), 5) << "an existing pool is not topped up";
    // Copies made in advance are inactive and stay at the root; they do not move under the pool as
    // recycled ones do.
    for (GameObject* copy : manager->GetPooled(coin)) {
        EXPECT_EQ(copy->transform().Parent(), nullptr);
        EXPECT_FALSE(copy->ActiveSelf());
    }
    EXPECT_EQ(manager->CreatePool(ObjectPoolManager::Template{}, 3), nullptr);
}

TEST_F(ObjectPoolManagerTest, ASpawnedCopyTakesTheGivenPlacementAndTheTemplatesScale)
{
    GameObject& board = GameObject::Create("Board");
    // The parent's scale of 5 shows that the template's scale is applied locally: the copy keeps
    // 2, 3, 1 as its local scale under the enlarged board.
    board.transform().SetLocalScale({5, 5, 5});
    GameObject* copy = manager->Spawn(coin, &board.transform(), Vector3(1, 2, 0), Engine::Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(copy->transform().Parent(), &board.transform());
    EXPECT_EQ(copy->transform().LocalPosition(), Vector3(1, 2, 0));
    EXPECT_NEAR(copy->transform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(copy->transform().LocalScale(), Vector3(2, 3, 1));

    // The typed spawn returns the component on the new copy, with the field value from the
    // template already filled in.
    Marker* marker = manager->Spawn<Marker>(coin, Vector3(4, 0, 0));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->value, 7);
    EXPECT_EQ(marker->transform().LocalPosition(), Vector3(4, 0, 0));

    // A given parent takes the place of the pool's own transform; the copy still becomes inactive.
    manager->Recycle(copy, &board.transform());
    EXPECT_EQ(copy->transform().Parent(), &board.transform()) << "recycled under the given parent";
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST_F(ObjectPoolManagerTest, CountsListsAndRecycleAll)
{
    // No pool exists yet for either template, so recycling does nothing and the counts are zero.
    manager->RecycleAll(coin);
    EXPECT_EQ(manager->CountPooled(coin), 0);
    EXPECT_EQ(manager->CountSpawned(gem), 0);

    std::vector<GameObject*> coins{manager->Spawn(coin), manager->Spawn(coin), manager->Spawn(coin)};
    GameObject* oneGem = manager->Spawn(gem);
    // Leaves one idle coin and two given out, the numbers the checks below rely on.
    manager->Recycle(coins[1]);

    struct Case {
        bool giveList;
        bool append;
        size_t expected;
    };
    // The list starts with the gem, which is no idle coin. Appending keeps it and adds the coin,
    // giving 2; not appending clears it first, giving 1; and the call without a list returns a
    // fresh one with 1.
    for (const Case& c : {Case{true, true, 2}, Case{true, false, 1}, Case{false, false, 1}}) {
        std::vector<GameObject*> list{oneGem};
        // The name refers to the filled list in all three cases, so the checks below need no
        // branch of their own.
        std::vector<GameObject*>& filled = c.giveList ? manager->GetPooled(coin, list, c.append) : list;
        if (!c.giveList) {
            list = manager->GetPooled(coin);
        }
        EXPECT_EQ(filled.size(), c.expected) << "list=" << c.giveList << " append=" << c.append;
        EXPECT_EQ(filled.back(), coins[1]);
    }
    std::vector<Marker*> markers;
    EXPECT_EQ(manager->GetSpawned<Marker>(coin, markers).size(), 2u);

    manager->RecycleAll(coin);
    EXPECT_EQ(manager->CountSpawned(coin), 0);
    EXPECT_EQ(manager->CountPooled(coin), 3);
    EXPECT_TRUE(oneGem->ActiveSelf());
    // Takes one of the three idle coins out again, so that the general recycle has both a coin and
    // the gem to bring back: 3 coins and 1 gem make the 4 idle copies counted at the end.
    manager->Spawn(coin);
    manager->RecycleAll();
    EXPECT_FALSE(oneGem->ActiveSelf());
    EXPECT_EQ(manager->CountAllPooled(), 4);
}

TEST_F(ObjectPoolManagerTest, ADelayedRecycleWaitsForGameTimeAndSkipsAGoneObject)
{
    GameObject* copy = manager->Spawn(coin);
    auto later = manager->Recycle(copy, 0.5f);
    // 15 frames of 0.02 seconds are 0.3 seconds, short of the 0.5 second delay; the next 15 reach
    // 0.6 and pass it.
    loop.RunFrames(15, 0.02);
    EXPECT_TRUE(copy->ActiveSelf());
    loop.RunFrames(15, 0.02);
    EXPECT_TRUE(later.IsCompleted());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(manager->CountPooled(coin), 1);

    GameObject* gone = manager->Spawn(gem);
    auto skipped = manager->Recycle(gone, 0.1f);
    // The object is destroyed while its recycle is still waiting. When the 0.1 seconds are over,
    // within the 0.2 seconds run here, the task has to finish quietly instead of warning about an
    // object it cannot recycle.
    Engine::Destroy(gone);
    Engine::LogCapture log;
    loop.RunFrames(10, 0.02);
    EXPECT_TRUE(skipped.IsCompleted());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ObjectPoolManagerTest, CleanUpAllLeavesNoDanglingObject)
{
    manager->CreatePool(coin, 2);
    // The three spawns use up the two copies made in advance and add a third. Recycling the first
    // then leaves one idle and two given out, so the clean-up meets both kinds.
    std::vector<Handle<GameObject>> copies =
        Handles({manager->Spawn(coin), manager->Spawn(coin), manager->Spawn(coin)});
    manager->Recycle(copies[0].Get());
    const std::vector<Handle<GameObject>> idle = Handles(manager->GetPooled(coin));

    manager->CleanUpAll(coin);
    for (const auto& copy : copies) {
        EXPECT_FALSE(copy) << "every copy given out was recycled and destroyed";
    }
    for (const auto& copy : idle) {
        EXPECT_FALSE(copy);
    }
    EXPECT_EQ(manager->GetPool(coin), nullptr) << "the pool is forgotten";
    EXPECT_EQ(manager->CountSpawned(coin), 0);
    EXPECT_EQ(manager->CountPooled(coin), 0);
    Engine::LogCapture log;
    // An entry left behind for a destroyed copy could show up here as a warning, so an empty log
    // is part of the check.
    manager->RecycleAll();
    EXPECT_TRUE(log.Entries().empty()) << "nothing of the pool is left in the manager's tables";

    GameObject* again = manager->Spawn(coin);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(manager->CountSpawned(coin), 1) << "a new pool starts";
}

TEST_F(ObjectPoolManagerTest, TemplatesByKeyStayLoadedUntilTheirPoolsSceneGoes)
{
    Engine::SceneManager::CreateScene("Level");
    // The new scene is made active before the first spawn so that the manager's root and the pool
    // are created in it and go when it is unloaded.
    Engine::SceneManager::SetActiveScene(*Engine::SceneManager::GetSceneByName("Level"));
    auto spawn = manager->Spawn(std::string("Coin"));
    ASSERT_TRUE(RunUntil([&] { return spawn.IsCompleted(); }));
    Handle<GameObject> copy = spawn.GetResult();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().LocalScale(), Vector3(2, 2, 1));
    // Kept in a local so that the manager can still be asked about this template after it has
    // dropped its own entry.
    ObjectPoolManager::Template loaded = manager->LoadedTemplate("Coin");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(cache->LoadedHandle("Coin").IsValid());
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty()) << "pool templates are not auto-unloaded";

    auto second = manager->Spawn(std::string("Coin"), Vector3(1, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }));
    // Both spawns by key end up with the same template object and therefore share one pool.
    EXPECT_EQ(manager->CountSpawned(loaded), 2);

    Engine::LogCapture log;
    Engine::SceneManager::UnloadScene(*Engine::SceneManager::GetSceneByName("Level"));
    EXPECT_FALSE(cache->LoadedHandle("Coin").IsValid()) << "the pool's clean-up released the key";
    EXPECT_FALSE(manager->LoadedTemplate("Coin"));
    EXPECT_EQ(manager->GetPool(loaded), nullptr);
    EXPECT_EQ(manager->CurrentRoot(), nullptr);

    auto third = manager->Spawn(std::string("Coin"));
    // Just after the call the key may be loading or already loaded. The sum is 1 in either case,
    // and 0 would mean no load had been started.
    EXPECT_EQ(cache->GetLoadingAssets().count("Coin") + (cache->LoadedHandle("Coin").IsValid() ? 1u : 0u), 1u)
        << "the next spawn by key loads the template again";
    ASSERT_TRUE(RunUntil([&] { return third.IsCompleted(); }));
    ASSERT_TRUE(third.GetResult());
    ASSERT_NE(manager->CurrentRoot(), nullptr);
    // The old root went with its scene, so a new one is made in the scene that is active now.
    EXPECT_EQ(&manager->CurrentRoot()->GetScene(), &Engine::SceneManager::GetActiveScene());
}

TEST_F(ObjectPoolManagerTest, AFailedLoadByKeyFailsTheSpawnAndRecordsNothing)
{
    Engine::LogCapture log;
    auto spawn = manager->Spawn(std::string("NoSuchTemplate"));
    ASSERT_TRUE(RunUntil([&] { return spawn.IsCompleted(); }));
    EXPECT_TRUE(spawn.IsFaulted());
    EXPECT_FALSE(manager->LoadedTemplate("NoSuchTemplate"));
    // Neither root nor pool is made before the template has loaded, so a failed load leaves
    // nothing to undo.
    EXPECT_EQ(manager->CurrentRoot(), nullptr);
}

TEST_F(ObjectPoolManagerTest, DestroyingAPoolCleansItUpAndLeavesANewerPoolAlone)
{
    GameObject& keeper = GameObject::Create("Keeper");
    // The copy is placed under an object outside the pool, so it would not be destroyed as a child
    // of the pool; the clean-up has to find it among the copies given out.
    GameObject* survivor = manager->Spawn(coin, &keeper.transform());
    Handle<GameObject> survivorHandle(survivor);
    Handle<GameObject> idle(manager->Spawn(coin));
    manager->Recycle(idle.Get());

    // The manager forgets the pool at once, but the pool object and its copies stay until deferred
    // destruction runs. The spawn below uses that gap to start a second pool for the same
    // template.
    manager->DestroyPool(coin);
    EXPECT_EQ(manager->GetPool(coin), nullptr);
    // A pool made for the template before the old one's destruction has run is not touched by it.
    GameObject* fresh = manager->Spawn(coin);
    Handle<GameObject> freshHandle(fresh);
    // Now the old pool cleans up. It must remove its own two copies and leave the new pool's entry
    // and copy alone, although both pools share the template.
    Engine::RunDeferredDestruction();
    EXPECT_FALSE(survivorHandle) << "a copy still out is taken back and destroyed with the idle ones";
    EXPECT_FALSE(idle);
    ASSERT_TRUE(freshHandle);
    ASSERT_NE(manager->GetPool(coin), nullptr);
    EXPECT_EQ(manager->CountSpawned(coin), 1);
}

TEST_F(ObjectPoolManagerTest, ExtensionsGoThroughTheInstanceAndAStartupPoolMakesItsPoolsOnce)
{
    EXPECT_EQ(ObjectPoolManager::Instance(), manager.get());
    GameObject* copy = ObjectPoolExtensions::Spawn(coin, Vector3(0, 1, 0));
    ObjectPoolExtensions::Recycle(copy);
    EXPECT_EQ(ObjectPoolExtensions::CountPooled(coin), 1);
    ObjectPoolExtensions::CleaUpAll(coin);
    EXPECT_EQ(manager->GetPool(coin), nullptr);

    GameObject& holder = GameObject::Create("Startup");
    // The holder is inactive while the component is added and filled in. With the default mode the
    // pools are made on activation, so the list has to be complete before then.
    holder.SetActive(false);
    StartupPool& startup = holder.AddComponent<StartupPool>();
    startup.startupPools = {StartupPoolModel{3, gem, {}}};
    holder.SetActive(true);
    EXPECT_EQ(manager->CountPooled(gem), 3);
    startup.CreateStartupPools();
    EXPECT_EQ(manager->CountPooled(gem), 3) << "made once";

    // Without a manager the extensions have no instance to pass the call to, and they throw rather
    // than return null.
    manager.reset();
    EXPECT_EQ(ObjectPoolManager::Instance(), nullptr);
    EXPECT_THROW(ObjectPoolExtensions::Spawn(coin), Engine::NullReferenceException);
}

TEST_F(ObjectPoolManagerTest, AStartupPoolMakesItsPoolsBeforeItsFirstFrameOrWhenAsked)
{
    struct Case {
        StartupPoolMode mode;
        int afterCreation;
        int afterFirstFrame;
    };
    // Both modes make nothing on activation. The first frame then brings 3 copies in one mode and
    // still 0 in the other, which waits for an explicit call.
    for (const Case& c : {Case{StartupPoolMode::BeforeFirstFrame, 0, 3}, Case{StartupPoolMode::CallManually, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& holder = GameObject::Create("Startup");
        holder.SetActive(false);
        StartupPool& startup = holder.AddComponent<StartupPool>();
        startup.startupPoolMode = c.mode;
        startup.startupPools = {StartupPoolModel{3, gem, {}}};
        holder.SetActive(true);
        EXPECT_EQ(manager->CountPooled(gem), c.afterCreation);
        loop.Step(1.0 / 60.0);
        EXPECT_EQ(manager->CountPooled(gem), c.afterFirstFrame);
        loop.Step(1.0 / 60.0);
        // In the manual mode this call makes the 3 copies. In the other they exist already and the
        // call adds none, so both cases end with the same count.
        startup.CreateStartupPools();
        EXPECT_EQ(manager->CountPooled(gem), 3) << "asked for, or made already";
        EXPECT_TRUE(startup.StartupPoolsCreated());
        // Both cases use the gem template, so its pool has to go before the next case can start
        // from a count of 0.
        ObjectPoolExtensions::CleaUpAll(gem);
        Engine::DestroyImmediate(holder);
    }
}
