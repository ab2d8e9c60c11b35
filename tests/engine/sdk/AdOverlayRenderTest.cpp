// The adverts drawn over a running scene, headless: an interstitial over the demo scene and the game's own
// canvas, closed by a scripted tap on its close button, and a rewarded advert over a banner. The frames are
// kept under the build folder (tests/engine/sdk/frames) for people to look at.
#include "SdkTestSupport.h"

#include "engine/assets/AssetSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/LocalAdMediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RootCanvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRenderPass.h"
#include "tests/support/DemoAssets.h"

#include <cmath>

namespace SdkTesting {
namespace {

using namespace Engine;

float Distance(Color a, Color b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class AdOverlayRenderTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        Input::ResetForTests();
        Input::Install();
        RegisterRenderComponents();
        RegisterUIComponents();
        device = RenderDevice::CreateHeadless(540, 960);
        renderer = std::make_unique<SceneRenderer>(*device, false);
        pass = std::make_unique<UIRenderPass>(*renderer);
        assets = std::make_unique<AssetSystem>(demo.Folder());
        fs::create_directories(SDK_FRAMES_DIR);
        BuildScene();

        AdMediationSettings settings;
        settings.initDelay = 0;
        settings.rewarded.countdown = 5;
        sdk = std::make_unique<LocalAdMediationSdk>(settings);
        sdk->InitializeSdk();
        Step(2);
    }
    void TearDown() override
    {
        sdk.reset();
        Input::StopScript();
        SceneManager::Reset();
        assets.reset();
        pass.reset();
        renderer.reset();
        device.reset();
        Input::ResetForTests();
        SdkTest::TearDown();
    }

    // The demo scene (camera, night light, background), a few floor tiles with the boy on them, and the game's
    // canvas with a button low on the screen.
    void BuildScene()
    {
        auto scene = assets->LoadSceneAsync("DemoScene");
        for (int i = 0; i < 50 && !scene.IsDone(); ++i) {
            ThreadPool::Main().WaitIdle();
            Step();
        }
        ASSERT_EQ(scene.Status(), AssetLoadStatus::Succeeded) << scene.ExceptionMessage();
        for (int x = -2; x <= 2; ++x) {
            for (int y = -3; y <= 3; ++y) {
                GameObject& tile = GameObject::Create("Floor");
                tile.transform().SetPosition({x * 1.0f, y * 1.0f, 0});
                tile.AddComponent<SpriteRenderer>().SetSprite(SpriteResolver::Resolve("tilemap_1/floor"));
            }
        }
        GameObject& boy = GameObject::Create("Boy");
        auto& boySprite = boy.AddComponent<SpriteRenderer>();
        boySprite.SetSprite(SpriteResolver::Resolve("gameplay/boy_Idle_0"));
        boySprite.SetSortingOrder(5);

        RootCanvas& canvas = RootCanvas::Create("Canvas");
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        GameObject& button = GameObject::Create<RectTransform>("GameButton", canvas.ShowRoot());
        RectTransform::Of(button)->SetSizeDelta({400, 160});
        RectTransform::Of(button)->SetAnchoredPosition({0, -700});
        button.AddComponent<UIImage>().SetSprite(SpriteResolver::Resolve("ui/btn_yellow"));
        button.AddComponent<Button>().OnClick().AddListener([this] { ++gameButtonClicks; });
    }

    // Plays a tap at a screen point (logical pixels, y down) as an input script, over the next frames.
    void ScriptedTap(Vector2 at)
    {
        std::string json = "[{\"frame\": 0, \"type\": \"down\", \"x\": " + std::to_string(at.x) +
                           ", \"y\": " + std::to_string(at.y) +
                           "}, {\"frame\": 2, \"type\": \"up\", \"x\": " + std::to_string(at.x) +
                           ", \"y\": " + std::to_string(at.y) + "}]";
        Input::PlayScript(InputScript::Parse(json, "tap"));
        Step(4);
    }

