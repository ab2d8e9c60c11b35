#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

namespace Engine {
class Button;
}

namespace UI::Screen {

// The home screen's view, placed in the home scene: settings, play, mission (hidden), store, level select and the
// coin counter, a button whose first child is the balance's text.
class HomeScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* SettingBtn() const { return settingBtn.Get(); }
    Engine::Button* PlayBtn() const { return playBtn.Get(); }
    Engine::Button* MissionBtn() const { return missionBtn.Get(); }
    Engine::Button* StoreBtn() const { return storeBtn.Get(); }
    Engine::Button* LevelBtn() const { return levelBtn.Get(); }
    Engine::Button* CoinBtn() const { return coinBtn.Get(); }

    // Registers the view for templates: BaseView's fields and the six buttons by their field names.
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> settingBtn;
    Engine::Handle<Engine::Button> playBtn;
    Engine::Handle<Engine::Button> missionBtn;
    Engine::Handle<Engine::Button> storeBtn;
    Engine::Handle<Engine::Button> levelBtn;
    Engine::Handle<Engine::Button> coinBtn;
};

} // namespace UI::Screen
