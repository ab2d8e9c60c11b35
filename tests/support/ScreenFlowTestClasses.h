#pragma once

// Small test screens and popups of the screen flow's tests and benchmarks, which also show how a game derives its
// views and presenters, with their view templates, timelines and scene.

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineComponents.h"
#include "engine/timeline/TimelineResolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"
#include "framework/core/assets/GameAssets.h"
#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/core/root/LogService.h"
#include "framework/core/sound/IVantorSoundManager.h"
#include "framework/screenflow/managers/BaseSceneInstaller.h"
#include "framework/screenflow/managers/PopupBlurBackgroundManager.h"
#include "framework/screenflow/managers/ScreenFlowInstaller.h"
#include "framework/screenflow/managers/ScreenManager.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/view/BaseView.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ScreenFlowTests {

namespace Presenter = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter;
namespace Managers = Kelvane::Scripts::ScreenFlow::Managers;
using Presenter::PopupInfoAttribute;
using Presenter::ScreenInfoAttribute;
using Presenter::ScreenStatus;

// What the test presenters did, in order, as short lines ("Home bind", "Home dispose", ...).
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    size_t Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    void Clear() { lines.clear(); }
};

// A test screen's view: a BaseView with one button its presenter listens to.
class TestScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* BtnAction() const { return btnAction.Get(); }

    static void RegisterType()
    {
        Engine::ComponentType<TestScreenView> type("TestScreenView");
        RegisterViewFields(type);
        type.Field("btnAction", &TestScreenView::btnAction);
    }

private:
    Engine::Handle<Engine::Button> btnAction;
};

// A test popup's view, with nothing of its own.
class TestPopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    static void RegisterType()
    {
        Engine::ComponentType<TestPopupView> type("TestPopupView");
        RegisterViewFields(type);
    }
};

// The base of the test presenters: it writes what happens to the journal, each line starting with the class's
// name without "Presenter" ("Home bind"), and takes the journal first in its constructor, then what its base takes.
template <class TBase> class Recording : public TBase {
    template <class I> struct WithJournal;
    template <class... E> struct WithJournal<Engine::Inject<E...>> {
        using type = Engine::Inject<Journal, E...>;
    };

public:
    using Inject = typename WithJournal<typename TBase::Inject>::type;

    template <class... A>
    explicit Recording(std::shared_ptr<Journal> journal, A&&... base)
        : TBase(std::forward<A>(base)...), journal(std::move(journal))
    {
    }
    void Initialize() override { Log("initialize"); }
    void Dispose() override
    {
        Log("dispose");
        TBase::Dispose();
    }
    void OnOverlap() override { Log("overlap"); }

protected:
    void Log(const std::string& what)
    {
        std::string name = Presenter::ScreenPresenterClass::ClassNameOf(*this);
        if (name.ends_with("Presenter")) {
            name.resize(name.size() - 9);
        }
        journal->Add(name + " " + what);
    }

    std::shared_ptr<Journal> journal;
};

// A screen that binds a click listener on every open and removes it in Dispose, as the game's screens do.
class HomePresenter : public Recording<Presenter::BaseScreenPresenter<TestScreenView>> {
public:
    static constexpr ScreenInfoAttribute ScreenInfo{"HomeView"};
    using Recording::Recording;
    void BindData() override
    {
        Log("bind");
        if (Engine::Button* button = View->BtnAction()) {
            clicks.push_back(button->OnClick().AddListener([this] { Log("click"); }));
        }
    }
    void Dispose() override
    {
        if (TestScreenView* view = View.Get(); view != nullptr && view->BtnAction() != nullptr) {
            for (auto id : clicks) {
                view->BtnAction()->OnClick().RemoveListener(id);
            }
        }
        clicks.clear();
        Recording::Dispose();
    }

private:
    std::vector<Engine::UIEvent<>::ListenerId> clicks;
};

class LevelPresenter : public Recording<Presenter::BaseScreenPresenter<TestScreenView>> {
public:
    static constexpr ScreenInfoAttribute ScreenInfo{"LevelView"};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
};

// A popup without blur that closes on a tap outside.
class PlainPopupPresenter : public Recording<Presenter::BasePopupPresenter<TestPopupView>> {
public:
    static constexpr PopupInfoAttribute PopupInfo{"PlainPopupView", false, true};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
    void CloseView() override
    {
        Log("close override");
        Recording::CloseView();
    }
};

// A popup with blur, closing on a tap outside (the attribute's defaults).
class BlurPopupPresenter : public Recording<Presenter::BasePopupPresenter<TestPopupView>> {
public:
    static constexpr PopupInfoAttribute PopupInfo{"BlurPopupView"};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
};

struct TestModel {
    std::string text;
};

class ModelScreenPresenter : public Recording<Presenter::BaseScreenPresenter<TestScreenView, TestModel>> {
public:
    static constexpr ScreenInfoAttribute ScreenInfo{"ModelScreenView"};
    using Recording::Recording;
    void BindData(TestModel& model) override { Log("bind " + model.text); }
};

class ModelPopupPresenter : public Recording<Presenter::BasePopupPresenter<TestPopupView, TestModel>> {
public:
    static constexpr PopupInfoAttribute PopupInfo{"ModelPopupView", false, false};
    using Recording::Recording;
    void BindData(TestModel& model) override { Log("bind " + model.text); }
};