    Color PixelAt(Vector2 screen)
    {
        renderer->RenderFrame();
        Vector2 out = device->ScreenToOutput(screen);
        return device->ReadPixel(static_cast<int>(out.x), static_cast<int>(out.y));
    }
    void Save(const std::string& name)
    {
        renderer->RenderFrame();
        device->SaveFramePng(std::string(SDK_FRAMES_DIR) + "/" + name);
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<UIRenderPass> pass;
    // The tests' demo scene over the shipped art.
    TestSupport::DemoAssets demo{SDK_ASSETS_DIR};
    std::unique_ptr<AssetSystem> assets;
    std::unique_ptr<LocalAdMediationSdk> sdk;
    int gameButtonClicks = 0;
};

TEST_F(AdOverlayRenderTest, AnInterstitialIsDrawnOverTheSceneAndAScriptedTapOnItsCloseButtonClosesIt)
{
    const Vector2 centre{540, 960};
    const Vector2 gameButton{540, 960 + 700};
    const Vector2 corner{100, 1800}; // scene, away from the game's button and the advert's card
    Color sceneCentre = PixelAt(centre);
    Color sceneCorner = PixelAt(corner);
    Save("scene_before_advert.png");

    int hidden = 0;
    auto hiddenConnection =
        sdk->Events(AdFormat::Interstitial).Hidden.Subscribe([&](std::string, AdInfo) { ++hidden; });
    sdk->QueueLoad(AdFormat::Interstitial, {.networkName = "StandInNetwork"});
    sdk->Load(AdFormat::Interstitial, "inter-unit");
    Step(2);
    sdk->Show(AdFormat::Interstitial, "inter-unit");
    Step(2);
    Save("interstitial_overlay.png");
    EXPECT_GT(Distance(PixelAt(centre), sceneCentre), 0.3f);
    EXPECT_GT(Distance(PixelAt(corner), sceneCorner), 0.05f); // the backdrop dims the whole scene

    // The advert takes the touches: a tap where the game's button is does not reach it.
    ScriptedTap(gameButton);
    ScriptedTap(centre);
    EXPECT_EQ(gameButtonClicks, 0);
    EXPECT_EQ(hidden, 0);

    auto close = AdOverlay::CloseButtonScreenPosition();
    ASSERT_TRUE(close.has_value());
    EXPECT_GT(close->x, 800); // the screen's top-right corner
    EXPECT_LT(close->y, 300);
    ScriptedTap(*close);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(AdOverlay::IsPresenting());
    EXPECT_FALSE(sdk->IsShowing());
    Step(); // the panel is destroyed at the end of the frame
    Save("interstitial_closed.png");
    EXPECT_LT(Distance(PixelAt(corner), sceneCorner), 0.02f);

    // The scene takes touches again.
    ScriptedTap(gameButton);
    EXPECT_EQ(gameButtonClicks, 1);
}

TEST_F(AdOverlayRenderTest, ARewardedAdvertCountsDownOverTheBannerStrip)
{
    sdk->CreateBanner("banner-unit", BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor("banner-unit", Color::Black());
    sdk->ShowBanner("banner-unit");
    StepSeconds(sdk->Settings().banner.loadDelay);
    ASSERT_TRUE(AdOverlay::IsBannerShowing());
    // The strip's black edge at the bottom of the screen.
    EXPECT_LT(Distance(PixelAt({540, 1915}), Color::Black()), 0.05f);
    Save("banner.png");

    sdk->QueueLoad(AdFormat::Rewarded, {});
    sdk->Load(AdFormat::Rewarded, "reward-unit");
    Step(2);
    sdk->Show(AdFormat::Rewarded, "reward-unit");
    StepSeconds(1.5);
    Save("rewarded_countdown.png");
    EXPECT_EQ(AdOverlay::TopTitle(), "Rewarded advert");
    auto texts = GameObject::FindObjectsOfType<Text>();
    bool counting = false;
    for (Text* t : texts) {
        counting = counting || t->GetText() == "Reward in 4 s";
    }
    EXPECT_TRUE(counting);
    ASSERT_TRUE(AdOverlay::PressClose());
    Step();
    EXPECT_TRUE(AdOverlay::IsBannerShowing()); // the banner stays once the advert has gone
}

} // namespace
} // namespace SdkTesting
