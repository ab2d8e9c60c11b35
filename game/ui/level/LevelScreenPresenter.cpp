/*
 * Fills the level-select list with pages of tiles from the level table and wires the back button
 * and the taps on the list. BindData clears the old pages, adds the click sound and starts
 * SetLevelTile, which walks the records by id and hands each full group to AddPage. AddPage loads
 * the page template, instantiates it under the list and binds a tile presenter to it. The record
 * that matches the player's MaxUnlockLevel also starts a delayed scroll signal, which runs beside
 * the building.
 */
#include "game/ui/level/LevelScreenPresenter.h"

#include "engine/assets/AssetHandle.h"
#include "engine/async/Awaitables.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/signals/ScrollLevelScreenSignal.h"
#include "game/model/signals/StopScrollingBecauseUserTouchSignal.h"
#include "game/ui/common/ChildObjects.h"
#include "game/ui/level/TileLevelPresenter.h"

namespace UI::Screen {

void LevelScreenView::RegisterType()
{
    Engine::ComponentType<LevelScreenView> type("LevelScreenView");
    RegisterViewFields(type);
    type.Field("backBtn", &LevelScreenView::backBtn)
        .Field("levelContainer", &LevelScreenView::levelContainer)
        .Field("scrollRect", &LevelScreenView::scrollRect);
}

LevelScreenPresenter::LevelScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                           std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData,
                                           std::shared_ptr<Engine::DiContainer> container,
                                           std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                                           std::shared_ptr<GameData::UserLocalData> userLocalData,
                                           std::shared_ptr<Managers::AudioManager> audioManager)
    : Base(std::move(signalBus)), classicLevelData(std::move(classicLevelData)), container(std::move(container)),
      gameAssets(std::move(gameAssets)), userLocalData(std::move(userLocalData)), audioManager(std::move(audioManager))
{
}

LevelScreenPresenter::~LevelScreenPresenter() = default;

void LevelScreenPresenter::BindData()
{
    InitButton();
    // The last open's pages go first, so that the click sound reaches only this screen's own buttons: each page
    // gives its tiles theirs, and every tap clicks once however soon the pages are made.
    buildLifetime.End();
    pages.clear();
    if (Engine::RectTransform* content = View->LevelContainer()) {
        DestroyChildren(*content);
    }
    listeners.AddClickSound(View->gameObject(), *audioManager, true, PresenterToken());
    SetLevelTile(buildLifetime.Token()).Forget();
}

void LevelScreenPresenter::InitButton()
{
    listeners.Add(
        View->BackBtn(), [this] { OnBackBtn(); }, PresenterToken());
    // The taps come from a Button component on the same object as the ScrollRect; a view without a
    // list goes without this listener.
    if (Engine::ScrollRect* list = View->ScrollRect()) {
        listeners.Add(
            list->GetComponent<Engine::Button>(),
            [this] { signalBus->Fire(Signals::StopScrollingBecauseUserTouchSignal{}); }, PresenterToken());
    }
}

void LevelScreenPresenter::OnBackBtn()
{
    CloseView();
}

Engine::Task<void> LevelScreenPresenter::SetLevelTile(Engine::LifetimeToken build)
{
    co_await Engine::BindLifetime(PresenterToken());
    std::vector<TileLevelData> page;
    int tileCount = 0;
    int pageCount = 0;
    const int levelCount = static_cast<int>(classicLevelData->size());
    // Ids start at 1, so index i reads id i + 1; an empty table makes no page at all.
    for (int i = 0; i < levelCount; ++i) {
        const BlueprintLocal::LevelDataRecord& record = classicLevelData->GetDataById(i + 1);
        page.push_back({record.LevelID, record.LevelRewardType});
        ++tileCount;
        // Checked before the page is closed below, while pageCount is still the zero-based index
        // of the page this record lands on: the 17th record gives 0, the 18th gives 1. Forget
        // keeps the delay from holding up the building.
        if (record.LevelID == userLocalData->ClassicModeData.MaxUnlockLevel) {
            FireStartScrollToLevelSignal(pageCount, build).Forget();
        }
        // A page closes on its 17th tile or on the last record, so 40 levels give pages of 17, 17
        // and 6 tiles.
        if (tileCount > NumberLevelOnTile - 1 || i == levelCount - 1) {
            tileCount = 0;
            ++pageCount;
            // Waiting for each page before collecting the next keeps the pages in level order.
            co_await AddPage(std::move(page));
            // The vector has been moved from, so it is put back to a known empty state before
            // reuse.
            page = {};
        }
    }
}

Engine::Task<void> LevelScreenPresenter::AddPage(std::vector<TileLevelData> tiles)
{
    auto presenter = container->Instantiate<TileLevelPresenter>();
    Engine::AssetHandle<Engine::ObjectTemplate> load =
        gameAssets->LoadAssetAsync<Engine::ObjectTemplate>(TileLevelViewKey, true, "");
    if (!load.IsValid()) {
        throw Engine::InvalidOperationException(std::string("The level page template '") + TileLevelViewKey +
                                                "' could not be loaded");
    }
    std::shared_ptr<const Engine::ObjectTemplate> original = co_await load;
    // Read only after the wait, so it reflects the view as it is once the template has loaded;
    // without a container the page is dropped and its presenter never enters pages.
    Engine::RectTransform* content = View->LevelContainer();
    if (content == nullptr) {
        co_return;
    }
    Engine::GameObject& instance = Engine::Instantiate(*original, content);
    presenter->SetView(instance.GetComponent<TileLevelView>());
    // The shared pointer in pages keeps the presenter alive after this coroutine ends.
    pages.push_back(presenter);
    presenter->BindData(tiles);
}

Engine::Task<void> LevelScreenPresenter::FireStartScrollToLevelSignal(int pageNum, Engine::LifetimeToken build)
{
    co_await Engine::BindLifetime(PresenterToken());
    co_await Engine::Delay(ScrollDelaySeconds);
    signalBus->Fire(Signals::ScrollLevelScreenSignal{pageNum});
}

void LevelScreenPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Screen
