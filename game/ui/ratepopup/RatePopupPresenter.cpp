/*
 * Collects a star rating and lets the popup be answered once per open. BindData resets the state
 * and wires the buttons; star taps only change the rating, while rate, not-now and the back key
 * all end in CloseAndHandOver. The handedOver flag, shared by these paths, makes the first answer
 * win, so the opener's follow-up cannot run twice. Only OnRate goes on after that, to the store
 * page or the offline notice.
 */
#include "game/ui/ratepopup/RatePopupPresenter.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/ui/checkconnect/CheckConnectModel.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"

namespace UI::Popup {

using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

RatePopupPresenter::RatePopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                       std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                                       std::shared_ptr<QuenbyStudio_Lib> publishingRoot,
                                       std::shared_ptr<Managers::ApplicationManager> application,
                                       std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens,
                                       std::shared_ptr<GameData::ReviewAppLocalData> reviews)
    : Base(std::move(signalBus), std::move(logService)), quenbyStudioLib(std::move(publishingRoot)),
      applicationManager(std::move(application)), screenManager(std::move(screens)),
      reviewAppLocalData(std::move(reviews))
{
}

void RatePopupPresenter::BindData(RatePopupModel&)
{
    RatePopupView& view = *View;
    // Listeners from an earlier open are dropped first, or one tap would run its handler once for
    // every open.
    listeners.RemoveAll();
    handedOver = false;
    const Engine::LifetimeToken owner = PresenterToken();
    listeners.Add(
        view.RateBtn(), [this] { OnRate(); }, owner);
    listeners.Add(
        view.NotNowBtn(), [this] { OnNotNow(); }, owner);
    // Index 4 gives the full rating of 5, so tapping rate without touching a star counts as five
    // stars.
    SetRateStar(MaxRateStar - 1);
    const auto& stars = view.StarListBtn();
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        listeners.Add(
            stars[i].Get(), [this, i] { SetRateStar(i); }, owner);
    }
}

// Index 2 sets the rating to 3, lights images 0 to 2 and unlights the rest. The rating changes
// even where an image is missing.
void RatePopupPresenter::SetRateStar(int index)
{
    rateStar = index + 1;
    const RatePopupView& view = *View;
    const auto& images = view.StarListImg();
    for (int i = 0; i < static_cast<int>(images.size()); ++i) {
        if (Engine::UIImage* image = images[i].Get()) {
            image->SetSprite(i <= index ? view.StarActiveSpt() : view.StarDeActiveSpt());
        }
    }
}

bool RatePopupPresenter::CloseAndHandOver()
{
    if (handedOver) {
        return false;
    }
    // Set before the close and the callback, so a call arriving during either returns false.
    handedOver = true;
    // Holds the model through the close, so the callback stays valid even if closing lets go of
    // Model.
    std::shared_ptr<RatePopupModel> model = Model;
    // Calls the base version directly; the override below is for closes that come from elsewhere.
    Base::CloseViewAsync().Forget();
    if (model && model->NextStepAction) {
        model->NextStepAction();
    }
    return true;
}

void RatePopupPresenter::OnNotNow()
{
    CloseAndHandOver();
}

void RatePopupPresenter::OnRate()
{
    // The hand-over comes first in the condition, so the popup closes and the follow-up runs
    // whatever the rating; four stars stop here.
    if (!CloseAndHandOver() || rateStar != MaxRateStar) {
        return;
    }
    if (applicationManager->IsConnected()) {
        quenbyStudioLib->Rate();
        reviewAppLocalData->IsReview = true;
    } else {
        ShowNoConnection();
    }
}

void RatePopupPresenter::ShowNoConnection()
{
    // No reload action: its reload button only closes it, and the rating is not tried again.
    Engine::Log::Warning("RatePopupPresenter: no network, so the store page is not opened and the rating is not kept");
    screenManager->OpenScreen<UI::PopUp::CheckConnectPopupPresenter>(std::make_shared<UI::PopUp::CheckConnectModel>())
        .Forget();
}

Engine::Task<void> RatePopupPresenter::CloseViewAsync()
{
    // An open, unanswered popup is closed as an answer. In any other state the flag is set without
    // running the follow-up, and the base does the close.
    if (GetScreenStatus() == ScreenStatus::Opened && !handedOver) {
        CloseAndHandOver();
        return Engine::CompletedTask();
    }
    handedOver = true;
    return Base::CloseViewAsync();
}

void RatePopupPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Popup
