/*
 * Checks how the asset cache shares, files and releases loads, by running real loads step by step
 * and looking at its tables after each stage. A key moves from the loading table to the loaded one
 * when its load completes, and may then be filed under a scene name so that leaving the scene
 * frees it. Loads need RunUntilDone or a similar helper to progress, so statements placed before
 * that call see the load still in flight. The tests share SceneDirector::CurrentSceneName, and
 * those that do not set it expect the filing to go under "LoadingScene".
 */
#include "framework/core/assets/GameAssets.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/AddressableLink.h"
#include "framework/core/assets/ComponentReference.h"
#include "framework/core/assets/InvalidKeyException.h"
#include "framework/screenflow/director/SceneDirector.h"
#include "tests/support/FrameworkCoreAssetsSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Kelvane::Scripts::Assets;
using Engine::AssetLoadStatus;
using Engine::TextAsset;
using Kelvane::Scripts::ScreenFlow::Managers::SceneDirector;

namespace {

class GameAssetsTest : public FrameworkCoreTests::AssetFolderTest {
protected:
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        OpenStandard();
        cache = std::make_shared<GameAssets>();
    }
    void TearDown() override
    {
        // The cache goes first, while the asset system that its handles belong to is still there;
        // the base class then takes down the rest.
        cache.reset();
        AssetFolderTest::TearDown();
    }

    std::shared_ptr<GameAssets> cache;
};

const char* notInstantiated(const std::string& key)
{
    // The returned pointer refers to this one static string, so the next call changes the text
    // behind it. Copy the result into a std::string before calling again, as the callers do.
    static std::string text;
    text = "'" + key + "' has not been instantiated. 0 Instances destroyed.";
    return text.c_str();
}

} // namespace

TEST_F(GameAssetsTest, CallersOfOneKeyShareOneHandleAndOneReleaseFreesItForAll)
{
    auto first = cache->LoadAssetAsync<TextAsset>("alpha");
    auto second = cache->LoadAssetAsync<TextAsset>("alpha");
    EXPECT_FALSE(first.IsDone());
    EXPECT_TRUE(first == second) << "a key in flight is never loaded twice";
    EXPECT_EQ(cache->GetLoadingAssets().size(), 1u);

    ASSERT_TRUE(RunUntilDone(first));
    EXPECT_TRUE(cache->GetLoadingAssets().empty());
    auto third = cache->LoadAssetAsync<TextAsset>("alpha");
    EXPECT_TRUE(third == first) << "a completed key answers with its handle";
    ASSERT_TRUE(third.Result());
    EXPECT_EQ(third.Result()->text, "alpha");

    // Holds the asset itself and not a handle, to show that releasing the key ends the cache's
    // claim without destroying an object someone is still using.
    std::shared_ptr<const TextAsset> text = first.Result();
    Engine::LogCapture log;
    cache->ReleaseAsset("alpha");
    // ReleaseAsset also destroys the copies made from the key. A plain text asset has none, so
    // this warning is part of a normal release.
    EXPECT_EQ(log.Lines(Engine::LogType::Warning), (std::vector<std::string>{notInstantiated("alpha")}));
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid()) << "released for every holder";
    EXPECT_EQ(text->text, "alpha") << "an asset in use stays valid after the release";

    // Gives up the test's own hold on the old load, so that the fourth call has nothing left to
    // share and must start again.
    text.reset();
    first.Release();
    second.Release();
    third.Release();
    auto fourth = cache->LoadAssetAsync<TextAsset>("alpha");
    EXPECT_FALSE(fourth.IsDone()) << "the next load starts a new load";
    EXPECT_EQ(cache->GetLoadingAssets().count("alpha"), 1u);
    // Lets the new load finish before the fixture takes the cache and the asset system down.
    ASSERT_TRUE(RunUntilSettled(*cache));
}

