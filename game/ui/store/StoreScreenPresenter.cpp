/*
 * Fills the store each time it opens and answers its buttons. BindData sets the chosen ids, the
 * preview and the button listeners at once, then leaves the item pages to a coroutine, which makes
 * them one by one and opens the decoration tab when both lists are done.
 * UpdateCurrentItemImgInShop signals change only the chosen id and the preview; the select button
 * writes that id to the player's data and announces it with ChangeCurrentItemSignal. The chosen
 * ids, the open tab flag and the page lists are the state these steps share.
 */
#include "game/ui/store/StoreScreenPresenter.h"

#include "engine/assets/AssetHandle.h"
#include "engine/async/Awaitables.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Device.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/ItemIdList.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/signals/ChangeCurrentItemSignal.h"
#include "game/model/signals/CoinAmountUpdateSignal.h"
#include "game/model/signals/ScrollSnapRectDecorationDoStuffSignal.h"
#include "game/model/signals/ScrollSnapRectThemeDoStuffSignal.h"
#include "game/model/theme/AtlasManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/common/ChildObjects.h"
#include "game/ui/store/DecorationContainerPresenter.h"
#include "game/ui/store/ThemeContainerPresenter.h"

namespace UI::Screen {

// The parameters stand in the order of the header's Inject list, so a new dependency goes into
// both at the same place. The bus is handed to the base class; nothing is loaded or subscribed
// before BindData.
StoreScreenPresenter::StoreScreenPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::UserLocalData> userLocalData,
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets, std::shared_ptr<Engine::DiContainer> container,
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorationData,
    std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager, std::shared_ptr<GameData::GameState> gameState,
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData,
    std::shared_ptr<Publishing::AdsManager> adsManager, std::shared_ptr<Managers::AudioManager> audioManager,
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents)
    : Base(std::move(signalBus)), userLocalData(std::move(userLocalData)), gameAssets(std::move(gameAssets)),
      container(std::move(container)), miscParam(std::move(miscParam)),
      shopDecorationData(std::move(shopDecorationData)), atlasManager(std::move(atlasManager)),
      gameState(std::move(gameState)), shopThemeData(std::move(shopThemeData)), adsManager(std::move(adsManager)),
      audioManager(std::move(audioManager)), attributionEvents(std::move(attributionEvents))
{
}

StoreScreenPresenter::~StoreScreenPresenter() = default;

std::optional<float> StoreScreenPresenter::ContainerScaleFor(float ratio)
{
    if (ratio > 1.4f && ratio < 1.7f) {
        return 0.8f;
    }
    if (ratio < 1.4f) {
        return 0.65f;
    }
    return std::nullopt;
}

void StoreScreenPresenter::BindData()
{
    // Ended before the page lists are cleared below, so that an earlier build still waiting for a
    // template cannot add its pages to this open's lists.
    buildLifetime.End();
    built = false;
    // The try-on ends before the ids are read, so that the preview and the select button start
    // from the equipped items and not from the tried ones.
    gameState->RestoreItemTest();
    selectedDecorationID = userLocalData->CurrentDecorationID;
    selectedThemeID = userLocalData->CurrentThemeID;
    ShowPreview(atlasManager->DecorAtlas, selectedDecorationID);
    AdjustScreenSize();
    InitButtons();
    // The last open's pages go first, so that the click sound reaches only the store's own buttons: each item
    // gives its own buttons theirs, and every tap clicks once however soon the pages are made.
    decorationPages.clear();
    themePages.clear();
    for (Engine::ScrollRect* list : {View->DecorationScrollView(), View->ThemeScrollView()}) {
        if (Engine::RectTransform* content = StoreScreenView::ContentOf(list)) {
            DestroyChildren(*content);
        }
    }
    listeners.AddClickSound(View->gameObject(), *audioManager, true, PresenterToken());
    // Not awaited: BindData returns while pages may still be loading, and IsBuilt stays false
    // until they are made. It comes after the click sounds because it adds item buttons below the
    // same view.
    BuildStore(buildLifetime.Token()).Forget();
}

