#pragma once

// What the offer popups' tests share: the stage over the game screen's place (a test screen stands in for it) and
// readers of what the shared view shows.

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/ui/offeritempopup/OfferItemPopupView.h"
#include "tests/support/GameUiStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace OfferTesting {

using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;

class OfferTest : public ::testing::Test {
protected:
    void SetUp() override { Make({}); }
    void TearDown() override { ui.reset(); }

    void Make(GameUiTesting::GameUiOptions options)
    {
        ui.reset();
        ui = std::make_unique<GameUiTesting::GameUiStage>(options);
        game = ui->Open<ScreenFlowTests::ArtHomePresenter>();
    }
    // Lets the item's sprites load.
    void LetLoad()
    {
        auto assets = ui->stage->project->Resolve<Kelvane::Scripts::Assets::IGameAssets>();
        ui->stage->RunUntil([&] { return assets->GetLoadingAssets().empty(); });
        ui->stage->Step(2);
    }
    // The presenter of class T once it is the top (a popup opened by another one waits for its view to load).
    template <class T> std::shared_ptr<T> WaitForTop()
    {
        std::shared_ptr<T> top;
        ui->stage->RunUntil([&] {
            top = std::dynamic_pointer_cast<T>(ui->stage->manager->CurrentActiveScreen().Value());
            return top != nullptr;
        });
        ui->stage->Settle();
        return top;
    }

    static std::string SpriteName(const Engine::UIImage* image)
    {
        return image != nullptr && image->GetSprite() ? image->GetSprite()->Name() : "";
    }
    static bool Shown(const Engine::Component* part) { return part->gameObject().ActiveInHierarchy(); }
    size_t Builds() const { return ui->levels->builds.size(); }

    std::unique_ptr<GameUiTesting::GameUiStage> ui;
    // The screen under the popups (the game screen, in the game).
    std::shared_ptr<ScreenFlowTests::ArtHomePresenter> game;
};

} // namespace OfferTesting
