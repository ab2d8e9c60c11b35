/*
 * Fills the mode chooser each time it opens and answers its taps. BindData runs the setup in a
 * fixed order: old listeners out, new ones wired, rows locked or unlocked, highlights gathered and
 * hidden, the classic one shown, then the progress tween started. The mode kept in userLocalData
 * is the shared state: SetMode writes it, both on a tap and during the opening, and
 * HighLightOnStart reads it. Parts of a row are found by child index, not by name, so the child
 * order in the template must match the constants below.
 */
#include "game/ui/mode/ModePopupPresenter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <string>

namespace UI::Popup {

namespace {

// Children of a mode row, of its select button and of its play button.
constexpr int SelectButtonChild = 0;
constexpr int PlayButtonChild = 1;
constexpr int LabelChild = 0;
constexpr int HighlightChild = 2;
constexpr int LockChild = 0;
// The child of the classic button that holds the progress slider.
constexpr int ProgressChild = 1;

// Gives null when the parent has too few children, so callers can skip a part that a row does not
// have. Only the upper end is checked; the index must be zero or more.
Engine::Transform* Child(Engine::Transform& parent, int index)
{
    return index < parent.ChildCount() ? &parent.GetChild(index) : nullptr;
}

} // namespace

ModePopupPresenter::ModePopupPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                       std::shared_ptr<Managers::CasualSceneDirector> casualSceneDirector,
                                       std::shared_ptr<GameData::GameState> gameState,
                                       std::shared_ptr<BlueprintLocal::ModeDataBlueprint> modeDataBlueprint,
                                       std::shared_ptr<GameData::UserLocalData> userLocalData,
                                       std::shared_ptr<Managers::AudioManager> audioManager)
    : Base(std::move(signalBus)), casualSceneDirector(std::move(casualSceneDirector)), gameState(std::move(gameState)),
      modeDataBlueprint(std::move(modeDataBlueprint)), userLocalData(std::move(userLocalData)),
      audioManager(std::move(audioManager))
{
}

ModePopupPresenter::~ModePopupPresenter() = default;

void ModePopupPresenter::BindData()
{
    // An opening while open binds again: what the last one wired goes first, so a tap still runs once.
    listeners.RemoveAll();
    // The click sounds go first: a play tap switches the scene, which disposes this popup inside the tap, and a
    // listener taken away while the tap runs is skipped.
    BindSFXToButton();
    InitButton();
    SetPlayableMode();
    SetDisableHighLight();
    // SetMode hides the highlights too, but it is not reached when the stored mode is out of
    // range; this call leaves none lit in that case.
    DisableHighLights();
    HighLightOnStart();
    DisplayProgressBar();
}

void ModePopupPresenter::InitButton()
{
    ModePopupView& view = *View;
    if (Engine::Button* close = view.CloseBtn()) {
        listeners.Add(
            *close, [this] { OnCloseBtn(); }, PresenterToken());
    }
    for (Engine::Button* modeButton :
         {view.ClassicBtn(), view.MonsterBtn(), view.TrapBtn(), view.TimeLineBtn(), view.MaxMoveBtn()}) {
        if (modeButton == nullptr) {
            continue;
        }
        // The listener keeps a handle instead of the pointer: the button is looked up again at the
        // tap, and if it is gone by then nothing is selected.
        Engine::Handle<Engine::Button> button(*modeButton);
        listeners.Add(
            *modeButton,
            [this, button] {
                if (Engine::Button* live = button.Get()) {
                    SetMode(GameData::GameMode::Classic, *live);
                }
            },
            PresenterToken());
    }
}

// Splits the rows into playable and locked ones. Row 0 asks for ModeID 1, row 1 for ModeID 2 and
// so on, so the rows must stand in the order of the table. A record marked not playable and a
// missing record end the same way, but only the missing one is warned about. Neither branch undoes
// the other's changes: one hides the lock, the other stops the taps and recolours the label.
void ModePopupPresenter::SetPlayableMode()
{
    Engine::Transform* container = View->ModeContainer();
    if (container == nullptr) {
        return;
    }
    for (int i = 0; i < container->ChildCount(); ++i) {
        Engine::Transform& row = container->GetChild(i);
        Engine::Log::Message(std::to_string(i) + "; " + row.gameObject().Name() + " fsdfsdfsd");
        const BlueprintLocal::ModeDataRecord* record = modeDataBlueprint->TryGetValue(i + 1);
        if (record == nullptr) {
            Engine::Log::Warning("ModePopupPresenter: ModeData has no record with ModeID " + std::to_string(i + 1) +
                                 " for the row '" + row.gameObject().Name() + "'; the row stays locked");
        }
        if (record != nullptr && record->IsPlayable) {
            if (Engine::Transform* play = Child(row, PlayButtonChild)) {
                if (auto* button = play->gameObject().GetComponent<Engine::Button>()) {
                    listeners.Add(
                        *button, [this] { OnPlayBtn(); }, PresenterToken());
                }
                if (Engine::Transform* lock = Child(*play, LockChild)) {
                    lock->gameObject().SetActive(false);
                }
            }
            continue;
        }
        if (Engine::Transform* select = Child(row, SelectButtonChild)) {
            if (auto* button = select->gameObject().GetComponent<Engine::Button>()) {
                button->SetInteractable(false);
            }
            if (Engine::Transform* label = Child(*select, LabelChild)) {
                if (auto* text = label->gameObject().GetComponent<Engine::Text>()) {
                    // The parsed colour is dereferenced at once, so LockedLabelColor must stay a
                    // string that ParseColor accepts.
                    text->SetColor(*Engine::RichText::ParseColor(LockedLabelColor));
                }
            }
        }
    }
}