void StoreScreenPresenter::AdjustScreenSize()
{
    Engine::RectTransform* shop = View->ShopContainer();
    // A width of zero would spoil the division, so the container then keeps the scale it has, just
    // as it does for a ratio without a scale.
    const int width = Engine::Device::ScreenWidth();
    if (shop == nullptr || width <= 0) {
        return;
    }
    const float ratio = static_cast<float>(Engine::Device::ScreenHeight()) / static_cast<float>(width);
    if (std::optional<float> scale = ContainerScaleFor(ratio)) {
        shop->SetLocalScale({*scale, *scale, 1});
    }
}

void StoreScreenPresenter::InitButtons()
{
    // Both looks of a tab button call the same handler, so a tap on the tab that is already open
    // only runs its setup again.
    const Engine::LifetimeToken owner = PresenterToken();
    listeners.Add(
        View->BackBtn(), [this] { OnBackBtn(); }, owner);
    listeners.Add(
        View->DecorationTabBtn1(), [this] { OnDecorationTab(); }, owner);
    listeners.Add(
        View->DecorationTabBtn2(), [this] { OnDecorationTab(); }, owner);
    listeners.Add(
        View->ThemeTabBtn1(), [this] { OnThemeTab(); }, owner);
    listeners.Add(
        View->ThemeTabBtn2(), [this] { OnThemeTab(); }, owner);
    listeners.Add(
        View->WatchAdBtn(), [this] { OnWatchAdBtn(); }, owner);
    listeners.Add(
        View->SelectBtn(), [this] { OnSelectBtn(); }, owner);
    listeners.Add(
        View->DecorationNextPageBtn(), [this] { OnDecorationNextPage(); }, owner);
    listeners.Add(
        View->DecorationPrePageBtn(), [this] { OnDecorationPrePage(); }, owner);
    listeners.Add(
        View->ThemeNextPageBtn(), [this] { OnThemeNextPage(); }, owner);
    listeners.Add(
        View->ThemePrePageBtn(), [this] { OnThemePrePage(); }, owner);
    // Both subscriptions are kept in members because their callbacks use this presenter, and
    // Dispose has to end them.
    coinSubscription = signalBus->SubscribeScoped<Signals::CoinAmountUpdateSignal>([this] { UpdateCoinArchived(); });
    itemImageSubscription = signalBus->SubscribeScoped<Signals::UpdateCurrentItemImgInShop>(
        [this](const Signals::UpdateCurrentItemImgInShop& signal) { UpdateCurrentItemImg(signal); });
}

// The lists are made in turn, decorations first. An error in either one skips all that follows, so
// built stays false and the tab is not opened from here.
Engine::Task<void> StoreScreenPresenter::BuildStore(Engine::LifetimeToken build)
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await SetScrollView<DecorationTab>(View->DecorationScrollView(), *shopDecorationData, decorationPages);
    co_await SetScrollView<ThemeTab>(View->ThemeScrollView(), *shopThemeData, themePages);
    UpdateCoinArchived();
    // Comes after both lists because it fires the equipped item's signal, which the item
    // presenters listen for.
    OnDecorationTab();
    if (Engine::Button* watchAd = View->WatchAdBtn(); watchAd != nullptr && watchAd->transform().ChildCount() > 0) {
        if (auto* text = watchAd->transform().GetChild(0).gameObject().GetComponent<Engine::Text>()) {
            // The same table value that OnWatchAdBtn passes as the reward, so the text and the
            // payment agree.
            text->SetText(std::to_string(miscParam->CoinRewardInStore));
        }
    }
    built = true;
}

