/*
 * Checks how each scene gets a dependency container of its own below a project-wide one. The
 * fixture makes the project container and hands it to SceneContext. A scene load then builds the
 * objects, runs the installers named in the JSON, injects the components, wakes them and starts
 * the container. ProjectService comes from the parent container and LevelService from the scene's
 * own. Services and components write to one journal, so a single list shows the order of all these
 * steps.
 */
#include "SceneTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/SceneContext.h"

using namespace Engine;
using namespace SceneTests;
using Lines = std::vector<std::string>;

namespace {

struct ProjectService {
    std::string name = "project";
};

// A scene service that reports when its container starts and ends.
class LevelService : public IInitializable, public IDisposable {
public:
    using Interfaces = Engine::Interfaces<IInitializable, IDisposable>;
    // Runs when the container starts, which in a scene load is after the active components have
    // had their Awake.
    void Initialize() override { Journal().push_back("LevelService.Initialize"); }
    void Dispose() override { Journal().push_back("LevelService.Dispose"); }
};

// A scene component with an injected Init.
class Board : public Component {
public:
    using InjectInit = Engine::Inject<ProjectService, LevelService>;
    // Both pointers stay null until Init has run.
    std::shared_ptr<ProjectService> project;
    std::shared_ptr<LevelService> level;
    void Init(std::shared_ptr<ProjectService> p, std::shared_ptr<LevelService> l)
    {
        project = std::move(p);
        level = std::move(l);
        Journal().push_back(Name() + ".Init");
    }
    // Tells from project alone whether injection came first: "services" if it is set, "nothing" if
    // Awake ran before Init.
    void Awake() override { Journal().push_back(Name() + ".Awake with " + (project ? "services" : "nothing")); }
    void OnDestroy() override { Journal().push_back(Name() + ".OnDestroy"); }
};

// Made by the container as a new component on a new object.
class Overlay : public Component {
public:
    using InjectInit = Engine::Inject<ProjectService>;
    std::shared_ptr<ProjectService> project;
    void Init(std::shared_ptr<ProjectService> p) { project = std::move(p); }
    void OnDestroy() override { Journal().push_back("Overlay.OnDestroy"); }
};

// Binds the scene's service and reports whether the scene's objects exist at that moment. They do:
// installers run after the objects are built but before injection and Awake.
class GameSceneInstaller : public Installer {
public:
    void InstallBindings() override
    {
        // One shared instance answers for LevelService and for both of its interfaces, through
        // which the container starts and disposes it.
        Container.BindInterfacesAndSelfTo<LevelService>().AsSingle();
        Journal().push_back(std::string("GameSceneInstaller sees ") +
                            (GameObject::Find("Level/Board") != nullptr ? "its objects" : "nothing"));
    }
};

// Sets up a fresh project container for each test and makes it the parent of the scene containers.
class SceneContextTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Static, so the types and the installer are registered once per process, not once per
        // test.
        static bool registered = false;
        if (!registered) {
            registered = true;
            ComponentType<Board>("Board");
            ComponentType<Overlay>("Overlay");
            SceneContext::RegisterInstaller<GameSceneInstaller>("GameSceneInstaller");
        }
        project = DiContainer::Create();
        project->Bind<ProjectService>().AsSingle();
        SceneContext::SetProjectContainer(project);
    }
    void TearDown() override
    {
        // Scenes go first, while the parent of their containers is still alive. The project
        // container is then detached and only after that disposed.
        SceneManager::Reset();
        SceneContext::SetProjectContainer(nullptr);
        project->Dispose();
        project.reset();
        SceneTest::TearDown();
    }
    std::shared_ptr<DiContainer> project;
};

// Hidden is inactive, so its Board is injected but never wakes. That separates the callbacks tied
// to waking from the injection, which covers every component.
const char* GameJson = R"({"name": "GameScene", "installers": ["GameSceneInstaller"],
  "objects": [{"name": "Level", "children": [{"name": "Board", "components": [{"type": "Board"}]},
                                            {"name": "Hidden", "active": false, "components": [{"type": "Board"}]}]}]})";
const char* HomeJson = R"({"name": "HomeScene", "objects": [{"name": "Menu"}]})";

} // namespace

