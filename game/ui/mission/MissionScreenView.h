#pragma once

#include "engine/scene/Handle.h"
#include "framework/screenflow/view/BaseView.h"

#include <vector>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace UI::Screen {

// The view of the daily-reward mission screen ("MissionScreenView"): a back button, a grid of covered cards and
// the reward view that replaces the grid once a card is picked. Each card's children 2 (its cover) and 3 (the
// shade that marks a card as spent) are switched by the presenter.
class MissionScreenView : public Kelvane::Scripts::ScreenFlow::BaseScreen::View::BaseView {
public:
    Engine::Button* BackBtn() const { return backBtn.Get(); }
    const std::vector<Engine::Handle<Engine::Button>>& SelectGridBtnList() const { return selectGridBtnList; }
    Engine::GameObject* SelectGridObj() const { return selectGridObj.Get(); }
    Engine::GameObject* RewardViewObj() const { return rewardViewObj.Get(); }

    // Registers the view for templates: the BaseView fields and "backBtn", "selectGridBtnList", "selectGridObj",
    // "rewardViewObj".
    static void RegisterType();

private:
    Engine::Handle<Engine::Button> backBtn;
    std::vector<Engine::Handle<Engine::Button>> selectGridBtnList;
    Engine::Handle<Engine::GameObject> selectGridObj;
    Engine::Handle<Engine::GameObject> rewardViewObj;
};

} // namespace UI::Screen