// Makes one presenter and one template instance for each page of items; an empty table gives no
// pages. The table and the page list are held by reference across each wait, so both must outlive
// the coroutine: BuildStore passes objects that the presenter keeps.
template <class Tab, class Pages>
Engine::Task<void> StoreScreenPresenter::SetScrollView(Engine::ScrollRect* list, const typename Tab::Table& table,
                                                       Pages& pages)
{
    // A handle and not a bare pointer, because the content can be destroyed while a template
    // loads. The check after the wait then finds it empty and stops.
    Engine::Handle<Engine::RectTransform> content(StoreScreenView::ContentOf(list));
    if (!content) {
        co_return;
    }
    DestroyChildren(*content);
    pages.clear();
    std::vector<typename Tab::Data> page;
    const int rows = static_cast<int>(table.size());
    for (int id = 1; id <= rows; ++id) {
        const typename Tab::Record& record = table.GetDataById(id);
        // The player's lists are read as each item is added, so a change made during a load shows
        // in the pages still to come.
        page.push_back(Tab::Make(record, id == Tab::Equipped(*userLocalData),
                                 GameData::ItemIdList::Contains(Tab::UnlockedList(*userLocalData), id),
                                 GameData::ItemIdList::Contains(Tab::OwnedList(*userLocalData), id)));
        // The second condition sends off a last page that is not full: 20 rows give pages at ids
        // 9, 18 and 20, with 9, 9 and 2 items.
        if (static_cast<int>(page.size()) == ItemsPerPage || id == rows) {
            auto presenter = container->Instantiate<typename Tab::ContainerPresenter>();
            const std::string key = presenter->TemplatePath();
            Engine::AssetHandle<Engine::ObjectTemplate> load =
                gameAssets->LoadAssetAsync<Engine::ObjectTemplate>(key, true, "");
            // The error leaves BuildStore too, so a decoration template that fails also keeps the
            // theme pages from being made.
            if (!load.IsValid()) {
                throw Engine::InvalidOperationException("The store page template '" + key + "' could not be loaded");
            }
            std::shared_ptr<const Engine::ObjectTemplate> original = co_await load;
            if (!content) {
                co_return;
            }
            Engine::GameObject& instance = Engine::Instantiate(*original, content.Get());
            presenter->SetView(instance.GetComponent<typename Tab::ContainerView>());
            pages.push_back(presenter);
            presenter->BindData(page);
            page.clear();
        }
    }
}

void StoreScreenPresenter::UpdateCoinArchived()
{
    if (Engine::Text* text = View->CoinAmountTxt()) {
        text->SetText(std::to_string(userLocalData->CoinArchived));
    }
}

void StoreScreenPresenter::ShowPreview(const std::shared_ptr<Engine::SpriteAtlas>& atlas, int itemId)
{
    Engine::UIImage* image = View->CurrentItemImg();
    if (image == nullptr) {
        return;
    }
    // Sprites are named by the id's decimal text, so id 12 asks for the sprite named 12.
    std::shared_ptr<Engine::Sprite> sprite = atlasManager->GetSprite(atlas, std::to_string(itemId));
    image->SetSprite(sprite);
    // Without a sprite the image is switched off, so that no blank box is drawn in the preview.
    image->SetEnabled(sprite != nullptr);
    if (sprite) {
        image->SetNativeSize();
    }
    // The scale is set and not multiplied, so repeated previews stay at PreviewScale.
    image->transform().SetLocalScale({PreviewScale, PreviewScale, 1});
}

// Nothing is saved here; OnSelectBtn does that. Each tab has its own chosen id, so going to the
// other tab and back shows the earlier choice again.
void StoreScreenPresenter::UpdateCurrentItemImg(const Signals::UpdateCurrentItemImgInShop& signal)
{
    if (signal.isDecoration) {
        selectedDecorationID = signal.itemID;
        ShowPreview(atlasManager->DecorAtlas, selectedDecorationID);
    } else {
        selectedThemeID = signal.itemID;
        ShowPreview(atlasManager->ThemeUIAtlas, selectedThemeID);
    }
}

void StoreScreenPresenter::OnSelectBtn()
{
    int equipped = 0;
    if (isOnDecorationTab) {
        userLocalData->CurrentDecorationID = selectedDecorationID;
        equipped = selectedDecorationID;
    } else {
        userLocalData->CurrentThemeID = selectedThemeID;
        // UpdateThemeMap is given no id, so the new one is stored before the call.
        atlasManager->UpdateThemeMap();
        equipped = selectedThemeID;
    }
    // Fired after the id is stored, so that a listener reading the player's data finds the new
    // item.
    signalBus->Fire(Signals::ChangeCurrentItemSignal{equipped, isOnDecorationTab});
    gameState->SetCacheTestItemId();
}