TEST_F(GameAssetsTest, AKeyIsFiledUnderTheSceneCurrentWhenItsLoadCompletes)
{
    SceneDirector::CurrentSceneName = "LoadingScene";
    auto handle = cache->LoadAssetAsync<TextAsset>("alpha");
    // The scene changes between the start of the load and its completion. The key ends up under
    // HomeScene, so the name is read when the load completes and not when it is requested. A scene
    // name passed with the call, as for "beta", takes the place of the current one.
    SceneDirector::CurrentSceneName = "HomeScene";
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty());
    EXPECT_EQ(cache->FiledUnder("HomeScene"), (std::vector<std::string>{"alpha"}));

    auto targeted = cache->LoadAssetAsync<TextAsset>("beta", true, "GameScene");
    ASSERT_TRUE(RunUntilDone(targeted));
    EXPECT_EQ(cache->FiledUnder("GameScene"), (std::vector<std::string>{"beta"}));

    cache->UnloadUnusedAssets("HomeScene");
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid());
    EXPECT_TRUE(cache->LoadedHandle("beta").IsValid());
    EXPECT_TRUE(cache->FiledUnder("HomeScene").empty());

    Engine::LogCapture log;
    cache->UnloadUnusedAssets("SceneWithNothingFiled");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameAssetsTest, OnlyTheCallThatStartsALoadDecidesItsFiling)
{
    // Passing false starts the load unfiled. The second call joins it in flight and the third
    // finds it complete; both ask for filing, but neither started the load, so their arguments
    // change nothing and unloading the scene leaves the key alone.
    auto kept = cache->LoadAssetAsync<TextAsset>("alpha", false);
    auto joined = cache->LoadAssetAsync<TextAsset>("alpha", true, "HomeScene");
    ASSERT_TRUE(RunUntilDone(kept));
    auto later = cache->LoadAssetAsync<TextAsset>("alpha", true);
    EXPECT_TRUE(cache->FiledUnder("HomeScene").empty());
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty());
    cache->UnloadUnusedAssets("LoadingScene");
    EXPECT_TRUE(cache->LoadedHandle("alpha").IsValid()) << "a key kept loaded stays until someone releases it";
}

TEST_F(GameAssetsTest, AFailedLoadKeepsAnsweringWithItsFailedHandleUntilReleased)
{
    Engine::LogCapture log;
    auto failed = cache->LoadAssetAsync<TextAsset>("missing");
    ASSERT_TRUE(RunUntilDone(failed));
    EXPECT_EQ(failed.Status(), AssetLoadStatus::Failed);
    // A failed load is filed just like a successful one, so leaving the scene clears it as well.
    // Until then, or until ReleaseAsset, asking again gives the same failed handle and no new
    // attempt.
    EXPECT_EQ(cache->FiledUnder("LoadingScene"), (std::vector<std::string>{"missing"}));
    auto again = cache->LoadAssetAsync<TextAsset>("missing");
    EXPECT_TRUE(again == failed);

    cache->ReleaseAsset("missing");
    auto fresh = cache->LoadAssetAsync<TextAsset>("missing");
    EXPECT_FALSE(fresh == failed);
    ASSERT_TRUE(RunUntilDone(fresh));
}

TEST_F(GameAssetsTest, ForcedLoadsReturnTheAssetItself)
{
    auto config = cache->ForceLoadAsset<nlohmann::json>("config", false);
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["speed"], 3) << "a load not yet done completes inside the call";
    // This call leaves out the flag and so asks for filing, but the load was already started with
    // false and the key stays unfiled. The comparison is between pointers: the same object has to
    // come back, not equal JSON.
    EXPECT_EQ(cache->ForceLoadAsset<nlohmann::json>("config"), config) << "a loaded asset comes at once";
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty());

    Engine::LogCapture log;
    // A forced load reports failure as null rather than by throwing. The handle remains in the
    // cache, so the key must be released before another attempt can be made.
    EXPECT_EQ(cache->ForceLoadAsset<TextAsset>("missing"), nullptr);
    EXPECT_EQ(cache->LoadedHandle("missing").Status(), AssetLoadStatus::Failed) << "the failed handle stays filed";
    EXPECT_EQ(cache->FiledUnder("LoadingScene"), (std::vector<std::string>{"missing"}));
}

TEST_F(GameAssetsTest, ALoadReleasedWhileInFlightFilesNothing)
{
    auto handle = cache->LoadAssetAsync<TextAsset>("alpha");
    Engine::LogCapture log;
    cache->ReleaseAsset("alpha");
    EXPECT_TRUE(cache->GetLoadingAssets().empty());
    // The test's own handle keeps the load running to its end after the release. Its completion
    // must then notice that the key was given up, or the asset would return to the loaded table
    // with nobody left to release it.
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid()) << "the released handle is not filed as completed";
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty());
}

