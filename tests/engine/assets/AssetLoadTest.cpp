/*
 * Exercises asset loading from request to release against a small catalog written to a temporary
 * folder. A load reads on the thread pool and completes on the main thread, so tests either step
 * frames until the handle is done or force completion with a blocking wait. Handles and shared
 * pointers keep assets alive, and several tests drop them in a chosen order to see what survives.
 * Failures are stored in the handle and show up as a status, a message, a log line or a rethrown
 * exception. The fixture owns the system, so a reference to it must not be used after the
 * fixture's pointer is reset.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/FontAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/Awaitables.h"
#include "engine/async/MainThread.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using AssetsTests::AssetTest;

namespace {

TEST_F(AssetTest, TwoLoadsOfOneKeyShareOneLoadAndOneAsset)
{
    auto& system = OpenBasic();
    auto first = system.LoadAssetAsync<SpriteAtlas>("targetImg");
    auto second = system.LoadAssetAsync<SpriteAtlas>("targetImg");
    EXPECT_TRUE(first == second) << "a load in flight is joined, not started again";
    // Holds even when a worker has already finished reading, because completion also needs a
    // main-thread frame and none has run yet.
    EXPECT_FALSE(first.IsDone()) << "files are read on the thread pool";
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_EQ(first.Status(), AssetLoadStatus::Succeeded) << first.ExceptionMessage();
    EXPECT_EQ(first.Result(), second.Result());

    // After completion a new load gives the same asset at once.
    auto third = system.LoadAssetAsync<SpriteAtlas>("targetImg");
    EXPECT_TRUE(third.IsDone());
    EXPECT_EQ(third.Result(), first.Result());
    // A sprite of the atlas shares the atlas's texture.
    auto house = system.LoadAssetAsync<Sprite>("targetImg/House").WaitForCompletion();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetTexture(), first.Result()->GetTexture());
    // The catalog entry "house" and the key "targetImg/House" lead to one Sprite object, so the
    // pointers are compared rather than the names.
    EXPECT_EQ(system.LoadAssetAsync<Sprite>("house").WaitForCompletion().get(), house.get());
}

TEST_F(AssetTest, ReleasedAssetStaysValidForARendererAndIsFreedWhenNothingUsesIt)
{
    auto& system = OpenBasic();
    auto device = RenderDevice::CreateHeadless(108, 192);
    SceneRenderer renderer(*device, false);

    auto handle = system.LoadAssetAsync<Sprite>("targetImg/House");
    ASSERT_TRUE(RunUntilDone(handle));
    // Weak pointers watch the sprite and the atlas without keeping them alive. Shared ones here
    // would hide the release this test is about.
    std::weak_ptr<Sprite> sprite = handle.Result();
    // Loading the sprite has already brought in its atlas, so the result is there without another
    // frame. The temporary handle is gone after this statement; the next check therefore shows
    // that the sprite alone keeps its atlas alive.
    std::weak_ptr<SpriteAtlas> atlas = system.LoadAssetAsync<SpriteAtlas>("targetImg").Result();
    ASSERT_FALSE(atlas.expired());

    GameObject& cameraObject = GameObject::Create("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(1);
    // With a black background, brightness at the centre can come only from the sprite.
    camera.SetBackgroundColor(Color::Black());
    GameObject& picture = GameObject::Create("House");
    auto& spriteRenderer = picture.AddComponent<SpriteRenderer>();
    spriteRenderer.SetSprite(handle.Result());

    // The loader lets go: the renderer still draws the picture.
    handle.Release();
    EXPECT_FALSE(handle.IsValid());
    ASSERT_FALSE(sprite.expired());
    renderer.RenderFrame();
    // The middle of the 108 by 192 target, 108 / 2 = 54 and 192 / 2 = 96, where the camera and the
    // picture line up.
    Color centre = device->ReadPixel(54, 96);
    EXPECT_GT(centre.r + centre.g + centre.b, 0.1f) << "the released sprite is still drawn";
    // While it is in use, a new load shares it.
    EXPECT_EQ(system.LoadAssetAsync<Sprite>("targetImg/House").Result().get(), sprite.lock().get());
    auto live = system.LiveKeys();
    // The atlas key is still live although the test holds no handle to it.
    EXPECT_NE(std::find(live.begin(), live.end(), "targetImg"), live.end());

    // Nothing uses it any more: the sprite, its atlas and their texture are freed.
    DestroyImmediate(picture);
    // Must run before the weak pointers are checked, since the renderer that holds the sprite may
    // last until deferred destruction.
    RunDeferredDestruction();
    EXPECT_TRUE(sprite.expired());
    EXPECT_TRUE(atlas.expired());
    // The result is taken with no frame in between, so the clean-up has to finish within the call.
    // Afterwards no key may be listed as live.
    system.UnloadUnusedAssets().GetResult();
    EXPECT_TRUE(system.LiveKeys().empty());
}

TEST_F(AssetTest, MissingKeyFailsItsHandleNamingTheKey)
{
    auto& system = OpenBasic();
    LogCapture log;
    // Keys are names in the catalog, never paths: an existing file's path is not a key.
    for (const char* key : {"nope", "art/targetImg.json", "../catalog.json", "targetImg/../hello"}) {
        auto handle = system.LoadAssetAsync<TextAsset>(key);
        // An unknown key is found out from the catalog before anything is read, so the handle is
        // done on return and no frame is needed.
        EXPECT_TRUE(handle.IsDone()) << key;
        EXPECT_EQ(handle.Status(), AssetLoadStatus::Failed) << key;
        EXPECT_EQ(handle.Result(), nullptr);
        EXPECT_NE(handle.ExceptionMessage().find(std::string("'") + key + "'"), std::string::npos)
            << handle.ExceptionMessage();
        // The handle stores the exception itself, so rethrowing it checks the type as well as the
        // text.
        EXPECT_THROW(std::rethrow_exception(handle.Exception()), KeyNotFoundException);
        EXPECT_TRUE(log.Contains(std::string("[Assets] Could not load '") + key + "'")) << key;
    }
    // A sprite key naming an atlas entry, but no sprite of it.
    auto sprite = system.LoadAssetAsync<Sprite>("targetImg/NoSuchSprite");
    // Unlike an unknown key, this one names an existing atlas. The atlas has to load before the
    // missing sprite can be noticed, so frames must run first.
    ASSERT_TRUE(RunUntilDone(sprite));
    EXPECT_EQ(sprite.Status(), AssetLoadStatus::Failed);
    EXPECT_NE(sprite.ExceptionMessage().find("no sprite 'NoSuchSprite'"), std::string::npos);

    // The wrong type names both.
    auto wrong = system.LoadAssetAsync<AudioClip>("targetImg");
    // The entry's type is known from the catalog, so the mismatch fails at once, without a frame.
    EXPECT_EQ(wrong.Status(), AssetLoadStatus::Failed);
    EXPECT_NE(wrong.ExceptionMessage().find("'targetImg' is a sprite atlas, not an audio clip"), std::string::npos)
        << wrong.ExceptionMessage();
}

TEST_F(AssetTest, FailedFileLoadFailsAndIsLoggedOnce)
{
    // The file for "gone" is never written, so its read fails, while "broken" exists but doesn't
    // parse.
    auto& system = Open(R"("gone": {"type": "text", "path": "text/gone.txt"},
                           "broken": {"type": "json", "path": "data/broken.json"})");
    Write("data/broken.json", "{\n  \"a\": 1,\n  \"b\": \n}");
    LogCapture log;
    auto gone = system.LoadAssetAsync<TextAsset>("gone");
    auto broken = system.LoadAssetAsync<nlohmann::json>("broken");
    ASSERT_TRUE(RunUntilDone(gone));
    ASSERT_TRUE(RunUntilDone(broken));
    EXPECT_EQ(gone.Status(), AssetLoadStatus::Failed);
    EXPECT_NE(gone.ExceptionMessage().find("text/gone.txt"), std::string::npos);
    EXPECT_NE(broken.ExceptionMessage().find("data/broken.json: line 4, column 1: malformed JSON"), std::string::npos)
        << broken.ExceptionMessage();
    EXPECT_EQ(log.Count("[Assets] Could not load 'gone'"), 1u);
    // While its handle is held, the failed load answers again (and is not retried or logged again).
    EXPECT_TRUE(system.LoadAssetAsync<TextAsset>("gone") == gone);
    EXPECT_EQ(log.Count("[Assets] Could not load 'gone'"), 1u);
}

TEST_F(AssetTest, ForcedLoadCompletesSynchronously)
{
    auto& system = OpenBasic(R"("card": {"type": "template", "path": "templates/card.json"})");
    Write("templates/card.json", R"({"name": "Card", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "targetImg/House"}}]})");
    int completions = 0;
    // No frame runs: the worker's part runs here (or is waited for), then the main-thread part.
    auto atlasHandle = system.LoadAssetAsync<SpriteAtlas>("targetImg");
    atlasHandle.OnCompleted([&](const AssetHandle<SpriteAtlas>& h) {
        EXPECT_TRUE(MainThread::IsCurrent());
        EXPECT_NE(h.Result(), nullptr);
        ++completions;
    });
    // Returns with the callback already run, although no frame was stepped: the count is 1
    // straight after.
    auto atlas = atlasHandle.WaitForCompletion();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(atlas->HasSprite("House"));

    // A template whose sprite needs the atlas, and a clip made on the main thread.
    system.LoadAssetAsync<SpriteAtlas>("targetImg").Release();
    // Both the handle and the shared pointer must go. If either stayed, the template below would
    // find the atlas already loaded, and the forced load of a nested dependency would go untested.
    atlasHandle.Release();
    atlas.reset();
    auto card = system.LoadAssetAsync<ObjectTemplate>("card").WaitForCompletion();
    ASSERT_NE(card, nullptr);
    GameObject& instance = Instantiate(*card);
    ASSERT_NE(instance.GetComponent<SpriteRenderer>()->GetSprite(), nullptr);
    EXPECT_EQ(instance.GetComponent<SpriteRenderer>()->GetSprite()->Name(), "House");
    // Opened before the clip is loaded and closed once its length has been read; the simulated
    // device lets the test run without sound hardware.
    AudioDevice::OpenSimulated();
    auto clip = system.LoadAssetAsync<AudioClip>("click").WaitForCompletion();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "click");
    EXPECT_GT(clip->Length(), 0);
    AudioDevice::Close();

    // The hand-overs the workers posted meanwhile find nothing left to do.
    Step(3);
    // A late hand-over that completed the load a second time would make this 2.
    EXPECT_EQ(completions, 1);
    // A forced load of a missing key gives no asset.
    EXPECT_EQ(system.LoadAssetAsync<TextAsset>("nope").WaitForCompletion(), nullptr);
}

TEST_F(AssetTest, CompletionComesOnTheMainThreadInALaterFrame)
{
    auto& system = OpenBasic();
    std::vector<std::string> order;
    auto handle = system.LoadAssetAsync<TextAsset>("hello");
    handle.OnCompleted([&](const AssetHandle<TextAsset>& h) {
        // The prefix records the thread the callback ran on, so a completion on a worker would
        // appear as "worker:hello".
        order.push_back(std::string(MainThread::IsCurrent() ? "main:" : "worker:") + h.Result()->text);
    });
    // Added after the callback is registered, yet expected first. That order proves that neither
    // the load call nor the registration ran the callback on the spot.
    order.push_back("after load");
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_EQ(order, (std::vector<std::string>{"after load", "main:hello"}));
    // A callback added to a completed handle runs at once.
    bool ran = false;
    handle.OnCompleted([&](const AssetHandle<TextAsset>&) { ran = true; });
    EXPECT_TRUE(ran);
    // Text, JSON and built-in resource keys with a slash are plain catalog keys.
    EXPECT_EQ(system.LoadAssetAsync<TextAsset>("BlueprintData/MiscParam").WaitForCompletion()->text, "hello");
    EXPECT_EQ((*system.LoadAssetAsync<nlohmann::json>("config").WaitForCompletion())["speed"], 3);
}

// Awaiting a handle gives the asset, or throws the stored exception if the load failed. Both
// parameters are references kept across suspensions, so the caller must keep the system and the
// list alive until the task completes.
Task<std::string> AwaitBoth(AssetSystem& system, std::vector<std::string>& seen)
{
    auto text = co_await system.LoadAssetAsync<TextAsset>("hello");
    seen.push_back(text->text);
    try {
        // The failed load surfaces as an exception at the await, so the next line runs only if it
        // didn't throw. The coroutine then carries on to its return.
        co_await system.LoadAssetAsync<TextAsset>("nope");
        seen.push_back("no exception");
    } catch (const KeyNotFoundException& e) {
        seen.push_back("failed");
    }
    co_return text->name;
}

TEST_F(AssetTest, HandlesAreAwaitable)
{
    auto& system = OpenBasic();
    std::vector<std::string> seen;
    auto task = AwaitBoth(system, seen);
    // The same loop as RunUntilDone, written out because that helper takes a handle and this is a
    // task. Waiting for the pool first lets each frame pick up finished reads, and the limit of
    // 100 keeps a stuck task from hanging the run.
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
        ThreadPool::Main().WaitIdle();
        Step();
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), "hello");
    EXPECT_EQ(seen, (std::vector<std::string>{"hello", "failed"}));
    // A default handle belongs to no load: turning it into a task throws, while waiting on it just
    // gives null.
    AssetHandle<TextAsset> invalid;
    EXPECT_THROW(invalid.ToTask(), InvalidOperationException);
    EXPECT_EQ(invalid.WaitForCompletion(), nullptr);
}

TEST_F(AssetTest, LabelLoadsEveryKeyOfTheLabel)
{
    auto& system = OpenBasic();
    auto locations = system.LoadResourceLocations("art");
    // The label is on targetImg, house and hello, listed in catalog order, so index 2 is the text
    // file.
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].primaryKey, "targetImg");
    EXPECT_EQ(locations[2].internalId, "text/hello.txt");

    auto group = system.LoadAssetsByLabelAsync("art");
    ASSERT_TRUE(RunUntilDone(group));
    ASSERT_EQ(group.Status(), AssetLoadStatus::Succeeded);
    const auto& handles = group.Result()->Handles();
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_EQ(handles[0].Key(), "targetImg");
    // The group holds untyped handles, each of which still knows the type of its asset.
    EXPECT_TRUE(handles[1].Is<Sprite>());
    for (const auto& h : handles) {
        EXPECT_EQ(h.Status(), AssetLoadStatus::Succeeded) << h.Key();
    }
    // Filters the mixed group by type; of its three assets only "hello" is text.
    EXPECT_EQ(group.Result()->ResultsOf<TextAsset>().size(), 1u);
    EXPECT_EQ(handles[0].Convert<SpriteAtlas>().Result(), system.LoadAssetAsync<SpriteAtlas>("targetImg").Result());
    // Converting to the wrong type throws instead of giving an empty handle, so use Is first when
    // the type isn't certain.
    EXPECT_THROW(handles[0].Convert<Sprite>(), InvalidOperationException);
    // An untyped load gives the entry's own type.
    EXPECT_TRUE(system.LoadAssetAsync("click").Is<AudioClip>());

    auto empty = system.LoadAssetsByLabelAsync("no such label");
    // An unknown label isn't an error: the group is done at once and simply has no handles.
    EXPECT_TRUE(empty.IsDone());
    EXPECT_TRUE(empty.Result()->Handles().empty());
}

TEST_F(AssetTest, FontsComeFromTheAssetsOrTheSystem)
{
    auto& system = Open(R"("sans": {"type": "font", "system": "DejaVuSans.ttf"},
                           "none": {"type": "font", "system": "NoSuchFont-Regular.ttf"})");
    auto font = system.LoadAssetAsync<FontAsset>("sans").WaitForCompletion();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "sans");
    // A rough lower bound that shows the font's contents were read, not just its location found.
    EXPECT_GT(font->bytes.size(), 1000u);
    EXPECT_NE(font->sourcePath.find("DejaVuSans.ttf"), std::string::npos);
    auto missing = system.LoadAssetAsync<FontAsset>("none");
    // The returned null is ignored on purpose; the wait only drives the load to its failure so
    // that the message can be read.
    missing.WaitForCompletion();
    EXPECT_NE(missing.ExceptionMessage().find("NoSuchFont-Regular.ttf"), std::string::npos);
}

TEST_F(AssetTest, SpriteResolverGoesThroughTheCatalog)
{
    auto& system = OpenBasic();
    // Resolve returns the sprite directly and throws on failure, unlike a load, which reports
    // through a handle.
    auto house = SpriteResolver::Resolve("targetImg/House");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house.get(), system.LoadAssetAsync<Sprite>("house").WaitForCompletion().get());
    EXPECT_THROW(SpriteResolver::Resolve("targetImg/Nope"), KeyNotFoundException);
    // This is the atlas's file path without its extension. It isn't a catalog key, so it must not
    // resolve.
    EXPECT_THROW(SpriteResolver::Resolve("art/targetImg"), KeyNotFoundException);
    // Destroying the system also takes the resolver down. The local reference dangles from here
    // on.
    assets.reset();
    EXPECT_FALSE(SpriteResolver::IsSet());
}

TEST_F(AssetTest, DestroyingTheSystemCancelsLoadsInFlight)
{
    auto& system = OpenBasic();
    auto handle = system.LoadAssetAsync<SpriteAtlas>("targetImg");
    bool called = false;
    // The flag becomes true only if the callback runs and sees a failed status, so one check
    // covers both.
    handle.OnCompleted([&](const AssetHandle<SpriteAtlas>& h) { called = h.Status() == AssetLoadStatus::Failed; });
    assets.reset();
    // The callback has to run during destruction itself, since no frame is stepped between the
    // reset and this check.
    EXPECT_TRUE(called);
    EXPECT_THROW(std::rethrow_exception(handle.Exception()), OperationCanceledException);
    // The worker's hand-over arrives later and does nothing.
    ThreadPool::Main().WaitIdle();
    Step(2);
    // The handle outlives its system and can still be asked for its status, exception and result.
    EXPECT_EQ(handle.Result(), nullptr);
}

} // namespace
