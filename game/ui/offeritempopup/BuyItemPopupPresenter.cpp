/*
 * Carries a coin offer for one item from display to outcome. BindData shows the item and wires the
 * buttons; a buy tap enters OnBuy, which checks ownership, takes the coins, records the item and
 * hands the result to ShowOutcome. The notification opened there leads on OK to
 * ActionOnBuyResultPopup, which builds the level again. Declining, or already owning the item,
 * goes through CloseAndBuildLevel without a notification.
 */
#include "game/ui/offeritempopup/BuyItemPopupPresenter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/shop/ShopHelper.h"
#include "game/ui/notificationpopup/NotificationPopupPresenter.h"

#include <charconv>

namespace UI::Popup {

BuyItemPopupPresenter::BuyItemPopupPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Kelvane::Scripts::ILogService> logService,
    std::shared_ptr<Managers::AudioManager> audio, std::shared_ptr<UI::PopUp::Shop::ShopHelper> shop,
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc, std::shared_ptr<GameData::UserLocalData> localData,
    std::shared_ptr<Systems::ILevelSystem> levels,
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens,
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets)
    : OfferItemPopupBase(std::move(signalBus), std::move(logService), std::move(audio), std::move(levels),
                         std::move(assets)),
      shopHelper(std::move(shop)), miscParamBlueprint(std::move(misc)), userLocalData(std::move(localData)),
      screenManager(std::move(screens))
{
}

// Writes the shortest decimal text that reads back as the same float, without an exponent: 500
// gives "500" and 12.5 gives "12.5". to_chars adds no terminating zero, so the string ends at
// end.ptr; on an error std::to_string steps in with its six decimals.
std::string BuyItemPopupPresenter::FormatPrice(float price)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, price, std::chars_format::fixed);
    return end.ec == std::errc() ? std::string(text, end.ptr) : std::to_string(price);
}

void BuyItemPopupPresenter::BindData(BuyItemModel& model)
{
    OfferItemPopupView& view = *View;
    BeginBind();
    const Engine::LifetimeToken owner = PresenterToken();
    // The listener holds its own share of the model, so a tap buys the item this opening was bound
    // to even if Model is replaced.
    listeners.Add(
        view.BuyBtn(), [this, model = Model] { OnBuy(*model); }, owner);
    listeners.Add(
        view.CloseBtn(), [this] { OnNoThanks(); }, owner);
    listeners.AddClickSound(view.gameObject(), *audioManager, false, owner);

    audioManager->PlaySFXByName(CollectItemSound);
    if (Engine::Text* price = view.PriceTxt()) {
        price->SetText(FormatPrice(model.Price));
    }
    if (Engine::Text* title = view.TitleTxt()) {
        title->SetText(BuyTitle);
    }
    ShowItem(model.ItemType, model.ItemId);
    if (Engine::UIParticleSystem* light = view.LightFx()) {
        light->Play();
    }
}

void BuyItemPopupPresenter::OnBuy(const BuyItemModel& model)
{
    const bool decoration = model.ItemType == GameData::GameState::DecorationItemType;
    const bool theme = model.ItemType == GameData::GameState::ThemeItemType;
    std::vector<int>* owned = decoration ? &userLocalData->OwnedDecorationIDList
                              : theme    ? &userLocalData->OwnedThemeIDList
                                         : nullptr;
    if (owned != nullptr && GameData::ItemIdList::Contains(*owned, model.ItemId)) {
        // Never paid for twice: an item the player owns already ends the offer as no thanks does.
        CloseAndBuildLevel();
        return;
    }
    // This stands before the payment, so a tap that is refused here costs no coins.
    if (!HandOver()) {
        return;
    }
    CloseView();
    const BlueprintLocal::MiscParamBlueprint& texts = *miscParamBlueprint;
    // A price equal to the balance is affordable: 100 coins buy an item priced 100. MinusCoin is
    // asked only then, and its refusal leads to the same notice with no item added.
    const bool enough = !(model.Price > static_cast<float>(userLocalData->CoinArchived));
    if (!enough || !shopHelper->MinusCoin(model.Price)) {
        ShowOutcome(texts.WarningTitle, texts.DontEnoughCoinContent);
        return;
    }
    if (owned != nullptr) {
        GameData::ItemIdList::Add(*owned, model.ItemId);
    }
    ShowOutcome(texts.SucceedTitle, texts.BuyItemSucceedContent);
}

void BuyItemPopupPresenter::ShowOutcome(const std::string& title, const std::string& content)
{
    auto notice = std::make_shared<NotificationModel>();
    notice->Title = title;
    notice->Content = content;
    // The offer has already been closed when OK is tapped, so the token is checked before this
    // presenter is used.
    notice->OkAction = [owner = PresenterToken(), this] {
        if (owner.IsAlive()) {
            ActionOnBuyResultPopup();
        }
    };
    screenManager->OpenScreen<NotificationPopupPresenter>(std::move(notice)).Forget();
}

void BuyItemPopupPresenter::ActionOnBuyResultPopup()
{
    // The notification has marked its OK as given before calling this, so closing it here does not
    // run the action again.
    screenManager->CloseCurrentScreen().Forget();
    levelSystem->ReGenerateLevel();
}

void BuyItemPopupPresenter::OnNoThanks()
{
    CloseAndBuildLevel();
}

} // namespace UI::Popup
