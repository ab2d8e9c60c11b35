// The debug scenes over the shipped assets and the scripted advert stand-in: the older loading screen fills its
// bar and then loads "Test"; each button of "Test" drives the advert bridge (debugger, banner, interstitial,
// rewarded with its success and failure texts) and the settings popup. The frames of the test scene and of its
// settings popup, and of the loading screen with its bar half full, are kept as test-scene.png,
// test-scene-settings.png and test-loading.png under the build folder.
#include "../PublishingTestSupport.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRenderPass.h"
#include "game/publishing/testscene/Test.h"
#include "game/publishing/testscene/TestSceneComponentTypes.h"
#include "game/ui/popupkit/PopupSetting.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace PublishingTesting {
namespace {

using Engine::AdFormat;
using Engine::AdShowStep;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
// The scene's component; the bare name is gtest's base class inside a fixture.
using TestComponent = ::Test;

class TestSceneTest : public PublishingWorld {
protected:
    void SetUp() override
    {
        PublishingWorld::SetUp();
        Engine::Input::ResetForTests();
        Engine::Input::Install();
        Engine::RegisterRenderComponents();
        Engine::RegisterUIComponents();
        RegisterTestSceneComponentTypes();
        device = Engine::RenderDevice::CreateHeadless(360, 640);
        renderer = std::make_unique<Engine::SceneRenderer>(*device);
        uiPass = std::make_unique<Engine::UIRenderPass>(*renderer);
        Engine::Device::SetScreenSize(Engine::RenderDevice::DefaultScreenWidth,
                                      Engine::RenderDevice::DefaultScreenHeight);
        assets = std::make_unique<Engine::AssetSystem>(SDK_ASSETS_DIR);
        Build();
        Engine::SceneContext::SetProjectContainer(project);
    }
    void TearDown() override
    {
        Engine::TaskScheduler::Main().CancelAll();
        Engine::SceneManager::Reset();
        Engine::SceneContext::SetProjectContainer(nullptr);
        uiPass.reset();
        renderer.reset();
        assets.reset();
        device.reset();
        Engine::Input::ResetForTests();
        PublishingWorld::TearDown();
    }

    // Steps frames until `done`, giving the asset system's workers real time.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000)
    {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static bool Active(const char* scene) { return Engine::SceneManager::GetActiveScene().Name() == scene; }
    // Loads "Test" on its own and returns its component, started.
    TestComponent& LoadTestScene()
    {
        auto load = assets->LoadSceneAsync("Test");
        EXPECT_TRUE(RunUntil([&] { return load.IsDone(); }));
        Step();
        TestComponent* test = Engine::GameObject::FindObjectOfType<TestComponent>();
        EXPECT_NE(test, nullptr);
        return *test;
    }
    // A tap in the middle of a button: pressed in one frame, released in the next.
    void Tap(const Engine::Button& button)
    {
        Engine::Rect r = Engine::RectTransformUtility::ScreenBounds(*Engine::RectTransform::Of(button.gameObject()));
        Engine::Vector2 point{r.x + r.width / 2, r.y + r.height / 2};
        Engine::Input::QueueFingerDown(0, point);
        Step();
        Engine::Input::QueueFingerUp(0, point);
        Step();
    }
    std::string Info(const TestComponent& test) const { return test.txtInfo->GetText(); }
    // The button events logged so far, in order.
    std::vector<std::string> ButtonEvents() const
    {
        std::vector<std::string> names;
        for (const std::string& name : analyticsSdk->Names()) {
            if (name.starts_with("btn_")) {
                names.push_back(name);
            }
        }
        return names;
    }

    std::unique_ptr<Engine::RenderDevice> device;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    std::unique_ptr<Engine::UIRenderPass> uiPass;
    std::unique_ptr<Engine::AssetSystem> assets;
};

TEST_F(TestSceneTest, TheLoadingScreenFillsItsBarAndThenLoadsTheTestScene)
{
    auto load = assets->LoadSceneAsync("Loading");
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }));
    ASSERT_TRUE(Active("Loading"));
    Engine::UIImage& bar = *Engine::GameObject::Find("Canvas/Bar/Fill")->GetComponent<Engine::UIImage>();
    Engine::Text& text = *Engine::GameObject::Find("Canvas/Text")->GetComponent<Engine::Text>();
    Step(35);
    renderer->DrawNextFrame();
    Step();
    device->SaveFramePng("test-loading.png");
    // 1.25 s in: the bar is full, the text has come round to "Loading..", and "Test" is still to come.
    Step(39);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    EXPECT_EQ(text.GetText(), "Loading..");
    EXPECT_TRUE(Active("Loading"));

    ASSERT_TRUE(RunUntil([] { return Active("Test"); }));
    Step();
    EXPECT_EQ(Engine::GameObject::Find("LoadingController"), nullptr) << "a single load replaces the scene";
    EXPECT_EQ(analyticsSdk->Names(), std::vector<std::string>{"Scene_Test"});
}

