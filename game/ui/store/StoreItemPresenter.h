#pragma once

#include "engine/di/Inject.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/CallbackList.h"
#include "framework/screenflow/presenter/BaseUIItemPresenter.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/signals/ChangeCurrentItemSignal.h"
#include "game/model/theme/AtlasManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/common/ButtonListeners.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
}

namespace UI::Screen {

// One item of a store tab (Tab: DecorationTab or ThemeTab), in one of five states:
//   locked, no offer           the locked face, without its unlock button
//   locked, advert offer       the locked face with the unlock button (the item is in the tab's advert pool or
//                              the player's locked list): a rewarded advert unlocks it
//   unlocked, for sale         the sale panel with the price: the buy button pays it through the shop helper
//                              when the balance covers it (else nothing happens) and the item is owned
//   owned                      the owned button: a tap previews it in the store
//   selected                   the selected button (the equipped item): a tap previews it too
// Its picture is the tab atlas's sprite named by the item id; a picture the atlas lacks leaves the frame empty
// (the atlas logs it once). It follows ChangeCurrentItemSignal (selected when the signal names its tab and id)
// until its view is destroyed. An unlock the advert pays after the item is gone is still recorded in the
// player's list. Every button of the item clicks. Main thread only.
template <class Tab>
class StoreItemPresenter
    : public Kelvane::Scripts::MVP::BaseUIItemPresenter<typename Tab::ItemView, typename Tab::Data> {
    using Base = Kelvane::Scripts::MVP::BaseUIItemPresenter<typename Tab::ItemView, typename Tab::Data>;

public:
    using Data = typename Tab::Data;
    using Inject = Engine::Inject<Kelvane::Scripts::Assets::IGameAssets, GameData::UserLocalData, Engine::SignalBus,
                                  Publishing::AttributionEvents, GameData::GameState, Publishing::AdsManager,
                                  UI::PopUp::Shop::ShopHelper, Managers::AudioManager, GamePlay::Theme::AtlasManager>;

    StoreItemPresenter(std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                       std::shared_ptr<GameData::UserLocalData> userLocalData,
                       std::shared_ptr<Engine::SignalBus> signalBus,
                       std::shared_ptr<Publishing::AttributionEvents> attributionEvents,
                       std::shared_ptr<GameData::GameState> gameState,
                       std::shared_ptr<Publishing::AdsManager> adsManager,
                       std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
                       std::shared_ptr<Managers::AudioManager> audioManager,
                       std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager);
    ~StoreItemPresenter() override;

    void BindData(const Data& param) override;

    const Data& ItemData() const { return data; }
    int ItemId() const { return Tab::RecordOf(data).ItemID; }

    // Shows the face of the item's state.
    void DisplayByStatus();
    void DisplaySelectedHighlight(const Signals::ChangeCurrentItemSignal& signal);
    void OnClickOwnItem();
    void OnBuyWithCoin();
    void OnUnLockBtn(int itemId);

    // A price as the sale panel shows it: the float's shortest text, never with an exponent (120, 12.5).
    static std::string PriceText(float price);

private:
    void DisplayItem();
    void InitButton();
    void UnlockAction();
    // The button on child `index` of `parent` (null when either is missing).
    static Engine::Button* ButtonAt(Engine::GameObject* parent, int index);

    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager;
    Data data;
    ButtonListeners listeners;
    // The unlock button's one listener.
    ButtonListeners unlockListener;
    Engine::ScopedSignalSubscription changeItemSubscription;
    Engine::CallbackList<>::Connection viewDestroyed;
};

} // namespace UI::Screen
