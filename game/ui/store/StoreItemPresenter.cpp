/*
 * Shows one store item and handles selecting, buying and unlocking it, with the Tab type supplying
 * the atlas, the saved lists and the price record. BindData copies the entry into data, draws the
 * picture, wires the buttons and calls DisplayByStatus, which derives the visible parts from the
 * copy's flags. Buying and unlocking update both the player's saved lists and that copy, then call
 * DisplayByStatus again. Selection goes out as one signal and comes back as another.
 */
#include "game/ui/store/StoreItemPresenter.h"

#include "engine/di/SignalBus.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/shop/ShopHelper.h"
#include "game/model/signals/UpdateCurrentItemImgInShop.h"
#include "game/model/theme/AtlasManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/store/DecorationTab.h"
#include "game/ui/store/ThemeTab.h"

#include <charconv>

namespace UI::Screen {

namespace {
void SetActive(Engine::GameObject* object, bool value)
{
    if (object != nullptr) {
        object->SetActive(value);
    }
}

// Passes a null parent through and returns null past the last child, so lookups can be chained
// without checks between them. The index must not be negative.
Engine::GameObject* ChildAt(Engine::GameObject* parent, int index)
{
    if (parent == nullptr || index >= parent->transform().ChildCount()) {
        return nullptr;
    }
    return &parent->transform().GetChild(index).gameObject();
}
} // namespace

template <class Tab>
StoreItemPresenter<Tab>::StoreItemPresenter(
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
    std::shared_ptr<GameData::UserLocalData> userLocalData, std::shared_ptr<Engine::SignalBus> signalBus,
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents, std::shared_ptr<GameData::GameState> gameState,
    std::shared_ptr<Publishing::AdsManager> adsManager, std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
    std::shared_ptr<Managers::AudioManager> audioManager, std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager)
    : Base(std::move(gameAssets)), userLocalData(std::move(userLocalData)), signalBus(std::move(signalBus)),
      attributionEvents(std::move(attributionEvents)), gameState(std::move(gameState)),
      adsManager(std::move(adsManager)), shopHelper(std::move(shopHelper)), audioManager(std::move(audioManager)),
      atlasManager(std::move(atlasManager))
{
}

template <class Tab> StoreItemPresenter<Tab>::~StoreItemPresenter() = default;

// Without a precision, to_chars writes the shortest digits that read back as the same float: 100
// gives "100" and 2.5 gives "2.5", where std::to_string would give "100.000000". It serves only as
// the fallback when the buffer is too small.
template <class Tab> std::string StoreItemPresenter<Tab>::PriceText(float price)
{
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, price, std::chars_format::fixed);
    return error == std::errc{} ? std::string(text, end) : std::to_string(price);
}

template <class Tab> Engine::Button* StoreItemPresenter<Tab>::ButtonAt(Engine::GameObject* parent, int index)
{
    Engine::GameObject* child = ChildAt(parent, index);
    return child != nullptr ? child->GetComponent<Engine::Button>() : nullptr;
}

template <class Tab> void StoreItemPresenter<Tab>::BindData(const Data& param)
{
    // Stored before the view check, so the entry is kept even when there is nothing to draw on.
    data = param;
    if (this->View() == nullptr) {
        return;
    }
    // The same presenter can be bound again; the old listeners go first so that one click does not
    // act twice.
    listeners.RemoveAll();
    DisplayItem();
    InitButton();
    DisplayByStatus();
    listeners.AddClickSound(this->View()->gameObject(), *audioManager, true, this->PresenterToken());
}

template <class Tab> void StoreItemPresenter<Tab>::DisplayItem()
{
    Engine::UIImage* image = this->View()->ItemImg();
    if (image == nullptr) {
        return;
    }
    std::shared_ptr<Engine::Sprite> sprite =
        atlasManager->GetSprite(Tab::Atlas(*atlasManager), std::to_string(ItemId()));
    image->SetSprite(sprite);
    // Without its picture the item shows its frame alone.
    image->SetEnabled(sprite != nullptr);
    // The native size comes from the sprite, so it is requested only when there is one.
    if (sprite) {
        image->SetNativeSize();
    }
    image->transform().SetLocalScale({Tab::ItemImageScale, Tab::ItemImageScale, 1});
}

// Wires the buttons of the unlocked state only; the unlock button is wired in DisplayByStatus,
// because whether it is offered depends on the current lists.
template <class Tab> void StoreItemPresenter<Tab>::InitButton()
{
    auto* view = this->View();
    Engine::GameObject* unlocked = view->HaveUnlockedObj();
    listeners.Add(
        ButtonAt(unlocked, StoreItemView::OwnedButtonIndex), [this] { OnClickOwnItem(); }, this->PresenterToken());
    listeners.Add(
        ButtonAt(unlocked, StoreItemView::SelectedButtonIndex), [this] { OnClickOwnItem(); }, this->PresenterToken());
    listeners.Add(
        ButtonAt(ChildAt(unlocked, StoreItemView::SalePanelIndex), StoreItemView::BuyButtonIndex),
        [this] { OnBuyWithCoin(); }, this->PresenterToken());
    changeItemSubscription = signalBus->SubscribeScoped<Signals::ChangeCurrentItemSignal>(
        [this](const Signals::ChangeCurrentItemSignal& signal) { DisplaySelectedHighlight(signal); });
    // The signal handler redraws through the view, so its subscription ends when the view is
    // destroyed.
    viewDestroyed = view->ViewDidDestroy().Subscribe([this] { changeItemSubscription.Reset(); });
}

