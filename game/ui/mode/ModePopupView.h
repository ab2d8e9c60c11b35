#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class Transform;
} // namespace Engine

namespace UI::Popup {

// The view of the game-mode chooser ("ModePopupView"): a close button, the five mode buttons and the container
// of the mode rows, one row per mode in mode order. A row's child 0 is the mode's select button (its child 0 the
// label, its child 2 the highlight) and child 1 the mode's play button (its child 0 the lock mark); the classic
// button's child 1 holds the classic progress slider.
class ModePopupView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* CloseBtn() const { return closeBtn.Get(); }
    Engine::Button* ClassicBtn() const { return classicBtn.Get(); }
    Engine::Button* MonsterBtn() const { return monsterBtn.Get(); }
    Engine::Button* TrapBtn() const { return trapBtn.Get(); }
    Engine::Button* TimeLineBtn() const { return timeLineBtn.Get(); }
    Engine::Button* MaxMoveBtn() const { return maxMoveBtn.Get(); }
    Engine::Transform* ModeContainer() const { return modeContainer.Get(); }

    // Registers the view for templates: the BaseView fields and "closeBtn", "classicBtn", "monsterBtn", "trapBtn",
    // "timeLineBtn", "maxMoveBtn", "modeContainer".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> closeBtn;
    Engine::Handle<Engine::Button> classicBtn;
    Engine::Handle<Engine::Button> monsterBtn;
    Engine::Handle<Engine::Button> trapBtn;
    Engine::Handle<Engine::Button> timeLineBtn;
    Engine::Handle<Engine::Button> maxMoveBtn;
    Engine::Handle<Engine::Transform> modeContainer;
};

} // namespace UI::Popup
