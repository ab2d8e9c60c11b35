#pragma once

// What the win and lose popups' tests share: the stage over the game screen's place (a test screen stands in for
// it), the level just played at a chosen frontier, and closes from outside the popup.

#include "engine/anim/SkeletonGraphic.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/GameUiStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ResultTesting {

using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

class ResultPopupTest : public ::testing::Test {
protected:
    void SetUp() override { Make({}); }
    void TearDown() override { ui.reset(); }

    void Make(GameUiTesting::GameUiOptions options)
    {
        ui.reset();
        ui = std::make_unique<GameUiTesting::GameUiStage>(options);
        game = ui->Open<ScreenFlowTests::ArtHomePresenter>();
    }
    // Classic level `id` played with the player's frontier at `frontier` (the bonus level after `id` when
    // `bonus`), as the game state has it after that level's build.
    void Played(int id, int frontier, bool bonus = false)
    {
        ui->player->ClassicModeData.MaxUnlockLevel = bonus ? id : frontier;
        ui->state->UpdateOpenClassicLevel(id);
        if (bonus) {
            ui->state->OnNextLevel();
            ui->player->ClassicModeData.MaxUnlockLevel = frontier;
        }
        ui->state->CoinCollected = 0;
        ui->state->IsLevelCompleted = true;
    }
    // A tap outside the popup (the top edge of the screen) or the back key.
    void CloseFromOutside(bool backKey)
    {
        if (backKey) {
            ui->stage->PressBack();
        } else {
            ui->stage->Tap(Engine::Vector2{540, 40});
        }
        ui->stage->Settle();
    }
    bool OnTop(const std::shared_ptr<Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::IScreenPresenter>& p) const
    {
        return ui->stage->manager->CurrentActiveScreen().Value() == p;
    }
    static bool Shown(const Engine::Component* part) { return part->gameObject().ActiveInHierarchy(); }
    static bool Shown(const Engine::GameObject* part) { return part->ActiveInHierarchy(); }
    static std::string Frame(const Engine::SkeletonGraphic* skeleton)
    {
        return skeleton != nullptr && skeleton->GetSprite() ? skeleton->GetSprite()->Name() : "";
    }
    size_t Builds() const { return ui->levels->builds.size(); }
    void Seconds(double seconds) { ui->stage->Step(static_cast<int>(seconds * 60 + 0.5)); }

    std::unique_ptr<GameUiTesting::GameUiStage> ui;
    std::shared_ptr<ScreenFlowTests::ArtHomePresenter> game;
};

} // namespace ResultTesting
