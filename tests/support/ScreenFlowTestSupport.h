/*
 * SetUp builds one stage per test: it writes the view and scene files, opens the catalog over
 * them, then binds and starts the project container from which the bus and the screen manager are
 * taken. No scene is loaded at that point, so a test calls LoadScene before it opens screens or
 * asks for the blur background. Time moves when the test steps the shared loop or awaits a task.
 * The journal and the fake sound service are held here and bound in the container, so what
 * presenters write is what the test reads.
 */
#pragma once

// A stage for the screen flow's tests: a project container built with the screen-flow installer, a scene with a
// root canvas, a blur background and an event system, over an asset folder with the test views.

#include "tests/support/FrameworkCoreAssetsSupport.h"
#include "tests/support/ScreenFlowTestClasses.h"

namespace ScreenFlowTests {

// The stage: the asset folder of AssetFolderTest with the test views, the project container, and a loaded
// scene. Tests step frames with Step().
class ScreenFlowStage : public FrameworkCoreTests::AssetFolderTest {
protected:
    // The order matters: component types are registered before a scene or template names them,
    // files are written before OpenCatalog lists them, and bindings are complete before Start.
    void SetUp() override
    {
        AssetFolderTest::SetUp();
        Engine::RegisterUIComponents();
        Engine::RegisterTimelineComponents();
        Managers::RegisterScreenFlowComponentTypes();
        TestScreenView::RegisterType();
        TestPopupView::RegisterType();
        Engine::TimelineResolver::Set(&TestTimeline);
        for (const TestViewTemplate& view : TestViewTemplates) {
            Write(std::string("views/") + view.key + ".json", ViewTemplate(view.key, view.viewType, view.withButton));
        }
        // A template whose root carries no view component, for tests of a view that loads but does
        // not fit its presenter.
        Write("views/WrongView.json", R"({"name": "Wrong", "transform": {"type": "RectTransform"}})");
        for (const char* scene : {"HomeScene", "GameScene"}) {
            Write(std::string("scenes/") + scene + ".json", TestSceneJson(scene));
        }
        OpenCatalog();

        journal = std::make_shared<Journal>();
        sound = std::make_shared<FakeSoundManager>();
        project = Engine::DiContainer::Create();
        Engine::SignalBusInstaller::Install(*project);
        project->Bind<Kelvane::Scripts::Assets::IGameAssets>().To<Kelvane::Scripts::Assets::GameAssets>().AsSingle();
        project->Bind<Kelvane::Scripts::ILogService>().To<Kelvane::Scripts::LogService>().AsSingle();
        project->Bind<Kelvane::Scripts::LocalData::KelvaneLocalData>().AsSingle();
        project->BindInstance(journal);
        project->Install<Managers::ScreenFlowInstaller>();
        // Comes after the screen-flow installer, so the fake is the binding that stands when the
        // container starts.
        project->Rebind<Kelvane::Scripts::Sound::IVantorSoundManager>().FromInstance(sound).AsSingle();
        project->Start();
        Engine::SceneContext::SetProjectContainer(project);
        Engine::SceneContext::RegisterInstaller<TestSceneInstaller>("TestSceneInstaller");
        bus = project->Resolve<Engine::SignalBus>();
        manager = project->Resolve<Managers::ScreenManager>();
    }
    void TearDown() override
    {
        // The hook is static and outlives the fixture; left set, it would run in the next test's
        // scenes. The fixture's own references to manager and bus go before the container is
        // disposed.
        TestSceneInstaller::extra = nullptr;
        manager.reset();
        bus.reset();
        project->Dispose();
        project.reset();
        Engine::SceneManager::Reset();
        Engine::SceneContext::SetProjectContainer(nullptr);
        Engine::TimelineResolver::Clear();
        AssetFolderTest::TearDown();
    }

    // The test views' catalog; a test may add entries.
    void OpenCatalog(const std::string& more = "")
    {
        // `more` is appended to the entries as it is, so it must begin with a comma, as in `,
        // "Extra": {...}`.
        std::string entries = R"("WrongView": {"type": "template", "path": "views/WrongView.json"})";
        for (const TestViewTemplate& view : TestViewTemplates) {
            entries += std::string(",\"") + view.key + "\": {\"type\": \"template\", \"path\": \"views/" + view.key +
                       ".json\"}";
        }
        entries += R"(, "HomeScene": {"type": "scene", "path": "scenes/HomeScene.json"},
                       "GameScene": {"type": "scene", "path": "scenes/GameScene.json"})";
        AssetFolderTest::Open(entries + more);
    }

    // Builds the scene straight from JSON instead of through the catalog, so the current scene
    // name is set by hand first. `placedViews` is the JSON of objects to put under ShowRoot.
    Engine::Scene& LoadScene(const std::string& name = "HomeScene", const std::string& placedViews = "")
    {
        Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName = name;
        return Engine::SceneManager::LoadSceneFromJson(TestSceneJson(name, placedViews), name + ".json");
    }

    // Each frame is a sixtieth of a second, so the 0.1 second intro takes about six.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            loop.Step(1.0 / 60.0);
        }
    }

    // Runs a task to its end (the loads of the asset folder run on worker threads).
    template <class T> T Await(Engine::Task<T> task)
    {
        RunUntil([&] { return task.IsCompleted(); });
        EXPECT_TRUE(task.IsCompleted()) << "the task did not end";
        return task.GetResult();
    }

    template <class T> std::shared_ptr<T> OpenScreen() { return Await(manager->OpenScreen<T>()); }

    // Needs a loaded scene, since the result of the search is dereferenced unchecked.
    Managers::PopupBlurBackgroundManager& Blur()
    {
        return *Engine::GameObject::FindObjectOfType<Managers::PopupBlurBackgroundManager>(true);
    }

    // Class names in the order of ActiveScreens, uncut, whereas journal lines drop the "Presenter"
    // ending.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (const auto& p : manager->ActiveScreens()) {
            names.push_back(Presenter::ScreenPresenterClass::ClassNameOf(*p));
        }
        return names;
    }

    std::shared_ptr<Journal> journal;
    std::shared_ptr<FakeSoundManager> sound;
    std::shared_ptr<Engine::DiContainer> project;
    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Managers::ScreenManager> manager;
};

} // namespace ScreenFlowTests
