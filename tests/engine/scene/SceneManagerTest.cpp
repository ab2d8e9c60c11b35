/*
 * Checks how SceneManager turns scene JSON into live objects and how scenes replace, join or leave
 * one another. A single load ends the old scene completely before it builds the new one, while an
 * additive load keeps the others and the active scene. Container hooks run at fixed points between
 * these steps, and some tests use them to look into a half-built scene. Recorder and Watcher
 * components write to the shared journal, which gives the exact order. The last test checks that
 * unreadable files are refused with the file and the place in the message.
 */
#include "SceneTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/ObjectTemplate.h"

using namespace Engine;
using namespace SceneTests;
using Lines = std::vector<std::string>;

namespace {

// Holds a reference to another object of its scene and reports what it sees when destroyed.
class Watcher : public Component {
public:
    // A handle and not a pointer, so that it can still be tested in OnDestroy when the other
    // object may already be destroyed.
    Handle<GameObject> other;
    void OnDestroy() override { Journal().push_back(Name() + " sees other " + (other ? "alive" : "absent")); }
};

class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Static, so the component types are registered once per process although SetUp runs for
        // each test.
        static bool registered = false;
        if (!registered) {
            registered = true;
            ComponentType<Recorder>("Recorder");
            // The name given here is the key that scene files use under "fields", as HomeJson
            // does.
            ComponentType<Watcher>("Watcher").Field("other", &Watcher::other);
        }
    }
};

// HomeManager refers to Canvas/Show, which comes later in the text, so references can be resolved
// only after all objects exist. The path starts at a root object.
const char* HomeJson = R"({
  "name": "HomeScene",
  "objects": [
    {"name": "HomeManager", "components": [{"type": "Recorder"}, {"type": "Watcher", "fields": {"other": {"ref": "Canvas/Show"}}}]},
    {"name": "Canvas", "children": [{"name": "Show", "components": [{"type": "Recorder"}]}]}
  ]
})";

// The installer name travels in the SceneData given to the build hook, where one test writes it to
// the journal.
const char* GameJson = R"({
  "name": "GameScene", "installers": ["GameSceneInstaller"],
  "objects": [{"name": "GameManager", "components": [{"type": "Recorder"}]}]
})";

} // namespace

TEST_F(SceneManagerTest, ASceneFileBuildsItsObjectsAndResolvesReferencesFromTheRoots)
{
    Scene& home = SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    EXPECT_EQ(&SceneManager::GetActiveScene(), &home);
    EXPECT_EQ(home.Name(), "HomeScene");
    // Show is a child of Canvas, so only HomeManager and Canvas count as roots.
    EXPECT_EQ(home.RootCount(), 2);
    GameObject* manager = home.FindRoot("HomeManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetComponent<Watcher>()->other.Get(), GameObject::Find("Canvas/Show"));
    EXPECT_EQ(TakeJournal(), (Lines{"HomeManager.Awake", "HomeManager.OnEnable", "Show.Awake", "Show.OnEnable"}));
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "the first single load replaced the empty start scene";
}

TEST_F(SceneManagerTest, ASingleLoadEndsTheOldSceneBeforeTheNewOneIsBuilt)
{
    std::vector<std::string> events;
    // The three hooks go by position: build, start and end. Build runs when the new scene's
    // objects exist but sleep, start after their Awake and OnEnable, and end after the old scene's
    // objects have had their OnDestroy.
    SceneManager::SetContainerHooks({
        [](Scene& s, const SceneData& data) {
            std::string installers;
            for (auto& i : data.Installers()) {
                installers += " " + i;
            }
            Journal().push_back("build container of " + s.Name() + " with" + installers);
        },
        [](Scene& s) { Journal().push_back("start container of " + s.Name()); },
        [](Scene& s) { Journal().push_back("end container of " + s.Name()); },
    });
    auto unloaded =
        SceneManager::SceneUnloaded().Subscribe([](Scene& s) { Journal().push_back("unloaded " + s.Name()); });
    auto loaded = SceneManager::SceneLoaded().Subscribe(
        [](Scene& s, LoadSceneMode) { Journal().push_back("loaded " + s.Name()); });

    SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    // The handle and the token are taken while the scene is alive, since a plain reference would
    // not be usable after the next load.
    Handle<Scene> home = SceneManager::GetActiveScene();
    LifetimeToken homeToken = home->Token();
    TakeJournal();

    SceneManager::LoadSceneFromJson(GameJson, "scenes/game.json");
    SceneManager::SetContainerHooks({});
    // Recorder precedes Watcher on HomeManager, so its OnDestroy line comes first. Show has not
    // had its own callbacks when Watcher reports, yet the handle to it already reads null, because
    // all objects are marked destroyed before any callback runs.
    EXPECT_EQ(TakeJournal(),
              (Lines{// every object of the old scene is absent before the first callback runs
                     "HomeManager.OnDisable", "HomeManager.OnDestroy", "HomeManager sees other absent",
                     "Show.OnDisable", "Show.OnDestroy", "end container of HomeScene", "unloaded HomeScene",
                     "build container of GameScene with GameSceneInstaller", "GameManager.Awake",
                     "GameManager.OnEnable", "start container of GameScene", "loaded GameScene"}));
    EXPECT_FALSE(home) << "the old scene is gone";
    EXPECT_TRUE(homeToken.IsEnded());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "GameScene");
    EXPECT_EQ(GameObject::Find("HomeManager"), nullptr);
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveASingleLoad)
{
    SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    // Created in the active HomeScene, so it would go with that scene if it were not kept.
    GameObject& service = GameObject::Create("Service");
    GameObject& child = GameObject::Create("Child", &service.transform());
    service.AddComponent<Recorder>();
    DontDestroyOnLoad(child); // keeps the whole hierarchy it belongs to
    Handle<GameObject> kept = service;
    SceneManager::LoadSceneFromJson(GameJson, "scenes/game.json");
    Frame();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->GetScene().IsKeptAcrossLoads());
    // The parent moved together with the child, so the path from the root still leads to the same
    // object.
    EXPECT_EQ(GameObject::Find("Service/Child"), &child);
    auto lines = TakeJournal();
    // The journal also holds lines from both scenes and from waking, so only the one line that
    // matters is searched for.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Service.Update"), lines.end()) << "it keeps running";
    // The scene that holds the kept objects cannot itself be unloaded.
    EXPECT_THROW(SceneManager::UnloadScene(SceneManager::KeptAcrossLoadsScene()), InvalidOperationException);
}