TEST_F(TestSceneTest, EachButtonDrivesTheAdvertBridge)
{
    TestComponent& test = LoadTestScene();
    EXPECT_EQ(test.reward, 0);
    EXPECT_EQ(analyticsSdk->Names(), std::vector<std::string>{"Scene_Test"});
    renderer->DrawNextFrame();
    Step();
    device->SaveFramePng("test-scene.png");
    analyticsSdk->Clear();

    {
        Engine::LogCapture log;
        Tap(*test.btnShowDebugger);
        EXPECT_EQ(log.Count("[AdMediation] Debugger: initialised"), 1u);
        EXPECT_THAT(analyticsSdk->Names(), IsEmpty()) << "the debugger logs no button";
    }

    Tap(*test.btnShowBanner);
    Step(2);
    EXPECT_TRUE(mediation->IsBannerShowing("banner-unit"));
    Tap(*test.btnHideBanner);
    EXPECT_FALSE(mediation->IsBannerShowing("banner-unit"));
    EXPECT_THAT(ButtonEvents(), ElementsAre("btn_Test_ShowBanner", "btn_Test_HideBanner"));
    EXPECT_EQ(analyticsSdk->Names().front(), "btn_Test_ShowBanner") << "logged before the banner shows";
    analyticsSdk->Clear();

    // The interstitial goes straight to the bridge: the player's level and no-adverts flag are not asked.
    player->IsNoAds = true;
    mediation->QueueShow(AdFormat::Interstitial, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    Tap(*test.btnShowInterstital);
    EXPECT_EQ(mediation->ShowingFormat(), AdFormat::Interstitial);
    Step(3);
    EXPECT_FALSE(mediation->IsShowing());
    EXPECT_EQ(analyticsSdk->Names().front(), "btn_Test_ShowInterstital");
    EXPECT_EQ(analyticsSdk->Names()[1], "ad_inter_show");
}

TEST_F(TestSceneTest, TheRewardedButtonCountsRewardsAndSaysWhenNoneIsReady)
{
    TestComponent& test = LoadTestScene();
    const std::string before = Info(test);
    analyticsSdk->Clear();

    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}});
    Tap(*test.btnShowReward);
    Step(4);
    EXPECT_EQ(Info(test), "Success: 1");
    EXPECT_EQ(analyticsSdk->Names().front(), "btn_Test_ShowReward");

    // Shown and closed without a reward: neither text.
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Hidden}});
    ASSERT_TRUE(Bridge().IsRewardedAdReady());
    Tap(*test.btnShowReward);
    Step(4);
    EXPECT_EQ(Info(test), "Success: 1");

    // None ready (the reload after this show fails): the failure text at once, and a load is asked for.
    mediation->QueueLoad(AdFormat::Rewarded, {.fill = false});
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}});
    Tap(*test.btnShowReward);
    Step(4);
    EXPECT_EQ(Info(test), "Success: 2");
    ASSERT_FALSE(Bridge().IsRewardedAdReady());
    Tap(*test.btnShowReward);
    EXPECT_EQ(Info(test), "Reward video failded!");
    Step(2);
    EXPECT_TRUE(Bridge().IsRewardedAdReady()) << "the tap loaded one";
    EXPECT_NE(before, "Reward video failded!");

    // The count starts again with the next load of the scene.
    TestComponent& again = LoadTestScene();
    EXPECT_EQ(again.reward, 0);
    mediation->QueueShow(AdFormat::Rewarded, {{AdShowStep::Displayed, AdShowStep::Reward, AdShowStep::Hidden}});
    Tap(*again.btnShowReward);
    Step(4);
    EXPECT_EQ(Info(again), "Success: 1");
}

TEST_F(TestSceneTest, TheSettingsButtonShowsTheSettingsPopupOverTheStoredSwitches)
{
    preferences->SetString(PopupSetting::MusicKey, PopupSetting::Off);
    TestComponent& test = LoadTestScene();
    auto* popup = dynamic_cast<PopupSetting*>(test.popupSetting.Get());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->gameObject().ActiveSelf()) << "hidden until asked for";

    Tap(*test.btnSetting);
    ASSERT_TRUE(popup->gameObject().ActiveSelf());
    renderer->DrawNextFrame();
    Step();
    device->SaveFramePng("test-scene-settings.png");
    EXPECT_FALSE(popup->isMusic);
    EXPECT_TRUE(popup->isSound);
    Tap(*popup->sound);
    EXPECT_EQ(preferences->GetString(PopupSetting::SoundKey), "OFF");
    EXPECT_FALSE(preferences->HasUnsavedChanges());

    Tap(*popup->btnExit);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
    EXPECT_THAT(analyticsSdk->Names(), ElementsAre("Scene_Test")) << "the settings button logs no button";
}

} // namespace
} // namespace PublishingTesting