TEST_F(GameAssetsTest, ReleaseAndUnloadOfKeysTheCacheDoesNotHold)
{
    Engine::LogCapture log;
    // Two warnings in this order: the key is unknown, and then no copies of it were found.
    // Releasing an unknown key does not stop at the first.
    cache->ReleaseAsset("nothing");
    EXPECT_EQ(log.Lines(Engine::LogType::Warning),
              (std::vector<std::string>{"[GameAssets] Cannot ReleaseAsset RuntimeKey 'nothing': It is not loading or "
                                        "loaded.",
                                        notInstantiated("nothing")}));
    log.Clear();
    EXPECT_FALSE(cache->UnloadSceneAsync("nothing").IsValid());
    EXPECT_EQ(log.Count("[GameAssets] Cannot ReleaseAsset RuntimeKey 'nothing'"), 1u);

    auto text = cache->LoadAssetAsync<TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));
    log.Clear();
    // The key is loaded, but as text and not as a scene. That is a different case from the unknown
    // key above: it is logged as an error, and the caller again gets an invalid handle.
    EXPECT_FALSE(cache->UnloadSceneAsync("alpha").IsValid());
    EXPECT_EQ(log.Lines(Engine::LogType::Error),
              (std::vector<std::string>{"[GameAssets] Unable to Unload Scene alpha"}));
}

TEST_F(GameAssetsTest, LoadsThatCannotStartAreLoggedAndGiveAnInvalidHandle)
{
    auto text = cache->LoadAssetAsync<TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));
    Engine::LogCapture log;
    // The key is already loaded as text, and asking for it as JSON cannot be answered. The failed
    // request also removes the good entry, so callers using the right type have to load it anew.
    auto wrongType = cache->LoadAssetAsync<nlohmann::json>("alpha");
    EXPECT_FALSE(wrongType.IsValid());
    ASSERT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
    EXPECT_EQ(log.Lines(Engine::LogType::Error)[0].rfind("Unable to load load assets alpha, error: ", 0), 0u);
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid()) << "the key leaves the tables";

    // Takes away the asset system itself, so the load cannot even begin. The key must not stay
    // behind in the loading table, where later callers would wait on it.
    system.reset();
    log.Clear();
    EXPECT_FALSE(cache->LoadAssetAsync<TextAsset>("beta").IsValid());
    EXPECT_EQ(log.Count("Unable to load load assets beta, error: "), 1u);
    EXPECT_TRUE(cache->GetLoadingAssets().empty());
}

TEST_F(GameAssetsTest, SceneKeysFiledUnderTheSceneLeftAreUnloadedAsScenes)
{
    SceneDirector::CurrentSceneName = "HomeScene";
    auto scene = cache->LoadSceneAsync("HomeScene");
    ASSERT_TRUE(RunUntilDone(scene));
    ASSERT_EQ(scene.Status(), AssetLoadStatus::Succeeded) << scene.ExceptionMessage();
    ASSERT_NE(Engine::SceneManager::GetSceneByName("HomeScene"), nullptr);
    EXPECT_EQ(cache->FiledUnder("HomeScene"), (std::vector<std::string>{"HomeScene"}));
    // Files an ordinary asset beside the scene, so one unload has to treat both kinds. The single
    // warning below belongs to "alpha"; a second would mean that the scene key had gone through
    // the plain release as well.
    auto text = cache->LoadAssetAsync<TextAsset>("alpha");
    ASSERT_TRUE(RunUntilDone(text));

    Engine::LogCapture log;
    cache->UnloadUnusedAssets("HomeScene");
    // Unloading a scene takes further steps after the call returns, so the test waits for the
    // scene to disappear before it looks at the cache.
    ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::GetSceneByName("HomeScene") == nullptr; }));
    EXPECT_FALSE(cache->LoadedHandle("HomeScene").IsValid());
    EXPECT_FALSE(cache->LoadedHandle("alpha").IsValid());
    EXPECT_EQ(log.Count("has not been instantiated"), 1u) << "the scene key was unloaded, not released";
}

