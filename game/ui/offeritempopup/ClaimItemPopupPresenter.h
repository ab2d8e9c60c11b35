#pragma once

#include "framework/core/assets/IGameAssets.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/offeritempopup/ItemModel.h"
#include "game/ui/offeritempopup/OfferItemPopupBase.h"

#include <memory>

namespace UI::Popup {

// The gift claim ("SKIN UNLOCK!"), after the win popup of a gift level won for the first time with nothing tried
// on. Opening it unlocks the gift at once (the store then sells it); try-it offers the gift for the next level in
// exchange for a rewarded advert: once the advert has paid, the equipped item of that type is set aside in the
// game state and the gift is equipped, then the popup closes and the next level is built. Without the network
// try-it acts as close; with no advert ready nothing happens and the popup stays. Close (and a tap outside, or
// the back key, which would otherwise leave the board with nothing to press) closes the popup and builds the
// next level, without the try-on. An item type other than "Decoration" and "Theme" shows and unlocks nothing,
// but the buttons work. Every button clicks; opening plays "collect_item" and starts the light behind the item.
class ClaimItemPopupPresenter : public OfferItemPopupBase<ItemModel> {

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "OfferItemPopupView", true, true, false};
    static constexpr const char* TryItemTitle = "SKIN UNLOCK!";

    using Inject =
        Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, GameData::UserLocalData, GameData::GameState,
                       Systems::ILevelSystem, Publishing::AdsManager, Managers::AudioManager,
                       Publishing::AttributionEvents, Managers::ApplicationManager,
                       Kelvane::Scripts::ScreenFlow::Managers::IScreenManager, Kelvane::Scripts::Assets::IGameAssets>;

    ClaimItemPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                            std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                            std::shared_ptr<GameData::UserLocalData> userLocalData,
                            std::shared_ptr<GameData::GameState> gameState,
                            std::shared_ptr<Systems::ILevelSystem> levelSystem,
                            std::shared_ptr<Publishing::AdsManager> adsManager,
                            std::shared_ptr<Managers::AudioManager> audioManager,
                            std::shared_ptr<Publishing::AttributionEvents> attributionEvents,
                            std::shared_ptr<Managers::ApplicationManager> applicationManager,
                            std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                            std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets);

    void BindData(ItemModel& model) override;

    void OnClose();
    void OnTryItemAds();
    // The advert has paid: the gift is tried on for the next level.
    void SetTestItem();

private:
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;
    std::shared_ptr<Managers::ApplicationManager> applicationManager;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
};

} // namespace UI::Popup
