#pragma once

#include "engine/core/Lifetime.h"
#include "engine/di/DiContainer.h"
#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"
#include "game/model/blueprint/ClassicLevelDataBlueprint.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/level/LevelScreenView.h"
#include "game/ui/level/TileLevelData.h"

#include <memory>
#include <vector>

namespace UI::Screen {

class TileLevelPresenter;

// The level-select screen, opened from the home screen: every classic level as a tile on pages of 17, built
// afresh on each open from the level table (ids 1 up to the record count; a missing id ends the build with the
// table's error). Half a second after the page holding the frontier (MaxUnlockLevel) is reached, the list glides
// to it (ScrollLevelScreenSignal with that page); a frontier past every level glides nowhere. A tap on the list
// stops a glide (StopScrollingBecauseUserTouchSignal). Back closes the screen. Every button clicks once.
//
// An open while the previous open's pages are still being made ends that build first, so the list never holds
// the pages of two opens. The builds and the glide's delay end with the presenter.
class LevelScreenPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<LevelScreenView> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<LevelScreenView>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute ScreenInfo{
        "LevelScreenView"};
    // Tiles per page.
    static constexpr int NumberLevelOnTile = 17;
    // The page template's key.
    static constexpr const char* TileLevelViewKey = "TileLevelView";
    static constexpr double ScrollDelaySeconds = 0.5;

    using Inject =
        Engine::Inject<Engine::SignalBus, BlueprintLocal::ClassicLevelDataBlueprint, Engine::DiContainer,
                       Kelvane::Scripts::Assets::IGameAssets, GameData::UserLocalData, Managers::AudioManager>;

    LevelScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                         std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData,
                         std::shared_ptr<Engine::DiContainer> container,
                         std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                         std::shared_ptr<GameData::UserLocalData> userLocalData,
                         std::shared_ptr<Managers::AudioManager> audioManager);
    ~LevelScreenPresenter() override;

    void BindData() override;
    void Dispose() override;

    // The pages of the last build, in order.
    const std::vector<std::shared_ptr<TileLevelPresenter>>& Pages() const { return pages; }

private:
    void InitButton();
    void OnBackBtn();
    Engine::Task<void> SetLevelTile(Engine::LifetimeToken build);
    Engine::Task<void> FireStartScrollToLevelSignal(int pageNum, Engine::LifetimeToken build);
    Engine::Task<void> AddPage(std::vector<TileLevelData> tiles);

    std::shared_ptr<BlueprintLocal::ClassicLevelDataBlueprint> classicLevelData;
    std::shared_ptr<Engine::DiContainer> container;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Managers::AudioManager> audioManager;
    std::vector<std::shared_ptr<TileLevelPresenter>> pages;
    ButtonListeners listeners;
    // Ends the build of the previous open when a new one starts.
    Engine::Lifetime buildLifetime;
};

} // namespace UI::Screen
