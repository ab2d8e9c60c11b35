/*
 * Tests loading, replacing, activating and unloading scenes through the asset system. Small scene
 * files are written to the test folder, and probe components in them note their Awake and
 * OnDestroy calls in a shared journal. Comparing that journal shows which objects were built or
 * destroyed and in what order. Tests clear it after their setup loads so that just the step under
 * test is recorded. Loads go through frames, a blocking wait or a started dependency read,
 * depending on which path is being checked.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/SceneInstance.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

using namespace Engine;
using AssetsTests::AssetTest;
using AssetsTests::Journal;
using AssetsTests::Probe;

namespace {

// Adds a fixed set of scenes to the basic catalog. OpenScenes must come before Load, which uses
// the system it opens.
class SceneLoadTest : public AssetTest {
protected:
    AssetSystem& OpenScenes()
    {
        Write("scenes/first.json", R"({"name": "IgnoredName", "objects": [
            {"name": "OldRoot", "components": [{"type": "AssetsTestProbe"}],
             "children": [{"name": "OldChild", "components": [{"type": "AssetsTestProbe"}]}]}]})");
        Write("scenes/second.json", R"({"objects": [
            {"name": "NewRoot", "components": [{"type": "AssetsTestProbe"}]},
            {"template": "marker", "name": "FromTemplate"}]})");
        Write("scenes/extra.json",
              R"({"objects": [{"name": "ExtraRoot", "components": [{"type": "AssetsTestProbe"}]}]})");
        // The component type isn't registered, so this scene is valid JSON that fails when its
        // objects are read.
        Write("scenes/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
        // The sprite is a catalog key, so a scene that uses this template also depends on "house"
        // and through it on the atlas picture.
        Write("templates/marker.json", R"({"name": "Marker", "components": [
            {"type": "AssetsTestProbe", "fields": {"value": 7}},
            {"type": "SpriteRenderer", "fields": {"sprite": "house"}}]})");
        return OpenBasic(R"(
            "First": {"type": "scene", "path": "scenes/first.json", "labels": ["art"]},
            "Second": {"type": "scene", "path": "scenes/second.json"},
            "Extra": {"type": "scene", "path": "scenes/extra.json"},
            "Broken": {"type": "scene", "path": "scenes/broken.json"},
            "marker": {"type": "template", "path": "templates/marker.json"})");
    }

    // Runs frames until the scene is loaded. The checks here are non-fatal, so the handle is
    // returned even after a failure and callers must not take its result for granted.
    AssetHandle<SceneInstance> Load(const std::string& key, LoadSceneMode mode = LoadSceneMode::Single)
    {
        auto handle = assets->LoadSceneAsync(key, mode);
        EXPECT_TRUE(RunUntilDone(handle));
        EXPECT_EQ(handle.Status(), AssetLoadStatus::Succeeded) << handle.ExceptionMessage();
        return handle;
    }
};

TEST_F(SceneLoadTest, SingleLoadDestroysTheOldSceneFirst)
{
    OpenScenes();
    auto first = Load("First");
    Scene* firstScene = first.Result()->GetScene();
    ASSERT_NE(firstScene, nullptr);
    EXPECT_EQ(firstScene->Name(), "First") << "a scene is named after its key";
    EXPECT_EQ(&SceneManager::GetActiveScene(), firstScene);
    // Drops the Awake lines of the first scene, leaving the journal to the replacement alone.
    Journal().clear();

    auto second = Load("Second");
    // The old scene is torn down completely, parent before child, before the first new object
    // wakes. The last name comes from the scene's own entry, which overrides the template's
    // "Marker".
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OldRoot.OnDestroy", "OldChild.OnDestroy", "NewRoot.Awake",
                                                   "FromTemplate.Awake"}));
    EXPECT_EQ(first.Result()->GetScene(), nullptr) << "the replaced scene reads as gone";
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Second");
    GameObject* marker = GameObject::Find("FromTemplate");
    ASSERT_NE(marker, nullptr);
    // The 7 comes from the template's fields; the probe's default is 0.
    EXPECT_EQ(marker->GetComponent<Probe>()->value, 7);
    EXPECT_EQ(marker->GetComponent<SpriteRenderer>()->GetSprite()->Name(), "House");

    // Unloading a scene that a single load replaced is nothing to do.
    auto unloadReplaced = assets->UnloadSceneAsync(first);
    ASSERT_TRUE(RunUntilDone(unloadReplaced));
    EXPECT_EQ(unloadReplaced.Status(), AssetLoadStatus::Succeeded);
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheSceneAndUnloadEndsOnlyItsOwn)
{
    OpenScenes();
    auto first = Load("First");
    auto extra = Load("Extra", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    // An additive load doesn't take over as the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "First");
    Journal().clear();

    auto unload = assets->UnloadSceneAsync(extra);
    ASSERT_TRUE(RunUntilDone(unload));
    EXPECT_EQ(unload.Status(), AssetLoadStatus::Succeeded);
    // An entry for OldRoot or OldChild here would mean that the unload had reached into the other
    // scene.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ExtraRoot.OnDestroy"}));
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_NE(first.Result()->GetScene(), nullptr);
}

TEST_F(SceneLoadTest, SceneLoadsWithoutActivationWaitForActivate)
{
    OpenScenes();
    // The last argument turns activation off: the load succeeds once its data is ready, but no
    // scene exists and no object has woken.
    auto handle = assets->LoadSceneAsync("Extra", LoadSceneMode::Additive, false);
    ASSERT_TRUE(RunUntilDone(handle));
    EXPECT_EQ(handle.Status(), AssetLoadStatus::Succeeded);
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), nullptr);
    EXPECT_TRUE(Journal().empty());
    // Builds the scene within the call, so its name and the Awake entry can be checked without
    // another frame.
    Scene& scene = handle.Result()->Activate();
    EXPECT_EQ(scene.Name(), "Extra");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"ExtraRoot.Awake"}));
}

TEST_F(SceneLoadTest, StartingDependenciesReadsTheFileHereAndLeavesThePicturesLoading)
{
    OpenScenes();
    // With no pictures to wait for, the read runs to its end right here: the broken one fails, no frame run.
    auto broken = assets->LoadSceneAsync("Broken", LoadSceneMode::Single, false);
    broken.StartDependencies();
    EXPECT_EQ(broken.Status(), AssetLoadStatus::Failed);
    auto extra = assets->LoadSceneAsync("Extra", LoadSceneMode::Single, false);
    extra.StartDependencies();
    EXPECT_EQ(extra.Status(), AssetLoadStatus::Succeeded);
    // The template's sprite is left to the loading threads; the scene then completes as usual.
    auto second = assets->LoadSceneAsync("Second", LoadSceneMode::Single, false);
    second.StartDependencies();
    // The scene needs the marker template, whose sprite needs the atlas picture. No frame has run
    // to complete that load, so the handle can't be done yet.
    EXPECT_FALSE(second.IsDone());
    second.WaitForCompletion();
    EXPECT_EQ(second.Status(), AssetLoadStatus::Succeeded) << second.ExceptionMessage();
    EXPECT_TRUE(Journal().empty()) << "nothing was built";
}

TEST_F(SceneLoadTest, FailedScenesFailTheirHandles)
{
    OpenScenes();
    auto broken = assets->LoadSceneAsync("Broken");
    ASSERT_TRUE(RunUntilDone(broken));
    EXPECT_EQ(broken.Status(), AssetLoadStatus::Failed);
    // The message leads from the file to the exact member, with indexes counted from zero: first
    // object, first component, its type.
    EXPECT_NE(broken.ExceptionMessage().find("scenes/broken.json: objects[0].components[0].type"), std::string::npos)
        << broken.ExceptionMessage();
    // Wrong keys and wrong types fail from the catalog alone, so these messages are read straight
    // from the returned handles without running a frame.
    EXPECT_NE(assets->LoadSceneAsync("Nowhere").ExceptionMessage().find("'Nowhere'"), std::string::npos);
    EXPECT_NE(assets->LoadSceneAsync("marker").ExceptionMessage().find("not a scene"), std::string::npos);
    EXPECT_NE(assets->LoadAssetAsync<ObjectTemplate>("First").ExceptionMessage().find("LoadSceneAsync"),
              std::string::npos);
    auto unloadBroken = assets->UnloadSceneAsync(broken);
    // Unloading a scene that never loaded reports failure through the returned handle instead of
    // throwing, and the same goes for an empty handle on the next line.
    EXPECT_EQ(unloadBroken.Status(), AssetLoadStatus::Failed);
    EXPECT_EQ(assets->UnloadSceneAsync(AssetHandle<SceneInstance>()).Status(), AssetLoadStatus::Failed);
    // A label load leaves scenes alone.
    auto group = assets->LoadAssetsByLabelAsync("art");
    group.WaitForCompletion();
    // "First" carries the label "art" in this catalog, so it would turn up here if label loads
    // didn't skip scenes.
    for (const auto& h : group.Result()->Handles()) {
        EXPECT_NE(h.Key(), "First");
    }
}

} // namespace
