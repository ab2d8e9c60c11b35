/*
 * Runs a pick-a-card reward screen. BindData wires the back button, the cards and the click
 * sounds; the first card tap goes to OnClickBtn, which locks the whole grid, draws a reward by
 * weight from the daily reward table, logs it and swaps the grid for the reward view. Listeners
 * are held in one list, which is emptied on each bind and on Dispose.
 */
#include "game/ui/mission/MissionScreenPresenter.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/model/utils/RandomWithProbabilityUtil.h"

#include <string>
#include <vector>

namespace UI::Screen {

namespace {

// A card's cover (hidden on the picked card) and the shade that marks a card as spent.
constexpr int CoverChild = 2;
constexpr int ShadeChild = 3;

// An index past the last child is ignored, so a card with three children has its cover switched
// and no shade.
void SetChildActive(Engine::Transform& parent, int index, bool active)
{
    if (index < parent.ChildCount()) {
        parent.GetChild(index).gameObject().SetActive(active);
    }
}

} // namespace

MissionScreenPresenter::MissionScreenPresenter(
    std::shared_ptr<Engine::SignalBus> signalBus,
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Managers::CasualSceneDirector> casualSceneDirector, std::shared_ptr<GameData::GameState> gameState,
    std::shared_ptr<BlueprintLocal::DailyRewardDataBlueprint> dailyRewardDataBlueprint,
    std::shared_ptr<Managers::AudioManager> audioManager)
    : Base(std::move(signalBus)), screenManager(std::move(screenManager)),
      casualSceneDirector(std::move(casualSceneDirector)), gameState(std::move(gameState)),
      dailyRewardDataBlueprint(std::move(dailyRewardDataBlueprint)), audioManager(std::move(audioManager))
{
}

MissionScreenPresenter::~MissionScreenPresenter() = default;

void MissionScreenPresenter::BindData()
{
    // An opening while open binds again: what the last one wired goes first, so a tap still runs once.
    listeners.RemoveAll();
    InitButton();
    SetUpSelectGird();
    BindSFXToButton();
}

void MissionScreenPresenter::InitButton()
{
    if (Engine::Button* back = View->BackBtn()) {
        listeners.Add(
            *back, [this] { OnBackBtn(); }, PresenterToken());
    }
}

void MissionScreenPresenter::SetUpSelectGird()
{
    for (const Engine::Handle<Engine::Button>& card : View->SelectGridBtnList()) {
        if (Engine::Button* button = card.Get()) {
            // The listener keeps a handle, not a pointer, so a card destroyed before the tap
            // resolves to null and the tap does nothing.
            Engine::Handle<Engine::Transform> cardTransform(button->transform());
            listeners.Add(
                *button,
                [this, cardTransform] {
                    if (Engine::Transform* tapped = cardTransform.Get()) {
                        OnClickBtn(*tapped);
                    }
                },
                PresenterToken());
        }
    }
}

void MissionScreenPresenter::BindSFXToButton()
{
    listeners.AddClickSounds(View->gameObject(), *audioManager, PresenterToken());
}

void MissionScreenPresenter::OnClickBtn(Engine::Transform& card)
{
    // Must come before the tapped card's shade is cleared below, because it shades every card, the
    // tapped one included.
    DisableNotSelectdButton();
    Engine::Log::Message(std::to_string(RandomRewardType()));
    if (Engine::GameObject* grid = View->SelectGridObj()) {
        grid->SetActive(false);
    }
    if (Engine::GameObject* reward = View->RewardViewObj()) {
        reward->SetActive(true);
    }
    SetChildActive(card, CoverChild, false);
    SetChildActive(card, ShadeChild, false);
}

// Despite the name, this covers the whole grid. The tapped card stays uninteractable too, which
// prevents a second draw; OnClickBtn only takes its shade off again.
void MissionScreenPresenter::DisableNotSelectdButton()
{
    for (const Engine::Handle<Engine::Button>& card : View->SelectGridBtnList()) {
        if (Engine::Button* button = card.Get()) {
            SetChildActive(button->transform(), ShadeChild, true);
            button->SetInteractable(false);
        }
    }
}

int MissionScreenPresenter::RandomRewardType() const
{
    using Utils::RandomWithProbabilityUtil;
    std::vector<RandomWithProbabilityUtil::RandomSelection> selections;
    const int count = static_cast<int>(dailyRewardDataBlueprint->Count());
    // IDs are looked up from 1 to the record count. With IDs 1, 2 and 4 the count is 3, so 1 and 2
    // enter the draw, 3 is reported as missing and 4 is never reached.
    for (int id = 1; id <= count; ++id) {
        const BlueprintLocal::DailyRewardData* record = dailyRewardDataBlueprint->TryGetValue(id);
        if (record == nullptr) {
            Engine::Log::Error("MissionScreenPresenter: DailyRewardData has " + std::to_string(count) +
                               " records but none with ID " + std::to_string(id) +
                               "; the draw leaves it out (number the rows 1 upward without gaps)");
            continue;
        }
        // Prob is a percentage and the draw takes fractions: 25 becomes 0.25. The float divisor
        // keeps the fraction even if Prob is an integer.
        selections.emplace_back(record->ID, record->Prob / 100.0f);
    }
    return RandomWithProbabilityUtil::GetRandomValue(selections);
}

void MissionScreenPresenter::OnBackBtn()
{
    CloseView();
}

void MissionScreenPresenter::Dispose()
{
    Base::Dispose();
    listeners.RemoveAll();
}

} // namespace UI::Screen
