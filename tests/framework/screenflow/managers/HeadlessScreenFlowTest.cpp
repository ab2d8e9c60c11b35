// The screen flow drawn for real: a blurred popup over the home screen, closed by a tap outside, and the back key's
// quit confirmation with its buttons, driven by taps and key presses as a player would. The frames are kept as
// PNG files under the build folder (screenflow-blurred-popup.png, screenflow-quit-confirmation.png).
#include "framework/screenflow/commonscreen/NotificationPopupPresenter.h"

#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBlur.h"
#include "engine/ui/UIImage.h"
#include "framework/core/sound/AudioRoot.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace ScreenFlowTests;
using Kelvane::Scripts::CommonScreen::NotificationPopupPresenter;

namespace {

// Frames a third of the logical size: enough to look at, and quick to draw.
constexpr int Width = 360;
constexpr int Height = 640;

class HeadlessScreenFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessOptions options;
        options.outputWidth = Width;
        options.outputHeight = Height;
        stage = std::make_unique<HeadlessStage>(std::getenv("LANTERNFALL_ASSETS"), options);
    }
    void TearDown() override { stage.reset(); }

    // The rows of the frame above the popups' panels (the title of the home screen).
    double TopDetail() { return Detail(stage->device->ReadFrame(), Height / 16, Height / 4); }

    std::unique_ptr<HeadlessStage> stage;
};

} // namespace

TEST_F(HeadlessScreenFlowTest, ABlurredPopupShowsOneFrozenCaptureAndATapOutsideClosesIt)
{
    auto home = stage->Await(stage->manager->OpenScreen<ArtHomePresenter>());
    stage->Settle();
    const double sharp = TopDetail();

    auto popup = stage->Await(stage->manager->OpenScreen<ArtBlurPopupPresenter>());
    stage->Settle();
    Engine::UIBlur& source = *stage->Blur().BlurImageSource();
    EXPECT_EQ(source.CaptureCount(), 1) << "one capture, in the frame the popup showed in";
    EXPECT_FALSE(source.Enabled());
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide) << "the capture covers it";
    const double blurred = TopDetail();
    stage->device->SaveFramePng("screenflow-blurred-popup.png");
    EXPECT_LT(blurred, sharp * 0.5) << "the home screen shows blurred behind the popup";
    const Engine::Color behind = stage->device->ReadPixel(Width / 2, Height / 8);
    EXPECT_GT(behind.r + behind.g + behind.b, 0.3f) << "a picture, not a black veil";
    stage->Step(10);
    EXPECT_EQ(source.CaptureCount(), 1) << "nothing reads the screen back while the popup stays";

    // A tap in the blurred area, outside the panel, closes the popup and brings the home screen back.
    stage->Tap(Engine::Vector2{540, 160});
    EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
    stage->Settle();
    EXPECT_EQ(stage->manager->CurrentActiveScreen().Value(), home);
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_FALSE(stage->Blur().BlurImage()->Enabled());
    EXPECT_GT(TopDetail(), sharp * 0.8) << "sharp again";
}

TEST_F(HeadlessScreenFlowTest, TheBackKeyOnASingleScreenAsksToQuitAndTheAnswerIsHeard)
{
    stage->Await(stage->manager->OpenScreen<ArtHomePresenter>());
    stage->Settle();
    Engine::LogCapture log;
    stage->PressBack();
    EXPECT_TRUE(log.Contains("Show popup confirm quit app"));
    ASSERT_TRUE(stage->RunUntil([&] { return stage->manager->ActiveScreens().size() == 2; }));
    stage->Settle();
    auto notice = stage->Await(stage->manager->GetScreen<NotificationPopupPresenter>());
    EXPECT_EQ(notice->View->TxtTitle()->GetText(), "Are you sure?");
    EXPECT_EQ(notice->View->TxtContent()->GetText(), "Do you really want to quit?");
    EXPECT_TRUE(notice->View->NoticeObj()->ActiveInHierarchy());
    EXPECT_FALSE(notice->View->CloseObj()->ActiveInHierarchy());
    EXPECT_EQ(notice->GetViewParent(), stage->manager->CurrentOverlayRoot());
    stage->device->SaveFramePng("screenflow-quit-confirmation.png");

    // A tap outside does nothing; "No" clicks and closes without quitting.
    stage->Tap(Engine::Vector2{540, 160});
    EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Opened);
    auto& click = *stage->project->Resolve<Kelvane::Scripts::Sound::AudioRoot>()->FindGroup("button_click");
    stage->Tap(notice->View->BtnCancel()->gameObject());
    EXPECT_EQ(click.ActiveVoiceCount(), 1);
    EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Closed);
    stage->Settle();
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    EXPECT_EQ(stage->manager->ActiveScreens().size(), 1u);

    // With the confirmation shown, a second back press closes it without quitting.
    stage->PressBack();
    stage->Settle();
    EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Opened);
    stage->PressBack();
    EXPECT_TRUE(log.Contains("Close last screen"));
    stage->Settle();
    EXPECT_EQ(notice->GetScreenStatus(), ScreenStatus::Closed);
    EXPECT_FALSE(Engine::Application::IsQuitRequested());

    // "Yes" quits.
    stage->PressBack();
    stage->Settle();
    stage->Tap(notice->View->BtnOkNotice()->gameObject());
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST(ShippedFrameworkTemplatesTest, EveryFrameworkTemplateOfTheCatalogLoads)
{
    // The engine's test of the shipped catalog leaves these out: they are made of the framework's components.
    HeadlessOptions options;
    options.draw = false;
    HeadlessStage stage(std::getenv("LANTERNFALL_ASSETS"), options);
    int loaded = 0;
    for (const Engine::CatalogEntry& entry : stage.assets->Catalog().Entries()) {
        if (std::find(entry.labels.begin(), entry.labels.end(), "framework") == entry.labels.end()) {
            continue;
        }
        auto handle = stage.assets->LoadAssetAsync(entry.key);
        handle.WaitForCompletion();
        EXPECT_EQ(handle.Status(), Engine::AssetLoadStatus::Succeeded)
            << entry.key << ": " << handle.ExceptionMessage();
        ++loaded;
    }
    EXPECT_GE(loaded, 3);
}