TEST_F(SceneContextTest, ASceneLoadBuildsItsContainerAndInjectsBeforeAwake)
{
    Scene& game = SceneManager::LoadSceneFromJson(GameJson, "scenes/game.json");
    EXPECT_EQ(TakeJournal(), (Lines{"GameSceneInstaller sees its objects", "Board.Init", "Hidden.Init",
                                    "Board.Awake with services", "LevelService.Initialize"}));
    auto container = SceneContext::ContainerOf(game);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->ParentContainer(), project);
    Board* board = GameObject::Find("Level/Board")->GetComponent<Board>();
    EXPECT_EQ(board->project, project->Resolve<ProjectService>());
    EXPECT_EQ(board->level, container->Resolve<LevelService>());

    // The old scene's objects go first, then its container, and only then is the new one built.
    SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    // Only Board reports its destruction: the component on Hidden never had its Awake, so it gets
    // no OnDestroy either.
    EXPECT_EQ(TakeJournal(), (Lines{"Board.OnDestroy", "LevelService.Dispose"}));
    EXPECT_TRUE(container->IsDisposed());
    // HomeScene names no installers and still gets a container.
    EXPECT_TRUE(SceneContext::ContainerOf(SceneManager::GetActiveScene()));
}

TEST_F(SceneContextTest, NewComponentBindingsLiveAsLongAsTheirContainer)
{
    project->Bind<Overlay>().FromNewComponentOnNewGameObject().WithGameObjectName("Fps").AsSingle().NonLazy();
    // NonLazy makes the Overlay here, when the container starts, with no Resolve needed.
    project->Start();
    Handle<GameObject> fps = GameObject::Find("Fps");
    ASSERT_TRUE(fps);
    EXPECT_TRUE(fps->GetScene().IsKeptAcrossLoads()) << "the project container's objects survive scene switches";
    EXPECT_EQ(fps->GetComponent<Overlay>(), project->Resolve<Overlay>().get());
    EXPECT_EQ(fps->GetComponent<Overlay>()->project, project->Resolve<ProjectService>());

    SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    SceneManager::LoadSceneFromJson(GameJson, "scenes/game.json");
    EXPECT_TRUE(fps);
    TakeJournal();

    // A scene container's object goes with the scene.
    auto sceneContainer = SceneContext::ContainerOf(SceneManager::GetActiveScene());
    // The project container binds Overlay too, but the scene's own binding wins for a Resolve on
    // the scene container. Without NonLazy the object is made by that first Resolve.
    sceneContainer->Bind<Overlay>().FromNewComponentOnNewGameObject().AsSingle();
    Handle<Overlay> sceneOverlay = sceneContainer->Resolve<Overlay>().get();
    EXPECT_EQ(&sceneOverlay->gameObject().GetScene(), &SceneManager::GetActiveScene());
    SceneManager::LoadSceneFromJson(HomeJson, "scenes/home.json");
    EXPECT_FALSE(sceneOverlay);

    // TearDown disposes the same container again, so Dispose has to accept a second call.
    project->Dispose();
    EXPECT_FALSE(fps) << "destroyed when the project container ends";
}

TEST_F(SceneContextTest, TemplateBindingsInjectTheWholeInstance)
{
    // Hud carries the Overlay that will be resolved, and its child Panel carries a Board that
    // nobody asks for by type.
    auto tmpl =
        ObjectTemplate::Parse(R"({"name": "Hud", "children": [{"name": "Panel", "components": [{"type": "Board"}]}],
                                          "components": [{"type": "Overlay"}]})",
                              "templates/hud.json");
    SceneManager::LoadSceneFromJson(GameJson, "scenes/game.json");
    auto container = SceneContext::ContainerOf(SceneManager::GetActiveScene());
    container->Bind<Overlay>().FromComponentInNewPrefab(tmpl).AsSingle();
    TakeJournal();
    auto overlay = container->Resolve<Overlay>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->gameObject().Name(), "Hud");
    EXPECT_EQ(overlay->project, project->Resolve<ProjectService>());
    // Board sits on a child and is not the resolved type, yet it is injected, and before its
    // Awake. This shows that injection covers the whole instance.
    EXPECT_EQ(TakeJournal(), (Lines{"Panel.Init", "Panel.Awake with services"}));

    // Binding a null template is accepted; the error comes only when the binding is resolved.
    container->Bind<Board>().FromComponentInNewPrefab(std::shared_ptr<const ObjectTemplate>()).AsSingle();
    EXPECT_ANY_THROW(container->Resolve<Board>());
}

TEST_F(SceneContextTest, AnUnknownInstallerFailsTheLoadAndNamesTheFile)
{
    try {
        SceneManager::LoadSceneFromJson(R"({"name": "Odd", "installers": ["Nope"], "objects": [{"name": "X"}]})",
                                        "scenes/odd.json");
        ADD_FAILURE() << "no error";
    } catch (const KeyNotFoundException& e) {
        EXPECT_NE(
            std::string(e.what()).find("scenes/odd.json: installers: no scene installer is registered as \"Nope\""),
            std::string::npos)
            << e.what();
    }
    EXPECT_EQ(SceneManager::GetSceneByName("Odd"), nullptr) << "nothing is left of the failed scene";
    // In a good load the objects exist before the installers run, so a failure at the installers
    // must also leave no object behind.
    EXPECT_EQ(GameObject::Find("X"), nullptr);
}
