#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <memory>

namespace Engine {
class AssetSystem;
class AudioClip;
class GameObject;
class PlayableDirector;
class RectTransform;
class TimelineAsset;
} // namespace Engine

namespace Lanternfall::App {

class DemoToy;

// The demo's UI over the toy: a strip at the top of the screen ("demo_hud": restart and menu buttons, a hint,
// and the "Level complete" ribbon that pops in when the toy is won) and the menu panel ("DemoPanel"), collapsed
// until the menu button opens it. The panel comes in and goes out with the "ViewIntro" and "ViewOutro"
// timelines; its Play button restarts the toy and closes it, its slider sets the music volume, its list items
// log what was picked, and a close button in its corner closes it. Every button clicks ("click_button").
class DemoMenu : public Engine::Component {
public:
    // Builds both views under `root` (the root canvas's show root) and wires them to `toy`. Views and timelines
    // are forced loads through the catalog; one that is missing throws InvalidOperationException.
    static DemoMenu& Create(Engine::AssetSystem& assets, Engine::RectTransform& root, DemoToy& toy);

    DemoMenu() = default;
    DemoMenu(const DemoMenu&) = delete;

    void OpenPanel();
    void ClosePanel();
    // Open, or opening; false once it has started to close.
    bool IsPanelOpen() const;

    void OnDestroy() override;

private:
    void WireHud(Engine::GameObject& hud);
    void WirePanel(Engine::GameObject& view);
    void OnButton(Engine::GameObject& button, std::function<void()> action);
    void ShowComplete(bool shown);

    Engine::Handle<DemoToy> toy;
    Engine::Handle<Engine::GameObject> panel;
    Engine::Handle<Engine::GameObject> hint;
    Engine::Handle<Engine::GameObject> complete;
    Engine::Handle<Engine::PlayableDirector> director;
    std::shared_ptr<Engine::TimelineAsset> intro;
    std::shared_ptr<Engine::TimelineAsset> outro;
    std::shared_ptr<Engine::AudioClip> click;
    bool closing = false;

    Engine::CallbackList<>::Connection completedConnection;
    Engine::CallbackList<>::Connection restartedConnection;
    Engine::CallbackList<Engine::PlayableDirector&>::Connection stoppedConnection;
};

} // namespace Lanternfall::App