// An unlocked item shows one of three children: selected wins over owned, and an item that is
// neither shows the sale panel. With isSelected and isOwn both true, only the selected button is
// active.
template <class Tab> void StoreItemPresenter<Tab>::DisplayByStatus()
{
    auto* view = this->View();
    if (view == nullptr) {
        return;
    }
    Engine::GameObject* locked = view->NotUnlockedObj();
    Engine::GameObject* unlocked = view->HaveUnlockedObj();
    const int id = ItemId();
    if (data.isUnlocked) {
        SetActive(locked, false);
        SetActive(unlocked, true);
        const bool forSale = !data.isSelected && !data.isOwn;
        SetActive(ChildAt(unlocked, StoreItemView::OwnedButtonIndex), !data.isSelected && data.isOwn);
        SetActive(ChildAt(unlocked, StoreItemView::SelectedButtonIndex), data.isSelected);
        Engine::GameObject* sale = ChildAt(unlocked, StoreItemView::SalePanelIndex);
        SetActive(sale, forSale);
        if (forSale) {
            Engine::GameObject* buy = ChildAt(sale, StoreItemView::BuyButtonIndex);
            if (Engine::GameObject* label = ChildAt(buy, 0)) {
                if (auto* text = label->GetComponent<Engine::Text>()) {
                    text->SetText(PriceText(Tab::RecordOf(data).Price));
                }
            }
        }
        return;
    }
    SetActive(locked, true);
    SetActive(unlocked, false);
    Engine::Button* unlock = ButtonAt(locked, 0);
    if (unlock == nullptr) {
        return;
    }
    // This method runs after each status change, so without the removal one click could request
    // several adverts.
    unlockListener.RemoveAll();
    // Being in either list is enough; an item in neither stays locked with its button hidden.
    const bool offered = GameData::ItemIdList::Contains(Tab::AdvertPool(*gameState), id) ||
                         GameData::ItemIdList::Contains(Tab::LockedList(*userLocalData), id);
    unlock->gameObject().SetActive(offered);
    if (offered) {
        unlockListener.Add(
            unlock, [this, id] { OnUnLockBtn(id); }, this->PresenterToken());
    }
}

template <class Tab>
void StoreItemPresenter<Tab>::DisplaySelectedHighlight(const Signals::ChangeCurrentItemSignal& signal)
{
    // Tab and id must both match, and a mismatch in either clears the flag. A decoration signal
    // with id 7 selects decoration 7 and deselects decoration 8.
    data.isSelected = signal.isDecorationTab == Tab::IsDecoration && signal.selectedItemID == ItemId();
    DisplayByStatus();
}

// Does not set isSelected itself; that flag changes when a ChangeCurrentItemSignal arrives.
template <class Tab> void StoreItemPresenter<Tab>::OnClickOwnItem()
{
    signalBus->Fire(Signals::UpdateCurrentItemImgInShop{ItemId(), Tab::IsDecoration});
    DisplayByStatus();
}

template <class Tab> void StoreItemPresenter<Tab>::OnBuyWithCoin()
{
    const float price = Tab::RecordOf(data).Price;
    // A price equal to the balance passes: 100 coins buy an item at 100, 99 do not.
    if (price > static_cast<float>(userLocalData->CoinArchived)) {
        return;
    }
    // A price the shop helper refuses takes nothing, so it gives nothing either.
    if (!shopHelper->MinusCoin(price)) {
        return;
    }
    // The saved list records the purchase for the player, while data is this presenter's own copy
    // and needs its flag set separately.
    GameData::ItemIdList::Add(Tab::OwnedList(*userLocalData), ItemId());
    data.isOwn = true;
    DisplayByStatus();
}

template <class Tab> void StoreItemPresenter<Tab>::OnUnLockBtn(int itemId)
{
    attributionEvents->LogRewardedAdEligible();
    // The callback may run after this presenter is gone. It therefore holds the player data by
    // shared pointer and touches this only once the token is known to be alive. The id is compared
    // as well, since the presenter may have been bound to another entry in the meantime.
    adsManager->RewardAdsArchived(itemId,
                                  [this, player = userLocalData, owner = this->PresenterToken()](int unlockedId) {
                                      // The reward is the player's even when the store has been rebuilt meanwhile.
                                      GameData::ItemIdList::Add(Tab::UnlockedList(*player), unlockedId);
                                      if (owner.IsAlive() && unlockedId == ItemId()) {
                                          UnlockAction();
                                      }
                                  });
}

// Changes only the local copy, as the callback has already saved the unlock; the redraw then moves
// the item to its selected, owned or sale state.
template <class Tab> void StoreItemPresenter<Tab>::UnlockAction()
{
    data.isUnlocked = true;
    DisplayByStatus();
}

template class StoreItemPresenter<DecorationTab>;
template class StoreItemPresenter<ThemeTab>;

} // namespace UI::Screen
