#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace UI::Screen {

// The view over a level while it is played ("GameScreenView"): home, replay, hint, undo and skip buttons, the
// level title and the countdown clock (hidden until a timed level starts it), and the notice that opens a bonus
// level (hidden) with its play and skip buttons. Only the buttons take the pointer: touches elsewhere reach the
// level.
class GameScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* HomeBtn() const { return homeBtn.Get(); }
    Engine::Button* ReplayBtn() const { return replayBtn.Get(); }
    Engine::Button* HintBtn() const { return hintBtn.Get(); }
    Engine::Button* UndoBtn() const { return undoBtn.Get(); }
    Engine::Text* LevelTxt() const { return levelTxt.Get(); }
    Engine::Text* ClockTxt() const { return clockTxt.Get(); }
    Engine::GameObject* BonusNotify() const { return bonusNotify.Get(); }
    Engine::Button* PlayBtnForBonus() const { return playBtnForBonus.Get(); }
    Engine::Button* SkipBtnForBonus() const { return skipBtnForBonus.Get(); }
    Engine::Button* SkipBtn() const { return skipBtn.Get(); }

    // Registers the view for templates: BaseView's fields and "homeBtn", "replayBtn", "hintBtn", "undoBtn",
    // "levelTxt", "clockTxt", "bonusNotify", "playBtnForBonus", "skipBtnForBonus", "skipBtn".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> homeBtn;
    Engine::Handle<Engine::Button> replayBtn;
    Engine::Handle<Engine::Button> hintBtn;
    Engine::Handle<Engine::Button> undoBtn;
    Engine::Handle<Engine::Text> levelTxt;
    Engine::Handle<Engine::Text> clockTxt;
    Engine::Handle<Engine::GameObject> bonusNotify;
    Engine::Handle<Engine::Button> playBtnForBonus;
    Engine::Handle<Engine::Button> skipBtnForBonus;
    Engine::Handle<Engine::Button> skipBtn;
};

} // namespace UI::Screen
