#pragma once

// The screen flow drawn for real, in memory: the game's assets (catalog, art, the notice popup, the blur
// background and root canvas templates, the view timelines, the sound settings), a test home screen and a
// blurred popup drawn with the game's art, the plain views of the test presenters (ScreenFlowTestClasses.h),
// the project container built by the framework root, a scene with a camera, the root canvas, the blur
// background and an event system, a headless renderer and the UI pass. The in-process tests and the
// benchmarks drive it frame by frame. No gtest in here.

#include "engine/assets/AssetSystem.h"
#include "engine/assets/TextAsset.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/TaskScheduler.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Music.h"
#include "engine/core/Exceptions.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIRenderPass.h"
#include "framework/core/root/KelvaneInstaller.h"
#include "tests/support/CatalogTimelines.h"
#include "tests/support/ScreenFlowTestClasses.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ScreenFlowTests {

// A home screen drawn with the game's art: the home background, a title, a row of buttons.
class ArtHomePresenter : public Recording<Presenter::BaseScreenPresenter<TestScreenView>> {
public:
    static constexpr ScreenInfoAttribute ScreenInfo{"ArtHomeView"};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
};

// A paused-game popup: a panel in the middle of the screen, blurred behind, closed by a tap outside.
class ArtBlurPopupPresenter : public Recording<Presenter::BasePopupPresenter<TestPopupView>> {
public:
    static constexpr PopupInfoAttribute PopupInfo{"ArtBlurPopupView"};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
};

inline const char* ArtHomeViewJson = R"({"name": "ArtHomeView",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "CanvasGroup"},
                 {"type": "UIScreenTransition", "fields": {"introAnimation": {"ref": "Intro"}, "outroAnimation": {"ref": "Outro"}}},
                 {"type": "TestScreenView", "fields": {"btnAction": {"ref": "Play"}}}],
  "children": [
    {"name": "Background", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"sprite": "home_bg", "raycastTarget": false}}]},
    {"name": "Title", "transform": {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                    "anchoredPosition": [0, -160], "sizeDelta": [1000, 200]},
     "components": [{"type": "Text", "fields": {"text": "Lanternfall", "fontSize": 130, "fontStyle": "Bold",
                                                "alignment": "MiddleCenter", "color": "#FFF1D6", "raycastTarget": false}}]},
    {"name": "Play", "transform": {"type": "RectTransform", "anchoredPosition": [0, -420], "sizeDelta": [520, 170]},
     "components": [{"type": "Image", "fields": {"sprite": "ui/btn_green", "type": "Sliced"}}, {"type": "Button"}],
     "children": [{"name": "Label", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text", "fields": {"text": "Play", "fontSize": 72, "fontStyle": "Bold",
                                                              "alignment": "MiddleCenter", "raycastTarget": false}}]}]},
    {"name": "Store", "transform": {"type": "RectTransform", "anchoredPosition": [-300, -680], "sizeDelta": [170, 170]},
     "components": [{"type": "Image", "fields": {"sprite": "ui/btn_round_blue"}}, {"type": "Button"}]},
    {"name": "Settings", "transform": {"type": "RectTransform", "anchoredPosition": [300, -680], "sizeDelta": [170, 170]},
     "components": [{"type": "Image", "fields": {"sprite": "ui/btn_round_orange"}}, {"type": "Button"}]},
    {"name": "Intro", "transform": {"type": "RectTransform"},
     "components": [{"type": "PlayableDirector", "fields": {"timeline": "ViewIntro", "playOnAwake": false,
                     "bindings": [{"track": "Fade", "target": {"ref": "."}}, {"track": "Pop", "target": {"ref": "Play"}}]}}]},
    {"name": "Outro", "transform": {"type": "RectTransform"},
     "components": [{"type": "PlayableDirector", "fields": {"timeline": "ViewOutro", "playOnAwake": false,
                     "bindings": [{"track": "Fade", "target": {"ref": "."}}, {"track": "Pop", "target": {"ref": "Play"}}]}}]}]})";

