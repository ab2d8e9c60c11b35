#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

class BasePopup;
class QuenbyStudio_Lib;

namespace Engine {
class Button;
class Text;
} // namespace Engine

// The advert test scene ("Test"): buttons that drive the advert bridge of the publishing root
// (QuenbyStudio_Lib::Instance()) directly, without the game's advert rules, and a text for the rewarded
// advert's outcome. When it starts it logs the scene event "Scene_Test" and ties each button the scene names to
// its handler; each handler but the debugger's first logs the button event ("btn_" + active scene + "_" + name).
//   BtnShowDebugger     the mediation SDK's debugger
//   BtnShowBanner       "ShowBanner", then the banner shows
//   BtnHideBanner       "HideBanner", then the banner hides
//   BtnShowInterstital  "ShowInterstital", then an interstitial (only the bridge's own spacing test applies)
//   BtnShowReward       "ShowReward", then a rewarded advert: OnSuccess on its reward; OnFaild at once when
//                       none is ready (the bridge then loads one); neither when it closes without a reward
//   BtnSetting          shows the settings popup
// The reward count starts at 0 with each load of the scene. Without a publishing root the advert handlers log an
// error and do nothing. Main thread only.
class Test : public Engine::Component {
public:
    static constexpr const char* SceneName = "Test";
    static constexpr const char* FailedText = "Reward video failded!";
    static constexpr const char* SuccessText = "Success: ";

    Test() = default;
    Test(const Test&) = default;

    // Template fields: the result text, the rewards received, the settings popup, and the scene's button of each
    // handler.
    Engine::Handle<Engine::Text> txtInfo;
    int reward = 0;
    Engine::Handle<BasePopup> popupSetting;
    Engine::Handle<Engine::Button> btnShowDebugger;
    Engine::Handle<Engine::Button> btnShowBanner;
    Engine::Handle<Engine::Button> btnHideBanner;
    Engine::Handle<Engine::Button> btnShowInterstital;
    Engine::Handle<Engine::Button> btnShowReward;
    Engine::Handle<Engine::Button> btnSetting;

    void Start() override;

    void BtnShowDebugger();
    void BtnShowBanner();
    void BtnHideBanner();
    void BtnShowInterstital();
    void BtnShowReward();
    void OnSuccess();
    void OnFaild();
    void BtnSetting();

    // Registers Test for scenes, with the fields above.
    static void RegisterType();

private:
    // The publishing root with both its parts, or null (logged, naming `what`).
    static QuenbyStudio_Lib* Publishing(const char* what);
    void SetInfo(const std::string& text);
};
