/*
 * Runs the gift claim from its opening to the request for the next level. BindData resets what the
 * base keeps for one open, wires the buttons, starts the item display and records the unlock.
 * Closing and the paid try-on both end in the base's CloseAndBuildLevel, whose handed-over flag
 * lets only the first of them act. The advert's callback comes later, so it tests that the
 * presenter lives and the popup has not ended before it changes the equipped item.
 */
#include "game/ui/offeritempopup/ClaimItemPopupPresenter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/managers/AudioManager.h"
#include "game/publishing/AdsManager.h"

namespace UI::Popup {

ClaimItemPopupPresenter::ClaimItemPopupPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<Kelvane::Scripts::ILogService> logService,
    std::shared_ptr<GameData::UserLocalData> localData, std::shared_ptr<GameData::GameState> state,
    std::shared_ptr<Systems::ILevelSystem> levels, std::shared_ptr<Publishing::AdsManager> ads,
    std::shared_ptr<Managers::AudioManager> audio, std::shared_ptr<Publishing::AttributionEvents> attribution,
    std::shared_ptr<Managers::ApplicationManager> application,
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens,
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> assets)
    : OfferItemPopupBase(std::move(signalBus), std::move(logService), std::move(audio), std::move(levels),
                         std::move(assets)),
      userLocalData(std::move(localData)), gameState(std::move(state)), adsManager(std::move(ads)),
      attributionEvents(std::move(attribution)), applicationManager(std::move(application)),
      screenManager(std::move(screens))
{
}

void ClaimItemPopupPresenter::BindData(ItemModel& model)
{
    OfferItemPopupView& view = *View;
    // Must precede the listeners below: it empties the list they go into, and clears the
    // handed-over flag that would keep a reopened popup from closing.
    BeginBind();
    const Engine::LifetimeToken owner = PresenterToken();
    if (Engine::Button* tryIt = view.TryItBtn()) {
        tryIt->gameObject().SetActive(true);
    }
    if (Engine::Button* buy = view.BuyBtn()) {
        buy->gameObject().SetActive(false);
    }
    listeners.Add(
        view.TryItBtn(), [this] { OnTryItemAds(); }, owner);
    listeners.Add(
        view.CloseBtn(), [this] { OnClose(); }, owner);

    if (Engine::Text* title = view.TitleTxt()) {
        title->SetText(TryItemTitle);
    }
    // Runs detached, so the unlock below does not wait for the pictures and stands even if they
    // fail to load.
    ShowItem(model.ItemType, model.ItemId);

    if (model.ItemType == GameData::GameState::DecorationItemType) {
        GameData::ItemIdList::Add(userLocalData->UnlockedDecorationIDList, model.ItemId);
    } else if (model.ItemType == GameData::GameState::ThemeItemType) {
        GameData::ItemIdList::Add(userLocalData->UnlockedThemeIDList, model.ItemId);
    }

    listeners.AddClickSounds(view.gameObject(), *audioManager, owner);
    Celebrate();
}

void ClaimItemPopupPresenter::OnClose()
{
    CloseAndBuildLevel();
}

void ClaimItemPopupPresenter::OnTryItemAds()
{
    if (HandedOver()) {
        return;
    }
    // Logged ahead of the connection check, so a tap without network counts too, while a tap after
    // the popup has ended does not.
    attributionEvents->LogRewardedAdEligible();
    if (!applicationManager->IsConnected()) {
        CloseAndBuildLevel();
        return;
    }
    // The popup is not marked as ended while the advert is pending, so close still works
    // meanwhile. `owner` is tested before `this` is used, as the presenter may be gone by then.
    adsManager->ShowReward([owner = PresenterToken(), this] {
        if (owner.IsAlive()) {
            SetTestItem();
        }
    });
}

void ClaimItemPopupPresenter::SetTestItem()
{
    std::shared_ptr<ItemModel> model = Model;
    if (HandedOver() || !model) {
        return;
    }
    // With decoration 3 equipped and gift 7, LastDecorId becomes 3 and CurrentDecorationID 7. The
    // save must come first, and the check above stops a second run from saving 7 over the 3.
    if (model->ItemType == GameData::GameState::DecorationItemType) {
        gameState->LastDecorId = userLocalData->CurrentDecorationID;
        userLocalData->CurrentDecorationID = model->ItemId;
    } else if (model->ItemType == GameData::GameState::ThemeItemType) {
        gameState->LastThemeId = userLocalData->CurrentThemeID;
        userLocalData->CurrentThemeID = model->ItemId;
    }
    CloseAndBuildLevel();
}

} // namespace UI::Popup