inline const char* ArtBlurPopupViewJson = R"({"name": "ArtBlurPopupView",
  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "CanvasGroup"},
                 {"type": "UIScreenTransition", "fields": {"introAnimation": {"ref": "Intro"}, "outroAnimation": {"ref": "Outro"}}},
                 {"type": "TestPopupView"}],
  "children": [
    {"name": "Panel", "transform": {"type": "RectTransform", "sizeDelta": [760, 620]},
     "components": [{"type": "Image", "fields": {"sprite": "popup/notice_card", "type": "Sliced"}}],
     "children": [{"name": "Caption", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-120, -120]},
                   "components": [{"type": "Text", "fields": {"text": "Paused", "fontSize": 90, "fontStyle": "Bold",
                                                              "alignment": "MiddleCenter", "color": "#2A2440", "raycastTarget": false}}]}]},
    {"name": "Intro", "transform": {"type": "RectTransform"},
     "components": [{"type": "PlayableDirector", "fields": {"timeline": "ViewIntro", "playOnAwake": false,
                     "bindings": [{"track": "Fade", "target": {"ref": "."}}, {"track": "Pop", "target": {"ref": "Panel"}}]}}]},
    {"name": "Outro", "transform": {"type": "RectTransform"},
     "components": [{"type": "PlayableDirector", "fields": {"timeline": "ViewOutro", "playOnAwake": false,
                     "bindings": [{"track": "Fade", "target": {"ref": "."}}, {"track": "Pop", "target": {"ref": "Panel"}}]}}]}]})";

// Output pixels of the headless frame: half the logical screen by default.
inline constexpr int HeadlessWidth = 540;
inline constexpr int HeadlessHeight = 960;

// How a stage is made: `bind` runs on the project container after the framework root has installed, before it
// starts; without `draw` nothing is drawn (no device, no renderer), for runs that only need the UI's logic.
struct HeadlessOptions {
    // An asset of the test's own, added to the stage's catalog: a template or scene (`type`) from JSON text.
    struct TestAsset {
        std::string key;
        std::string type;
        std::string json;
    };
    std::function<void(Engine::DiContainer&)> bind;
    std::vector<TestAsset> testAssets;
    bool draw = true;
    int outputWidth = HeadlessWidth;
    int outputHeight = HeadlessHeight;
};

class HeadlessStage {
public:
    // `assetsFolder` is the game's assets folder; the stage works in a folder of its own under the system's
    // temporary folder, which links to the game's asset folders and adds the test views to a copy of the catalog.
    explicit HeadlessStage(const std::string& assetsFolder, HeadlessOptions options = {})
    {
        namespace fs = std::filesystem;
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("lanternfall-screenflow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder / "testviews");
        for (const char* sub : {"art", "audio", "views", "timelines", "templates", "settings", "localization"}) {
            fs::create_directory_symlink(fs::absolute(fs::path(assetsFolder) / sub), folder / sub);
        }
        std::ifstream in(fs::path(assetsFolder) / "catalog.json");
        nlohmann::json catalog = nlohmann::json::parse(in);
        auto& own = catalog["assets"];
        own["ArtHomeView"] = {{"type", "template"}, {"path", "testviews/ArtHomeView.json"}};
        own["ArtBlurPopupView"] = {{"type", "template"}, {"path", "testviews/ArtBlurPopupView.json"}};
        own["ArtHomeScene"] = {{"type", "scene"}, {"path", "testviews/ArtHomeScene.json"}};
        for (const TestViewTemplate& view : TestViewTemplates) {
            own[view.key] = {{"type", "template"}, {"path", std::string("testviews/") + view.key + ".json"}};
            Write(std::string("testviews/") + view.key + ".json",
                  ViewTemplate(view.key, view.viewType, view.withButton));
        }
        for (const HeadlessOptions::TestAsset& asset : options.testAssets) {
            own[asset.key] = {{"type", asset.type}, {"path", "testviews/" + asset.key + ".json"}};
            Write("testviews/" + asset.key + ".json", asset.json);
        }
        Write("catalog.json", catalog.dump(1));
        Write("testviews/ArtHomeView.json", ArtHomeViewJson);
        Write("testviews/ArtBlurPopupView.json", ArtBlurPopupViewJson);
        Write("testviews/ArtHomeScene.json",
              R"({"name": "ArtHomeScene", "installers": ["TestSceneInstaller"], "objects": [
            {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "fields": {"orthographicSize": 7.5, "backgroundColor": [0.05, 0.06, 0.12, 1]}}]},
            {"template": "RootUICanvas"},
            {"template": "PopupBlurBackground"},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");

        Engine::SceneManager::Reset();
        Engine::Application::ResetForTests();
        Engine::Input::ResetForTests();
        Engine::Input::Install();
        Engine::AudioDevice::OpenSimulated();
        Engine::AudioDevice::SetMasterVolume(1);
        Engine::RegisterRenderComponents();
        Engine::RegisterUIComponents();
        Engine::RegisterTimelineComponents();
        TestScreenView::RegisterType();
        TestPopupView::RegisterType();
        Kelvane::Scripts::ScreenFlow::Managers::SceneDirector::CurrentSceneName = "LoadingScene";

        if (options.draw) {
            device = Engine::RenderDevice::CreateHeadless(options.outputWidth, options.outputHeight);
            renderer = std::make_unique<Engine::SceneRenderer>(*device);
            uiPass = std::make_unique<Engine::UIRenderPass>(*renderer);
        }
        Engine::Device::SetScreenSize(Engine::RenderDevice::DefaultScreenWidth,
                                      Engine::RenderDevice::DefaultScreenHeight);
        assets = std::make_unique<Engine::AssetSystem>(folder.string());
        Engine::TimelineResolver::Set(
            [system = assets.get()](const std::string& key) -> std::shared_ptr<Engine::TimelineAsset> {
                if (key == "TestIntro" || key == "TestOutro") {
                    return TestTimeline(key);
                }
                return TestSupport::TimelineFromCatalog(*system, key);
            });

        journal = std::make_shared<Journal>();
        project = Engine::DiContainer::Create();
        project->Bind<Engine::PreferenceStore>()
            .FromInstance(std::make_shared<Engine::MemoryPreferenceStore>())
            .AsSingle();
        project->Install<Kelvane::Scripts::KelvaneInstaller>();
        project->BindInstance(journal);
        if (options.bind) {
            options.bind(*project);
        }
        project->Start();
        Engine::SceneContext::SetProjectContainer(project);
        Engine::SceneContext::RegisterInstaller<TestSceneInstaller>("TestSceneInstaller");
        manager = project->Resolve<Managers::ScreenManager>();
        director = project->Resolve<Managers::SceneDirector>();
        Await(director->LoadSingleSceneAsync("ArtHomeScene"));
    }

