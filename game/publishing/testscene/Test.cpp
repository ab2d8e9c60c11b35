/*
 * Connects the test scene's buttons to the publishing root's analytics and advert parts, and shows
 * the outcome of rewarded adverts as text. Start logs the scene and adds the click listeners. The
 * advert handlers first go through Publishing, which finds the root anew on each call and gives
 * null unless both parts are present. A rewarded advert reports back later through OnSuccess or
 * OnFaild, which write through SetInfo.
 */
#include "game/publishing/testscene/Test.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/publishing/AdMediationController.h"
#include "game/publishing/AnalyticsController.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/ui/popupkit/BasePopup.h"

#include <string>

void Test::Start()
{
    if (QuenbyStudio_Lib* root = Publishing("the scene event")) {
        root->analytics->LogSceneGame(SceneName);
    }
    // Pairs each button with a member function so that one loop can connect them all; a button the
    // scene leaves unset is null here and is skipped.
    const std::pair<Engine::Button*, void (Test::*)()> buttons[] = {
        {btnShowDebugger.Get(), &Test::BtnShowDebugger}, {btnShowBanner.Get(), &Test::BtnShowBanner},
        {btnHideBanner.Get(), &Test::BtnHideBanner},     {btnShowInterstital.Get(), &Test::BtnShowInterstital},
        {btnShowReward.Get(), &Test::BtnShowReward},     {btnSetting.Get(), &Test::BtnSetting},
    };
    for (const auto& [button, handler] : buttons) {
        if (button != nullptr) {
            // The handler is captured by value because the loop's binding is gone by the time of a
            // click, and Token() ties the listener to this component.
            button->OnClick().AddListener([this, handler] { (this->*handler)(); }, Token());
        }
    }
}

QuenbyStudio_Lib* Test::Publishing(const char* what)
{
    QuenbyStudio_Lib* root = QuenbyStudio_Lib::Instance();
    // Both handles are tested here so that callers can use analytics and adMediation straight away
    // after a single null test.
    if (root == nullptr || !root->analytics || !root->adMediation) {
        Engine::Log::Error(std::string("Test: there is no publishing root with its analytics and advert parts for ") +
                           what);
        return nullptr;
    }
    return root;
}

void Test::BtnShowDebugger()
{
    if (QuenbyStudio_Lib* root = Publishing("ShowDebugger")) {
        root->adMediation->ShowDebugger();
    }
}

void Test::BtnShowBanner()
{
    if (QuenbyStudio_Lib* root = Publishing("ShowBanner")) {
        root->analytics->LogButtonGame("ShowBanner");
        root->adMediation->ShowBanner();
    }
}

void Test::BtnHideBanner()
{
    if (QuenbyStudio_Lib* root = Publishing("HideBanner")) {
        root->analytics->LogButtonGame("HideBanner");
        root->adMediation->HideBanner();
    }
}

void Test::BtnShowInterstital()
{
    if (QuenbyStudio_Lib* root = Publishing("ShowInterstital")) {
        root->analytics->LogButtonGame("ShowInterstital");
        root->adMediation->ShowInterstital();
    }
}

void Test::BtnShowReward()
{
    QuenbyStudio_Lib* root = Publishing("ShowReward");
    if (root == nullptr) {
        return;
    }
    // Logged before the advert is requested, so the press is recorded whether or not an advert can
    // be shown.
    root->analytics->LogButtonGame("ShowReward");
    // The advert may end after this scene did: the actions reach the component only while it lives.
    Engine::Handle<Test> self(*this);
    root->adMediation->ShowRewardVideo(
        [self] {
            if (Test* test = self.Get()) {
                test->OnSuccess();
            }
        },
        [self] {
            if (Test* test = self.Get()) {
                test->OnFaild();
            }
        });
}

void Test::OnSuccess()
{
    // The count goes up before the text is built, so with a starting count of 0 the first reward
    // shows "Success: 1".
    reward += 1;
    SetInfo(SuccessText + std::to_string(reward));
}

void Test::OnFaild()
{
    SetInfo(FailedText);
}

void Test::BtnSetting()
{
    // Needs no publishing root, so the settings popup opens even where the advert handlers would
    // log an error; without a popup the press does nothing.
    if (BasePopup* popup = popupSetting.Get()) {
        popup->Show();
    }
}

void Test::SetInfo(const std::string& text)
{
    // The text is optional: without it the reward count still changes and nothing is displayed.
    if (Engine::Text* info = txtInfo.Get()) {
        info->SetText(text);
    }
}

void Test::RegisterType()
{
    // Registers reward along with the handles, so a scene can give a starting count other than 0.
    Engine::ComponentType<Test>("Test")
        .Field("txtInfo", &Test::txtInfo)
        .Field("reward", &Test::reward)
        .Field("popupSetting", &Test::popupSetting)
        .Field("btnShowDebugger", &Test::btnShowDebugger)
        .Field("btnShowBanner", &Test::btnShowBanner)
        .Field("btnHideBanner", &Test::btnHideBanner)
        .Field("btnShowInterstital", &Test::btnShowInterstital)
        .Field("btnShowReward", &Test::btnShowReward)
        .Field("btnSetting", &Test::btnSetting);
}