namespace {
// Accepts null, so that a view lacking one reference still switches its other objects.
void Show(Engine::GameObject* object, bool value)
{
    if (object != nullptr) {
        object->SetActive(value);
    }
}
// Switches the button's whole object and not just the component, so its children go with it.
void Show(Engine::Button* button, bool value)
{
    if (button != nullptr) {
        button->gameObject().SetActive(value);
    }
}
} // namespace

// Hides all four looks before showing this tab's pair, so the result does not depend on which tab
// was open.
void StoreScreenPresenter::OnDecorationTab()
{
    isOnDecorationTab = true;
    Show(View->DecorationObj(), true);
    Show(View->ThemeObj(), false);
    for (Engine::Button* tab :
         {View->DecorationTabBtn1(), View->ThemeTabBtn1(), View->DecorationTabBtn2(), View->ThemeTabBtn2()}) {
        Show(tab, false);
    }
    Show(View->DecorationTabBtn1(), true);
    Show(View->ThemeTabBtn1(), true);
    ShowPreview(atlasManager->DecorAtlas, selectedDecorationID);
    // Names the equipped item, not the chosen one: with 3 equipped and 5 chosen, the preview shows
    // 5 while the selected button stays on 3.
    signalBus->Fire(Signals::ChangeCurrentItemSignal{userLocalData->CurrentDecorationID, true});
}

// Works as OnDecorationTab does, with the other pair of looks; the chosen decoration is kept for
// the way back.
void StoreScreenPresenter::OnThemeTab()
{
    isOnDecorationTab = false;
    Show(View->DecorationObj(), false);
    Show(View->ThemeObj(), true);
    for (Engine::Button* tab :
         {View->DecorationTabBtn1(), View->ThemeTabBtn1(), View->DecorationTabBtn2(), View->ThemeTabBtn2()}) {
        Show(tab, false);
    }
    Show(View->DecorationTabBtn2(), true);
    Show(View->ThemeTabBtn2(), true);
    ShowPreview(atlasManager->ThemeUIAtlas, selectedThemeID);
    signalBus->Fire(Signals::ChangeCurrentItemSignal{userLocalData->CurrentThemeID, false});
}

void StoreScreenPresenter::OnWatchAdBtn()
{
    // Logged on each tap, before the advert is asked for. The balance text is not touched here: it
    // follows CoinAmountUpdateSignal.
    attributionEvents->LogRewardedAdEligible();
    adsManager->ShowRewardCoinAds(miscParam->CoinRewardInStore, nullptr);
}

void StoreScreenPresenter::OnBackBtn()
{
    CloseView();
    // Lets the page buttons ask the scrollers again on the next visit.
    isDecorationPageRequested = false;
    isThemePageRequested = false;
}

// The next and previous buttons of a tab share one flag, so after a next request a tap on previous
// sends nothing. The flag is set before firing, so a listener that leads back here cannot send a
// second request.
template <class TSignal> void StoreScreenPresenter::RequestPage(bool& sent, bool isClickLeftBtn)
{
    if (sent) {
        return;
    }
    sent = true;
    TSignal signal;
    signal.isClickLeftBtn = isClickLeftBtn;
    signalBus->Fire(signal);
}

void StoreScreenPresenter::OnDecorationNextPage()
{
    RequestPage<Signals::ScrollSnapRectDecorationDoStuffSignal>(isDecorationPageRequested, false);
}

void StoreScreenPresenter::OnDecorationPrePage()
{
    RequestPage<Signals::ScrollSnapRectDecorationDoStuffSignal>(isDecorationPageRequested, true);
}

void StoreScreenPresenter::OnThemeNextPage()
{
    RequestPage<Signals::ScrollSnapRectThemeDoStuffSignal>(isThemePageRequested, false);
}

void StoreScreenPresenter::OnThemePrePage()
{
    RequestPage<Signals::ScrollSnapRectThemeDoStuffSignal>(isThemePageRequested, true);
}

// Drops the button listeners and both subscriptions, whose callbacks hold a bare pointer to this
// presenter.
void StoreScreenPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
    coinSubscription.Reset();
    itemImageSubscription.Reset();
}

} // namespace UI::Screen