    ~HeadlessStage()
    {
        Engine::TaskScheduler::Main().CancelAll();
        manager.reset();
        director.reset();
        project->Dispose();
        project.reset();
        Engine::SceneManager::Reset();
        Engine::SceneContext::SetProjectContainer(nullptr);
        Engine::TimelineResolver::Clear();
        Engine::Music::Stop();
        Engine::FrameLoop::Main().RunFrames(2);
        uiPass.reset();
        renderer.reset();
        assets.reset();
        device.reset();
        Engine::AudioDevice::Close();
        Engine::Input::ResetForTests();
        Engine::Application::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            Engine::FrameLoop::Main().Step(1.0 / 60.0);
        }
    }
    // Steps until `done` holds, giving the asset system's workers real time (about four seconds at most).
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000)
    {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    template <class T> T Await(Engine::Task<T> task)
    {
        if (!RunUntil([&] { return task.IsCompleted(); })) {
            throw Engine::InvalidOperationException("the task did not end");
        }
        return task.GetResult();
    }
    // Lets every transition that is playing end (the view timelines last 0.3 s at most).
    void Settle() { Step(22); }

    // A tap at a point of the logical screen (1080 x 1920, y down): pressed in one frame, released in the next.
    void Tap(Engine::Vector2 point)
    {
        Engine::Input::QueueFingerDown(0, point);
        Step();
        Engine::Input::QueueFingerUp(0, point);
        Step();
    }
    // A tap in the middle of an object of the UI.
    void Tap(const Engine::GameObject& target)
    {
        Engine::Rect r = Engine::RectTransformUtility::ScreenBounds(*Engine::RectTransform::Of(target));
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    void PressBack()
    {
        Engine::Input::QueueKeyPress(Engine::KeyCode::Escape);
        Step();
    }

    Managers::PopupBlurBackgroundManager& Blur() const
    {
        return *Engine::GameObject::FindObjectOfType<Managers::PopupBlurBackgroundManager>(true);
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine::RenderDevice> device;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    std::unique_ptr<Engine::UIRenderPass> uiPass;
    std::unique_ptr<Engine::AssetSystem> assets;
    std::shared_ptr<Journal> journal;
    std::shared_ptr<Engine::DiContainer> project;
    std::shared_ptr<Managers::ScreenManager> manager;
    std::shared_ptr<Managers::SceneDirector> director;

private:
    void Write(const std::string& relative, const std::string& text)
    {
        std::ofstream(folder / relative, std::ios::binary) << text;
    }
};

// How much the picture changes from pixel to pixel in a band of rows of the frame: the mean absolute
// difference of neighbouring pixels' brightness. A blurred picture scores far lower than a sharp one.
inline double Detail(const Engine::Image& frame, int rowFrom, int rowTo)
{
    double sum = 0;
    long count = 0;
    for (int y = rowFrom; y < rowTo; ++y) {
        for (int x = 0; x + 1 < frame.width; ++x) {
            const uint8_t* a = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
            const uint8_t* b = a + 4;
            sum += std::abs((a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2])) / 3.0;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

} // namespace ScreenFlowTests
