/*
 * Opens popups over a home screen that is already open and checks the shared blur: which popup its
 * image sits under, whether image and source are enabled, and whether the outside-tap button
 * shows. The signal recorder is made after the home screen has opened, so its count covers the
 * popup under test alone. Time moves by hand: an open that is only forgotten stays in the frame
 * the popup shows in, Step ends that frame, and Settle runs past the intro.
 */
#include "framework/screenflow/managers/PopupBlurBackgroundManager.h"

#include "engine/ui/UIBlur.h"
#include "engine/ui/UIImage.h"
#include "framework/screenflow/signals/PopupBlurBgShowedSignal.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/ScreenFlowTestSupport.h"

using namespace ScreenFlowTests;
namespace Signals = Kelvane::Scripts::ScreenFlow::Signals;

namespace {

class PopupBlurTest : public ScreenFlowStage {
protected:
    void SetUp() override
    {
        ScreenFlowStage::SetUp();
        LoadScene();
        home = OpenScreen<HomePresenter>();
        captures = std::make_unique<Engine::Testing::SignalRecorder<Signals::PopupBlurBgShowedSignal>>(*bus);
    }
    void TearDown() override
    {
        // The recorder was built on the stage's bus, so it goes before the base class takes the
        // stage down.
        captures.reset();
        home.reset();
        ScreenFlowStage::TearDown();
    }

    bool ImageShown() { return Blur().BlurImage()->Enabled(); }
    bool SourceOn() { return Blur().BlurImageSource()->Enabled(); }
    bool CloseButtonShown() { return Blur().BtnClose()->gameObject().ActiveSelf(); }
    Engine::Transform* ImageParent() { return Blur().BlurImage()->transform().Parent(); }
    // Turns the intro's length into frames at 60 per second and adds three spare ones: an intro of
    // 0.5 seconds would give 30 + 3 = 33 steps.
    void Settle() { Step(static_cast<int>(IntroSeconds * 60) + 3); }

    std::shared_ptr<HomePresenter> home;
    std::unique_ptr<Engine::Testing::SignalRecorder<Signals::PopupBlurBgShowedSignal>> captures;
};

} // namespace

TEST_F(PopupBlurTest, ABlurredPopupGetsOneFrozenCaptureAtTheEndOfTheFrameItShowsIn)
{
    auto popup = Await(manager->GetScreen<BlurPopupPresenter>());
    // Forget runs no frame, so the checks up to the next Step see what the open call did by
    // itself.
    popup->OpenViewAsync().Forget();
    EXPECT_TRUE(SourceOn()) << "the source captures this frame's drawing";
    EXPECT_FALSE(ImageShown());
    EXPECT_EQ(ImageParent(), popup->CurrentTransform());
    EXPECT_EQ(Blur().BlurImage()->transform().GetSiblingIndex(), 0) << "behind everything of the popup";
    EXPECT_TRUE(CloseButtonShown());
    // The capture takes this frame's drawing, so the screen below has to stay visible until the
    // frame ends; it turns to Hide only after the Step.
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);

    Step();
    EXPECT_FALSE(SourceOn()) << "frozen";
    EXPECT_TRUE(ImageShown());
    EXPECT_EQ(captures->Count(), 1u);
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Hide);
    Settle();
    EXPECT_EQ(captures->Count(), 1u) << "no capture after the first";
    EXPECT_FALSE(SourceOn());

    Await(popup->CloseViewAsync());
    EXPECT_FALSE(ImageShown());
    EXPECT_FALSE(CloseButtonShown());
    EXPECT_EQ(ImageParent(), nullptr) << "back at the top level";
    EXPECT_EQ(Blur().CurrentPopup(), nullptr);
}

TEST_F(PopupBlurTest, APopupWithoutBlurLeavesTheImageOffAndGetsTheButtonOnlyIfItAllowsIt)
{
    auto plain = OpenScreen<PlainPopupPresenter>(); // no blur, closes on a tap outside
    EXPECT_FALSE(SourceOn());
    EXPECT_FALSE(ImageShown());
    EXPECT_TRUE(CloseButtonShown());
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened) << "the screen under it stays visible";
    auto model = Await(manager->GetScreen<ModelPopupPresenter>()); // no blur, no tap outside
    Await(model->OpenView(std::make_shared<TestModel>(TestModel{"x"})));
    EXPECT_FALSE(CloseButtonShown());
    // The image moves to the newest popup even when that popup has no blur.
    EXPECT_EQ(ImageParent(), model->CurrentTransform());
    Step();
    // A capture requested by either popup would have sent its signal by the end of this frame.
    EXPECT_EQ(captures->Count(), 0u);
}

TEST_F(PopupBlurTest, ATapOutsideClosesThePopupThroughItsCloseViewWhenItAllowsIt)
{
    Blur().BtnClose()->Press(); // idle: nothing happens
    auto plain = OpenScreen<PlainPopupPresenter>();
    Blur().BtnClose()->Press();
    // The journal line marks the popup's own CloseView, which a close by the manager does not go
    // through.
    EXPECT_EQ(journal->Count("PlainPopup close override"), 1u);
    EXPECT_EQ(plain->GetScreenStatus(), ScreenStatus::Closed);
    // The status is Closed before a frame has run; the rest of the close gets its frames here.
    Settle();

    auto model = Await(manager->GetScreen<ModelPopupPresenter>());
    Await(model->OpenView(std::make_shared<TestModel>(TestModel{"x"})));
    EXPECT_FALSE(Blur().BtnClose()->IsActiveAndEnabled());
    Blur().BtnClose()->gameObject().SetActive(true); // even if it could be pressed, the attribute forbids it
    Blur().BtnClose()->Press();
    EXPECT_EQ(model->GetScreenStatus(), ScreenStatus::Opened);
}

TEST_F(PopupBlurTest, HidingAPopupUnderTheTopOneLeavesTheBlurWhereItIs)
{
    auto blurred = OpenScreen<BlurPopupPresenter>();
    // Makes sure the first popup's capture is finished before the second popup covers it.
    Step();
    auto plain = OpenScreen<PlainPopupPresenter>();
    EXPECT_EQ(ImageParent(), plain->CurrentTransform());
    EXPECT_TRUE(ImageShown()) << "the capture taken for the popup below shows behind this one";
    blurred->HideView();
    EXPECT_EQ(ImageParent(), plain->CurrentTransform());
    EXPECT_EQ(Blur().CurrentPopup(), plain);
}

TEST_F(PopupBlurTest, APopupGoneInTheFrameItShowedInLeavesNoCaptureRunning)
{
    auto popup = Await(manager->GetScreen<BlurPopupPresenter>());
    popup->OpenViewAsync().Forget();
    // Without a running source the checks below would pass with nothing to cancel.
    ASSERT_TRUE(SourceOn());
    popup->HideView();
    EXPECT_FALSE(SourceOn()) << "no reading back of the screen after the popup has gone";
    EXPECT_FALSE(ImageShown());
    Step(3);
    EXPECT_EQ(captures->Count(), 0u);
    // It is the finished capture that hides the screen below, so a cancelled one must leave it
    // Opened.
    EXPECT_EQ(home->GetScreenStatus(), ScreenStatus::Opened);
    EXPECT_EQ(Engine::UIBlur::EnabledCount(), 0);
}
