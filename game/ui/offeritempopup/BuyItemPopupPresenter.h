#pragma once

#include "framework/core/assets/IGameAssets.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/shop/ShopHelper.h"
#include "game/ui/offeritempopup/BuyItemModel.h"
#include "game/ui/offeritempopup/OfferItemPopupBase.h"

#include <memory>
#include <string>

namespace UI::Popup {

// The buy offer ("DO YOU WANT TO BUY?"), after the win or lose popup of a level played with a tried item (the game
// scene manager has already put the player's own items back). Buy closes the offer, then takes the price once and
// adds the item to the owned ones (the player equips it in the store), or, when the coins do not reach the price,
// takes nothing; the game's notification popup tells which, and its OK closes it and builds the next level. A
// price the shop refuses (not a number of coins) counts as not enough coins; an item the player owns already is
// never paid for again (buy then ends the offer as no thanks does). No thanks (and a tap outside, or the
// back key, which would otherwise leave the board with nothing to press) closes the offer and builds the next
// level; the item stays unlocked and buyable in the store. The buttons active when it opens click; opening plays
// "collect_item" and starts the light behind the item. The template shows buy and hides try-it.
class BuyItemPopupPresenter : public OfferItemPopupBase<BuyItemModel> {

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::PopupInfoAttribute PopupInfo{
        "OfferItemPopupView", true, true, false};
    static constexpr const char* BuyTitle = "DO YOU WANT TO BUY?";

    using Inject =
        Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService, Managers::AudioManager,
                       UI::PopUp::Shop::ShopHelper, BlueprintLocal::MiscParamBlueprint, GameData::UserLocalData,
                       Systems::ILevelSystem, Kelvane::Scripts::ScreenFlow::Managers::IScreenManager,
                       Kelvane::Scripts::Assets::IGameAssets>;

    BuyItemPopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                          std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                          std::shared_ptr<Managers::AudioManager> audioManager,
                          std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
                          std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParamBlueprint,
                          std::shared_ptr<GameData::UserLocalData> userLocalData,
                          std::shared_ptr<Systems::ILevelSystem> levelSystem,
                          std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                          std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets);

    void BindData(BuyItemModel& model) override;

    void OnBuy(const BuyItemModel& model);
    void OnNoThanks();
    // OK of the outcome's notification: it closes, and the next level is built.
    void ActionOnBuyResultPopup();

    // The price as the offer shows it: the shortest form of the number ("150", "12.5").
    static std::string FormatPrice(float price);

private:
    void ShowOutcome(const std::string& title, const std::string& content);

    std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParamBlueprint;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
};

} // namespace UI::Popup
