#pragma once

#include "engine/core/Lifetime.h"
#include "engine/di/DiContainer.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/ShopDecorationDataBlueprint.h"
#include "game/model/blueprint/ShopThemeDataBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/signals/UpdateCurrentItemImgInShop.h"
#include "game/model/theme/AtlasManager.h"
#include "game/publishing/AdsManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/store/StoreScreenView.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class SpriteAtlas;
}

namespace UI::Screen {

class DecorationContainerPresenter;
class ThemeContainerPresenter;

// The store of the home scene: a decoration tab and a theme tab, each a scroll list of pages of up to nine items
// built afresh on each open from the store tables (ids 1 up to the row count; a missing id stops that tab's
// build with the table's error) and the player's lists, a preview of the item last chosen, a select button that
// equips it, a button that pays coins for a rewarded advert, and the balance. Opening it ends any try-on; it
// always opens on decorations, previewing the equipped decoration.
//
// The page buttons ask the tab's page scroller to start (its starting signal, with isClickLeftBtn for the
// previous page), once per visit; from then on the scroller pages by its own buttons. Every button of the store
// and of its items clicks once. An open while the last open's pages are still being made ends that build first.
// The builds end with the presenter. Main thread only.
class StoreScreenPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<StoreScreenView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<StoreScreenView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute ScreenInfo{
        "StoreScreenView"};
    // Items per page.
    static constexpr int ItemsPerPage = 9;
    static constexpr float PreviewScale = 1.4f;

    using Inject = Engine::Inject<Engine::SignalBus, GameData::UserLocalData, Kelvane::Scripts::Assets::IGameAssets,
                                  Engine::DiContainer, BlueprintLocal::MiscParamBlueprint,
                                  BlueprintLocal::ShopDecorationDataBlueprint, GamePlay::Theme::AtlasManager,
                                  GameData::GameState, BlueprintLocal::ShopThemeDataBlueprint, Publishing::AdsManager,
                                  Managers::AudioManager, Publishing::AttributionEvents>;

    StoreScreenPresenter(
        std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::UserLocalData> userLocalData,
        std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
        std::shared_ptr<Engine::DiContainer> container, std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
        std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorationData,
        std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager, std::shared_ptr<GameData::GameState> gameState,
        std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData,
        std::shared_ptr<Publishing::AdsManager> adsManager, std::shared_ptr<Managers::AudioManager> audioManager,
        std::shared_ptr<Publishing::AttributionEvents> attributionEvents);
    ~StoreScreenPresenter() override;

    void BindData() override;
    void Dispose() override;

    // The scale of the store's container for a screen of height / width `ratio`: 0.8 above 1.4 and below 1.7,
    // 0.65 below 1.4, none (left as it is) otherwise.
    static std::optional<float> ContainerScaleFor(float ratio);

    void UpdateCoinArchived();
    void UpdateCurrentItemImg(const Signals::UpdateCurrentItemImgInShop& signal);
    void OnSelectBtn();
    void OnDecorationTab();
    void OnThemeTab();
    void OnWatchAdBtn();
    void OnBackBtn();
    void OnDecorationNextPage();
    void OnDecorationPrePage();
    void OnThemeNextPage();
    void OnThemePrePage();

    bool IsOnDecorationTab() const { return isOnDecorationTab; }
    int SelectedDecorationID() const { return selectedDecorationID; }
    int SelectedThemeID() const { return selectedThemeID; }
    // The pages of this open, in order.
    const std::vector<std::shared_ptr<DecorationContainerPresenter>>& DecorationPages() const
    {
        return decorationPages;
    }
    const std::vector<std::shared_ptr<ThemeContainerPresenter>>& ThemePages() const { return themePages; }
    // Both tabs' pages of this open are made (their items may still be coming).
    bool IsBuilt() const { return built; }

private:
    void AdjustScreenSize();
    void InitButtons();
    Engine::Task<void> BuildStore(Engine::LifetimeToken build);
    template <class Tab, class Pages>
    Engine::Task<void> SetScrollView(Engine::ScrollRect* list, const typename Tab::Table& table, Pages& pages);
    void ShowPreview(const std::shared_ptr<Engine::SpriteAtlas>& atlas, int itemId);
    template <class TSignal> void RequestPage(bool& sent, bool isClickLeftBtn);

    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::shared_ptr<BlueprintLocal::ShopDecorationDataBlueprint> shopDecorationData;
    std::shared_ptr<GamePlay::Theme::AtlasManager> atlasManager;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<BlueprintLocal::ShopThemeDataBlueprint> shopThemeData;
    std::shared_ptr<Publishing::AdsManager> adsManager;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<Publishing::AttributionEvents> attributionEvents;

    // A page request of this visit has started the tab's scroller.
    bool isDecorationPageRequested = false;
    bool isThemePageRequested = false;
    bool isOnDecorationTab = true;
    int selectedDecorationID = 0;
    int selectedThemeID = 0;
    bool built = false;
    std::vector<std::shared_ptr<DecorationContainerPresenter>> decorationPages;
    std::vector<std::shared_ptr<ThemeContainerPresenter>> themePages;
    ButtonListeners listeners;
    Engine::ScopedSignalSubscription coinSubscription;
    Engine::ScopedSignalSubscription itemImageSubscription;
    // Ends the build of the previous open when a new one starts.
    Engine::Lifetime buildLifetime;
};

} // namespace UI::Screen
