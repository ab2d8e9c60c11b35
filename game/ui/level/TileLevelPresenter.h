#pragma once

#include "framework/screenflow/presenter/BaseUIItemPresenter.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/localdata/UserLocalData.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/level/TileLevelData.h"
#include "game/ui/level/TileLevelView.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
}

namespace UI::Screen {

// One page of the level-select screen: puts each level of the page on the tile button at its index, shows the
// tile's face for the player's progress and starts the game scene on the level when the tile is tapped. Tiles
// beyond the page's levels stay as the template has them. The listeners end with the presenter; the screen
// keeps its pages' presenters until it rebuilds them.
//
// Faces: a level above MaxUnlockLevel is locked and takes no taps, showing the gift face tinted grey for a gift
// level and the locked face otherwise; an unlocked level shows its number, or for a gift level the passed-gift
// face below the frontier and the untinted gift face at it. A gift level is one whose reward type is not blank.
class TileLevelPresenter
    : public Kelvane::Scripts::MVP::BaseUIItemPresenter<TileLevelView, std::vector<TileLevelData>> {
public:
    // The tint of a locked gift tile.
    static constexpr const char* LockedGiftColor = "#5E5E5E";
    enum Face { NumberFace = 0, LockedFace = 1, PassedGiftFace = 2, GiftFace = 3 };

    using Inject = Engine::Inject<Kelvane::Scripts::Assets::IGameAssets, GameData::GameState, GameData::UserLocalData,
                                  Managers::CasualSceneDirector, Managers::AudioManager>;

    TileLevelPresenter(std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                       std::shared_ptr<GameData::GameState> gameState,
                       std::shared_ptr<GameData::UserLocalData> userLocalData,
                       std::shared_ptr<Managers::CasualSceneDirector> sceneDirector,
                       std::shared_ptr<Managers::AudioManager> audioManager);

    // ArgumentOutOfRangeException for a level without a tile button at its index (the page has too few).
    void BindData(const std::vector<TileLevelData>& param) override;

    // The level `levelID` becomes current and the game scene loads.
    void OpenGameplayByLevel(int levelID);

    // The face a tile shows: one of Face.
    static Face FaceFor(const TileLevelData& tile, int maxUnlockLevel);
    static bool IsGiftLevel(const TileLevelData& tile);

private:
    void SetLevelIcon(Engine::Button& button, const TileLevelData& tile);

    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<GameData::UserLocalData> userLocalData;
    std::shared_ptr<Managers::CasualSceneDirector> sceneDirector;
    std::shared_ptr<Managers::AudioManager> audioManager;
    ButtonListeners listeners;
};

} // namespace UI::Screen