TEST_F(GameAssetsTest, PreloadNeedsKeys)
{
    // No list at all and an empty list are told apart: the first is a null argument, the second an
    // invalid one whose message is just the parameter name.
    EXPECT_THROW(cache->PreloadAsync<TextAsset>("", std::nullopt), Engine::ArgumentNullException);
    try {
        cache->PreloadAsync<TextAsset>("", std::vector<std::string>{});
        FAIL() << "expected ArgumentException";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "keys");
    }
    auto handles = cache->PreloadAsync<TextAsset>("GameScene", std::vector<std::string>{"alpha", "beta"});
    ASSERT_EQ(handles.size(), 2u);
    ASSERT_TRUE(RunUntilSettled(*cache));
    std::vector<std::string> filed = cache->FiledUnder("GameScene");
    std::sort(filed.begin(), filed.end()); // filed in the order the loads complete
    EXPECT_EQ(filed, (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(GameAssetsTest, ReferencesNeedAKeyAndInstancesReleaseTheirReferenceWhenDestroyed)
{
    try {
        cache->ReleaseAsset(AssetReference{});
        FAIL() << "expected InvalidKeyException";
    } catch (const InvalidKeyException& e) {
        EXPECT_STREQ(e.what(), "RuntimeKey is not valid for '[]'.");
    }

    auto task = cache->InstantiateObject(AssetReference("Coin"));
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    Engine::Handle<Engine::GameObject> copy = task.GetResult();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), "Coin");
    ASSERT_NE(copy->GetComponent<AddressableLink>(), nullptr);
    EXPECT_EQ(copy->GetComponent<AddressableLink>()->Asset().RuntimeKey, "Coin");

    Engine::LogCapture log;
    Engine::Destroy(copy.Get());
    // Destroy takes effect in a later step. The link on the copy then releases the reference, and
    // the copy must still be in the instance list at that moment, or the release would log the
    // warning counted below.
    Step(1);
    EXPECT_FALSE(cache->LoadedHandle("Coin").IsValid()) << "the link released the reference";
    EXPECT_EQ(log.Count("has not been instantiated"), 0u) << "the instance list still held the copy";

    log.Clear();
    cache->DestroyAllInstances(AssetReference("Coin"));
    EXPECT_EQ(log.Lines(Engine::LogType::Warning),
              (std::vector<std::string>{"AssetReference '[Coin]' has not been instantiated. 0 Instances destroyed."}));
}

TEST_F(GameAssetsTest, ALabelLoadEntersEachKeyInTheCache)
{
    auto group = cache->LoadAssetsByLabelAsync("words");
    ASSERT_TRUE(RunUntilDone(group));
    Step(1);
    ASSERT_TRUE(group.Result());
    EXPECT_EQ(group.Result()->Handles().size(), 2u);
    EXPECT_TRUE(cache->LoadedHandle("alpha").IsValid());
    EXPECT_TRUE(cache->LoadedHandle("beta").IsValid());
    EXPECT_TRUE(cache->GetLoadingAssets().empty());
    EXPECT_TRUE(cache->FiledUnder("LoadingScene").empty()) << "label loads are not filed under a scene";
    // A reference to one of the label's assets finds the label's load under its key.
    auto byReference = cache->LoadAssetAsync<Engine::TextAsset>(AssetReference("alpha"));
    EXPECT_TRUE(byReference.IsDone());
    // Index 0 relies on "alpha" being the first handle of the label. The group's handles carry no
    // asset type of their own, so this one is converted before its result can be compared.
    EXPECT_EQ(byReference.Result(), group.Result()->Handles()[0].Convert<Engine::TextAsset>().Result());
}

namespace {
class CoinMarker : public Engine::Component {};
} // namespace

TEST_F(GameAssetsTest, AComponentReferenceYieldsTheCopysComponent)
{
    // Registers the component under the name used in the template text, which has to happen before
    // the template is instantiated.
    Engine::ComponentType<CoinMarker>("AssetsTestCoinMarker");
    Write("templates/marked.json", R"({"name": "Marked", "components": [{"type": "AssetsTestCoinMarker"}]})");
    // The fixture has already opened the standard assets once. This opens them again with the
    // "Marked" entry added, after its file has been written, and the cache made earlier serves the
    // new key.
    OpenStandard(R"("Marked": {"type": "template", "path": "templates/marked.json"})");
    Engine::GameObject& parent = Engine::GameObject::Create("Parent");

    ComponentReference<CoinMarker> reference("Marked");
    auto task = reference.InstantiateAsync(*cache, &parent.transform());
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    Engine::Handle<CoinMarker> marker = task.GetResult();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->transform().Parent(), &parent.transform());

    Engine::LogCapture log;
    // Takes the component and not the object, yet the whole copy goes. No step is run afterwards,
    // so the handle must be empty and the key released by the time the call returns.
    reference.ReleaseInstance(*cache, marker.Get());
    EXPECT_FALSE(marker);
    EXPECT_FALSE(cache->LoadedHandle("Marked").IsValid());
}
