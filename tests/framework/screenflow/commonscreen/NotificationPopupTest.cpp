/*
 * Opens the notice popup through the screen manager and checks two things: which group of buttons
 * its model's type shows, and what a press on each button does. The model's callbacks write their
 * names into a list owned by the test, and the fake sound service lists what it was asked to play.
 * Comparing both lists whole catches missing, repeated and misordered calls alike.
 */
#include "framework/screenflow/commonscreen/NotificationPopupPresenter.h"

#include "engine/ui/Text.h"
#include "tests/support/ScreenFlowHeadlessStage.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ScreenFlowTests;
using Kelvane::Scripts::CommonScreen::NotificationPopupModel;
using Kelvane::Scripts::CommonScreen::NotificationPopupPresenter;
using Kelvane::Scripts::CommonScreen::NotificationType;

namespace {

// The notice popup from the game's own template, over the test home screen, with a sound service that writes
// down what it is asked to play. Nothing needs drawing here.
class NotificationPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made before the stage, because the bind callback hands this very instance to the
        // container. The test keeps its own pointer to read `played` later.
        sound = std::make_shared<FakeSoundManager>();
        HeadlessOptions options;
        options.bind = [this](Engine::DiContainer& c) {
            c.Rebind<Kelvane::Scripts::Sound::IVantorSoundManager>().FromInstance(sound).AsSingle();
        };
        options.draw = false;
        // The asset folder comes from the environment, so the variable has to be set for these
        // tests.
        stage = std::make_unique<HeadlessStage>(std::getenv("LANTERNFALL_ASSETS"), options);
        stage->Await(stage->manager->OpenScreen<ArtHomePresenter>());
    }
    void TearDown() override { stage.reset(); }

    std::shared_ptr<NotificationPopupPresenter> Open(std::shared_ptr<NotificationPopupModel> model)
    {
        // Await gives the popup once opening is done, and Settle lets the stage come to rest
        // before a test looks at it.
        auto popup = stage->Await(stage->manager->OpenScreen<NotificationPopupPresenter>(std::move(model)));
        stage->Settle();
        return popup;
    }
    // The callbacks keep a reference to `ran`, so the caller's list must outlive every press on
    // the popup. Each callback has its own text, which shows which ones ran and in what order.
    std::shared_ptr<NotificationPopupModel> Model(NotificationType type, std::vector<std::string>& ran)
    {
        auto model = std::make_shared<NotificationPopupModel>();
        model->Title = "Are you sure?";
        model->Content = "Do you really want to quit?";
        model->Type = type;
        model->OkAction = [&ran] { ran.push_back("ok"); };
        model->OkNoticeAction = [&ran] { ran.push_back("ok notice"); };
        model->CancelAction = [&ran] { ran.push_back("cancel"); };
        model->CloseAction = [&ran] { ran.push_back("close"); };
        return model;
    }

    std::shared_ptr<FakeSoundManager> sound;
    std::unique_ptr<HeadlessStage> stage;
};

} // namespace

TEST_F(NotificationPopupTest, ItsFormShowsTheButtonsOfItsType)
{
    std::vector<std::string> ran;
    auto popup = Open(Model(NotificationType::Option, ran));
    EXPECT_EQ(popup->View->TxtTitle()->GetText(), "Are you sure?");
    EXPECT_EQ(popup->View->TxtContent()->GetText(), "Do you really want to quit?");
    EXPECT_TRUE(popup->View->NoticeObj()->ActiveSelf());
    EXPECT_FALSE(popup->View->CloseObj()->ActiveSelf());
    EXPECT_EQ(popup->GetViewParent(), stage->manager->CurrentOverlayRoot());
    // The first popup is closed before the next opens, so that the second form is judged by
    // itself. Both groups are checked again, as one must be off as well as the other on.
    stage->Await(popup->CloseViewAsync());

    popup = Open(Model(NotificationType::Close, ran));
    EXPECT_FALSE(popup->View->NoticeObj()->ActiveSelf());
    EXPECT_TRUE(popup->View->CloseObj()->ActiveSelf());
}

TEST_F(NotificationPopupTest, EveryButtonClicksOnceClosesThePopupAndRunsItsActions)
{
    struct Case {
        NotificationType type;
        // A pointer to the view's getter, since the table is built before any popup or button
        // exists.
        Engine::Button* (Kelvane::Scripts::CommonScreen::NotificationPopupUIView::*button)() const;
        std::vector<std::string> actions;
    };
    using View = Kelvane::Scripts::CommonScreen::NotificationPopupUIView;
    // Cancel runs two callbacks, close before cancel, and the order counts in the comparison. The
    // two OK buttons run one each and leave CloseAction alone.
    const Case cases[] = {
        {NotificationType::Close, &View::BtnOk, {"ok"}},
        {NotificationType::Option, &View::BtnOkNotice, {"ok notice"}},
        {NotificationType::Option, &View::BtnCancel, {"close", "cancel"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ran;
        // Opened twice in a row: each close removed the listeners, so every handler runs once.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Cleared each round, so a listener left over from the first would show up in the
            // second as a doubled entry, such as ok twice.
            ran.clear();
            sound->played.clear();
            auto popup = Open(Model(c.type, ran));
            (popup->View.Get()->*c.button)()->Press();
            EXPECT_EQ(sound->played, (std::vector<std::string>{"button_click"}));
            EXPECT_EQ(ran, c.actions);
            // Checked before Settle: the popup has to be closed by the time Press returns, not
            // some frames later.
            EXPECT_EQ(popup->GetScreenStatus(), ScreenStatus::Closed);
            stage->Settle();
        }
    }
}
