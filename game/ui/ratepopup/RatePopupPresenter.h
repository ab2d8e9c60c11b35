#pragma once

#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/model/localdata/ReviewAppLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/ratepopup/RatePopupModel.h"
#include "game/ui/ratepopup/RatePopupView.h"

#include <memory>

namespace UI::Popup {

// The rate popup: five stars (all lit on every open; a tap on star i lights stars 1 to i), rate and not-now.
// Both buttons close the popup and then run the model's NextStepAction. Rate with five stars and the network opens
// the store's page of the game and marks the player as having reviewed (the record is written by the local data
// store on pause and quit); with fewer stars nothing more happens, and without the network the rating is not
// made and the player is told the game is offline. The game scene manager opens it at chosen levels, the
// settings popup from its rate button. Under the overlay root, without blur; a tap outside does nothing; its
// buttons play no click sound.
//
// The back key closes it as not-now does, NextStepAction included, so an opener waiting for the answer always
// goes on.
class RatePopupPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<RatePopupView, RatePopupModel> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<RatePopupView, RatePopupModel>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "RatePopupView", false, false, true};
    static constexpr int MaxRateStar = 5;

    using Inject =
        Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, QuenbyStudio_Lib, Managers::ApplicationManager,
                       Kelvane::Scripts::ScreenFlow::Managers::IScreenManager, GameData::ReviewAppLocalData>;

    RatePopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                       std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                       std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib,
                       std::shared_ptr<Managers::ApplicationManager> applicationManager,
                       std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                       std::shared_ptr<GameData::ReviewAppLocalData> reviewAppLocalData);

    void BindData(RatePopupModel& model) override;
    // Every close that is not one of the two buttons' (the back key): the popup closes as not-now does.
    Engine::Task<void> CloseViewAsync() override;
    void Dispose() override;

    // Star `index` (0-based) and those before it lit, the others unlit: a rating of index + 1.
    void SetRateStar(int index);
    void OnRate();
    void OnNotNow();

    int RateStar() const { return rateStar; }

protected:
    // Five stars without the network: the rating is not made; the player is told the game is offline.
    virtual void ShowNoConnection();

private:
    // The popup's close, then NextStepAction; false when the popup has already answered.
    bool CloseAndHandOver();

    std::shared_ptr<QuenbyStudio_Lib> quenbyStudioLib;
    std::shared_ptr<Managers::ApplicationManager> applicationManager;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
    std::shared_ptr<GameData::ReviewAppLocalData> reviewAppLocalData;
    ButtonListeners listeners;
    int rateStar = MaxRateStar;
    bool handedOver = false;
};

} // namespace UI::Popup