void ModePopupPresenter::SetDisableHighLight()
{
    // The rows are those of the last opening: gathering them again keeps one entry per row.
    highLightList.clear();
    Engine::Transform* container = View->ModeContainer();
    if (container == nullptr) {
        return;
    }
    // A row without a select button or a highlight adds no entry, so a position in the list need
    // not equal the row's index.
    for (int i = 0; i < container->ChildCount(); ++i) {
        if (Engine::Transform* select = Child(container->GetChild(i), SelectButtonChild)) {
            if (Engine::Transform* highlight = Child(*select, HighlightChild)) {
                highLightList.emplace_back(highlight->gameObject());
            }
        }
    }
}

void ModePopupPresenter::DisableHighLights()
{
    for (const Engine::Handle<Engine::GameObject>& highlight : highLightList) {
        if (Engine::GameObject* live = highlight.Get()) {
            live->SetActive(false);
        }
    }
}

// The stored value is compared as a number with the range from Classic to Move. Outside it nothing
// is lit and the value is left as it is. Inside it SetMode writes back the same mode that was just
// read, so merely opening the popup does not change the choice.
void ModePopupPresenter::HighLightOnStart()
{
    const int stored = static_cast<int>(userLocalData->CurrentMode);
    if (stored < static_cast<int>(GameData::GameMode::Classic) || stored > static_cast<int>(GameData::GameMode::Move)) {
        return;
    }
    if (Engine::Button* classic = View->ClassicBtn()) {
        SetMode(userLocalData->CurrentMode, *classic);
    }
}

void ModePopupPresenter::DisplayProgressBar()
{
    Engine::Button* classic = View->ClassicBtn();
    Engine::Transform* holder = classic != nullptr ? Child(classic->transform(), ProgressChild) : nullptr;
    auto* slider = holder != nullptr ? holder->gameObject().GetComponentInChildren<Engine::Slider>(true) : nullptr;
    if (slider == nullptr) {
        return;
    }
    // With 30 levels unlocked out of 120 the slider and the fill's fade both head for 0.25. A
    // total of zero gives 0 instead of a division by zero, and an unlock count above the total
    // stops at 1.
    const int total = gameState->GetTotalLevelOfMode(GameData::GameMode::Classic);
    const float fraction =
        total > 0
            ? std::clamp(static_cast<float>(userLocalData->ClassicModeData.MaxUnlockLevel) / static_cast<float>(total),
                         0.0f, 1.0f)
            : 0.0f;
    Engine::Tweens::Value(*slider, fraction, progressDuration);
    if (Engine::RectTransform* fill = slider->FillRect()) {
        if (auto* image = fill->gameObject().GetComponent<Engine::UIImage>()) {
            Engine::Tweens::Fade(*image, fraction, progressDuration);
        }
    }
}

void ModePopupPresenter::SetMode(GameData::GameMode mode, Engine::Button& button)
{
    DisableHighLights();
    // A button without a highlight child lights nothing, yet its mode is still stored below.
    if (Engine::Transform* highlight = Child(button.transform(), HighlightChild)) {
        highlight->gameObject().SetActive(true);
    }
    userLocalData->CurrentMode = mode;
}

void ModePopupPresenter::OnPlayBtn()
{
    // No mode is passed along: the choice lies in userLocalData, where SetMode put it.
    casualSceneDirector->LoadGameScene();
}

void ModePopupPresenter::OnCloseBtn()
{
    CloseView();
}

void ModePopupPresenter::BindSFXToButton()
{
    listeners.AddClickSounds(View->gameObject(), *audioManager, PresenterToken());
}

void ModePopupPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Popup
