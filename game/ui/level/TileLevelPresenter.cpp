/*
 * Binds a page of levels to the tile buttons a template supplies. BindData walks the levels by
 * index, shows and wires each button, then has SetLevelIcon pick the face through FaceFor and the
 * saved MaxUnlockLevel. A tap leads to OpenGameplayByLevel, which passes the choice to the game
 * scene through the shared GameState. Progress is read while binding, so a tile keeps its face
 * until the page is bound again.
 */
#include "game/ui/level/TileLevelPresenter.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/model/managers/AudioManager.h"
#include "game/model/managers/CasualSceneDirector.h"

#include <algorithm>
#include <cctype>

namespace UI::Screen {

void TileLevelView::RegisterType()
{
    Engine::ComponentType<TileLevelView> type("TileLevelView");
    type.Field("levelBtnList", &TileLevelView::levelBtnList);
}

TileLevelPresenter::TileLevelPresenter(std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets,
                                       std::shared_ptr<GameData::GameState> gameState,
                                       std::shared_ptr<GameData::UserLocalData> userLocalData,
                                       std::shared_ptr<Managers::CasualSceneDirector> sceneDirector,
                                       std::shared_ptr<Managers::AudioManager> audioManager)
    : BaseUIItemPresenter(std::move(gameAssets)), gameState(std::move(gameState)),
      userLocalData(std::move(userLocalData)), sceneDirector(std::move(sceneDirector)),
      audioManager(std::move(audioManager))
{
}

bool TileLevelPresenter::IsGiftLevel(const TileLevelData& tile)
{
    // std::isspace is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, so the lambda takes unsigned char. An empty string has no character to match and
    // gives false.
    return std::any_of(tile.levelRewardType.begin(), tile.levelRewardType.end(),
                       [](unsigned char c) { return !std::isspace(c); });
}

TileLevelPresenter::Face TileLevelPresenter::FaceFor(const TileLevelData& tile, int maxUnlockLevel)
{
    // With maxUnlockLevel 5, gift levels 4, 5 and 6 give PassedGiftFace, GiftFace and GiftFace;
    // plain levels 5 and 6 give NumberFace and LockedFace.
    const bool gift = IsGiftLevel(tile);
    if (tile.levelID > maxUnlockLevel) {
        return gift ? GiftFace : LockedFace;
    }
    if (!gift) {
        return NumberFace;
    }
    return tile.levelID < maxUnlockLevel ? PassedGiftFace : GiftFace;
}

void TileLevelPresenter::BindData(const std::vector<TileLevelData>& param)
{
    TileLevelView* view = View();
    if (view == nullptr) {
        return;
    }
    const auto& buttons = view->LevelBtnList();
    for (size_t i = 0; i < param.size(); ++i) {
        // A short list and a handle that resolves to nothing end in the same exception. Tiles
        // before the failing index are already shown and wired by then.
        Engine::Button* button = i < buttons.size() ? buttons[i].Get() : nullptr;
        if (button == nullptr) {
            throw Engine::ArgumentOutOfRangeException("levelBtnList", "the level page has no tile button " +
                                                                          std::to_string(i) + " for level " +
                                                                          std::to_string(param[i].levelID));
        }
        button->gameObject().SetActive(true);
        // Copied by value because the listener runs on a later tap, when the caller's vector may
        // be gone.
        const int levelID = param[i].levelID;
        listeners.Add(
            button, [this, levelID] { OpenGameplayByLevel(levelID); }, PresenterToken());
        SetLevelIcon(*button, param[i]);
    }
    listeners.AddClickSound(view->gameObject(), *audioManager, true, PresenterToken());
}

void TileLevelPresenter::SetLevelIcon(Engine::Button& button, const TileLevelData& tile)
{
    const int maxUnlockLevel = userLocalData->ClassicModeData.MaxUnlockLevel;
    const Face face = FaceFor(tile, maxUnlockLevel);
    Engine::Transform& faces = button.transform();
    for (int i = 0; i < faces.ChildCount(); ++i) {
        // Face values double as child indexes, so the enum and the template's child order must
        // change together.
        faces.GetChild(i).gameObject().SetActive(i == face);
    }
    // Worked out apart from the face, since GiftFace serves both a locked gift level and the one
    // at the frontier.
    const bool locked = tile.levelID > maxUnlockLevel;
    button.SetInteractable(!locked);
    if (face == NumberFace) {
        Engine::Transform& number = faces.GetChild(NumberFace);
        if (number.ChildCount() > 0) {
            if (auto* text = number.GetChild(0).gameObject().GetComponent<Engine::Text>()) {
                text->SetText(std::to_string(tile.levelID));
            }
        }
    }
    if (face == GiftFace) {
        if (auto* image = faces.GetChild(GiftFace).gameObject().GetComponent<Engine::UIImage>()) {
            image->SetColor(locked ? Engine::RichText::ParseColor(LockedGiftColor).value() : Engine::Color::White());
        }
    }
}

void TileLevelPresenter::OpenGameplayByLevel(int levelID)
{
    // LoadGameScene takes no level, so the choice must be in the game state before the call.
    gameState->UpdateOpenClassicLevel(levelID);
    sceneDirector->LoadGameScene();
}

} // namespace UI::Screen