TEST_F(SceneManagerTest, AnObjectTakenOutOfASceneBeingBuiltWakesAtOnce)
{
    // Uses the build hook to act between the building of the objects and their waking. At that
    // point the active flag is already set, but no callback has run.
    SceneManager::SetContainerHooks({[](Scene& s, const SceneData&) {
                                         GameObject* manager = s.FindRoot("HomeManager");
                                         EXPECT_TRUE(manager->ActiveInHierarchy()) << "built active, but asleep";
                                         EXPECT_TRUE(Journal().empty());
                                         DontDestroyOnLoad(*manager);
                                     },
                                     nullptr, nullptr});
    SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    SceneManager::SetContainerHooks({});
    // HomeManager wakes when it is moved out, and the load that goes on to wake Show does not wake
    // it a second time.
    EXPECT_EQ(TakeJournal(), (Lines{"HomeManager.Awake", "HomeManager.OnEnable", "Show.Awake", "Show.OnEnable"}));
    EXPECT_TRUE(GameObject::Find("HomeManager")->GetScene().IsKeptAcrossLoads());
}

TEST_F(SceneManagerTest, AdditiveLoadsAndUnloads)
{
    Scene& home = SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    Scene& game = SceneManager::LoadSceneFromJson(GameJson, "scenes/game.json", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(&SceneManager::GetActiveScene(), &home) << "an additive load leaves the active scene";
    EXPECT_EQ(SceneManager::GetSceneByName("GameScene"), &game);
    // New objects go into the active scene, which is still HomeScene; once GameScene is made
    // active, the next object goes there.
    GameObject& made = GameObject::Create("Made");
    EXPECT_EQ(&made.GetScene(), &home);
    EXPECT_TRUE(SceneManager::SetActiveScene(game));
    EXPECT_EQ(&GameObject::Create("Made2").GetScene(), &game);

    TakeJournal();
    Handle<GameObject> gameManager = GameObject::Find("GameManager");
    // Unloads the scene that is active at this moment. The reference game must not be used
    // afterwards, and the handle above is what shows that its objects are gone.
    SceneManager::UnloadScene(game);
    EXPECT_FALSE(gameManager);
    EXPECT_EQ(TakeJournal(), (Lines{"GameManager.OnDisable", "GameManager.OnDestroy"}));
    EXPECT_EQ(&SceneManager::GetActiveScene(), &home) << "the remaining scene becomes active";
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneManagerTest, BadSceneFilesNameTheFileAndThePlace)
{
    // Pairs a faulty scene text with a part of the message it must cause. Places count from zero,
    // so the second object's first component is objects[1].components[0]. The last text is an
    // array that is never closed, which fails in the JSON parser and so names the file but no
    // place.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"objects": [{"name": "A"}, {"components": [{"type": "Missing"}]}]})",
         "scenes/bad.json: objects[1].components[0].type: unknown component type \"Missing\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Watcher", "fields": {"other": {"ref": "B/C"}}}]}]})",
         "scenes/bad.json: objects[0].components[0].fields.other: the reference \"B/C\" names no object of the scene"},
        {R"({"objects": {}})", "scenes/bad.json: objects: expected an array of objects, got an object"},
        {R"({"name": "X", "extra": 1})", "scenes/bad.json: extra: unknown key \"extra\""},
        {R"([1, 2)", "scenes/bad.json: malformed JSON"},
    };
    for (auto& [json, fragment] : cases) {
        try {
            SceneManager::LoadSceneFromJson(json, "scenes/bad.json");
            // Reached only if the load returns without throwing.
            ADD_FAILURE() << "no error for " << json;
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
    // The start scene is still active after five failed loads, so these errors are raised before a
    // single load ends the old scene.
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Untitled") << "a file that fails to read changes nothing";
}