// A screen whose view template the catalog lacks.
class MissingViewPresenter : public Recording<Presenter::BaseScreenPresenter<TestScreenView>> {
public:
    static constexpr ScreenInfoAttribute ScreenInfo{"NoSuchView"};
    using Recording::Recording;
    void BindData() override { Log("bind"); }
};

// The framework sound service as the notice popup sees it: every request is written down.
class FakeSoundManager : public Kelvane::Scripts::Sound::IVantorSoundManager {
public:
    void PlaySound(const std::string& name, bool isLoop) override { played.push_back(name + (isLoop ? " loop" : "")); }
    void StopAllSound(const std::string& name) override { played.push_back("stop " + name); }
    void PlayPlayList(const std::string& playlist, bool) override { played.push_back("playlist " + playlist); }
    std::vector<std::string> played;
};

// The view templates of the test presenters above: the asset key (also the template's name), the view's component
// type, and whether it has the action button.
struct TestViewTemplate {
    const char* key;
    const char* viewType;
    bool withButton;
};
inline constexpr TestViewTemplate TestViewTemplates[] = {
    {"HomeView", "TestScreenView", true},         {"LevelView", "TestScreenView", false},
    {"ModelScreenView", "TestScreenView", false}, {"PlainPopupView", "TestPopupView", false},
    {"BlurPopupView", "TestPopupView", false},    {"ModelPopupView", "TestPopupView", false},
};

// Intro and outro timelines of the test views: a fade of `IntroSeconds` and `OutroSeconds` on the view's root.
inline constexpr double IntroSeconds = 0.1;
inline constexpr double OutroSeconds = 0.1;

inline std::string ViewTemplate(const std::string& name, const std::string& viewType, bool withButton)
{
    std::string button = withButton ? R"(,
        {"name": "Action", "transform": {"type": "RectTransform", "sizeDelta": [300, 120]},
         "components": [{"type": "Image", "fields": {"color": [0.9, 0.7, 0.2, 1]}}, {"type": "Button"}]})"
                                    : "";
    std::string fields = withButton ? R"(, "fields": {"btnAction": {"ref": "Action"}})" : "";
    return R"({"name": ")" + name + R"(",
      "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "CanvasGroup"},
                     {"type": "UIScreenTransition", "fields": {"introAnimation": {"ref": "Intro"}, "outroAnimation": {"ref": "Outro"}}},
                     {"type": ")" +
           viewType + "\"" + fields + R"(}],
      "children": [
        {"name": "Intro", "transform": {"type": "RectTransform"},
         "components": [{"type": "PlayableDirector", "fields": {"timeline": "TestIntro", "playOnAwake": false,
                         "bindings": [{"track": "Fade", "target": {"ref": "."}}]}}]},
        {"name": "Outro", "transform": {"type": "RectTransform"},
         "components": [{"type": "PlayableDirector", "fields": {"timeline": "TestOutro", "playOnAwake": false,
                         "bindings": [{"track": "Fade", "target": {"ref": "."}}]}}]})" +
           button + "]}";
}

inline std::shared_ptr<Engine::TimelineAsset> TestTimeline(const std::string& key)
{
    const double seconds = key == "TestIntro" ? IntroSeconds : OutroSeconds;
    const char* from = key == "TestIntro" ? "0" : "1";
    const char* to = key == "TestIntro" ? "1" : "0";
    return Engine::TimelineAsset::Parse(R"({"tracks": [{"type": "AlphaTrack", "name": "Fade", "clips": [
        {"name": "Fade", "start": 0, "duration": )" +
                                            std::to_string(seconds) + R"(, "params": {"from": )" + from +
                                            R"(, "to": )" + to + "}}]}]}",
                                        key);
}

// The scene installer of the test scenes; a test may add a placed screen to register before it loads.
class TestSceneInstaller : public Managers::BaseSceneInstaller {
public:
    static inline std::function<void(Engine::DiContainer&)> extra;
    void InstallBindings() override
    {
        BaseSceneInstaller::InstallBindings();
        if (extra) {
            extra(Container);
        }
    }
};

// A scene with the root canvas (its roots named), the blur background and an event system, as game scenes have.
inline std::string TestSceneJson(const std::string& name, const std::string& placedViews = "")
{
    return R"({"name": ")" + name + R"(", "installers": ["TestSceneInstaller"], "objects": [
      {"name": "Canvas", "transform": {"type": "RectTransform"},
       "components": [{"type": "Canvas"},
                      {"type": "RootCanvas", "fields": {"showRoot": {"ref": "Canvas/ShowRoot"},
                       "closedRoot": {"ref": "Canvas/ClosedRoot"}, "overlayRoot": {"ref": "Canvas/OverlayRoot"}}}],
       "children": [
         {"name": "ShowRoot", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "children": [)" +
           placedViews + R"(]},
         {"name": "ClosedRoot", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": false, "blocksRaycasts": false}}]},
         {"name": "OverlayRoot", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
      {"name": "PopupBlurBackground",
       "components": [{"type": "PopupBlurBackgroundManager", "fields": {"blurImage": {"ref": "PopupBlurBackground/BlurImage"},
                       "btnClose": {"ref": "PopupBlurBackground/BlurImage/CloseButton"}, "blurImageSource": {"ref": "PopupBlurBackground/BlurImage"}}}],
       "children": [
         {"name": "BlurImage", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "components": [{"type": "Image", "enabled": false}, {"type": "UIBlur", "enabled": false}],
          "children": [{"name": "CloseButton", "active": false,
                        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0]}}, {"type": "Button"}]}]}]},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})";
}

} // namespace ScreenFlowTests
