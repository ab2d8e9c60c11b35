#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/UIParticleSystem.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/screenflow/presenter/BasePopupPresenter.h"
#include "game/gameplay/level/ILevelSystem.h"
#include "game/model/managers/AudioManager.h"
#include "game/ui/common/ButtonListeners.h"
#include "game/ui/offeritempopup/OfferItemDisplay.h"
#include "game/ui/offeritempopup/OfferItemPopupView.h"

#include <memory>
#include <string>

namespace UI::Popup {

// What the gift claim and the buy offer share on their common view: the item display, the light behind the item,
// the button listeners of the current open, and the way out. Each popup ends once per open by closing and
// building the next level (or handing over to a popup that will): a tap outside or the back key take the
// popup's own "no" way (CloseAndBuildLevel), since any other close would leave the board with nothing to press.
template <class TModel>
class OfferItemPopupBase
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<OfferItemPopupView, TModel> {
    using Base = Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BasePopupPresenter<OfferItemPopupView, TModel>;

public:
    static constexpr const char* CollectItemSound = "collect_item";

    // Every close that is not one of the popup's own (a tap outside, the back key).
    Engine::Task<void> CloseViewAsync() override
    {
        using Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenStatus;
        if (this->GetScreenStatus() == ScreenStatus::Opened && !handedOver) {
            CloseAndBuildLevel();
            return Engine::CompletedTask();
        }
        handedOver = true;
        return Base::CloseViewAsync();
    }

    void Dispose() override
    {
        Base::Dispose();
        if (OfferItemPopupView* view = this->View.Get()) {
            if (Engine::UIParticleSystem* light = view->LightFx()) {
                light->Stop();
            }
        }
        listeners.RemoveAll();
    }

protected:
    OfferItemPopupBase(std::shared_ptr<Engine::SignalBus> signalBus,
                       std::shared_ptr<Kelvane::Scripts::ILogService> logService,
                       std::shared_ptr<Managers::AudioManager> audioManager,
                       std::shared_ptr<Systems::ILevelSystem> levelSystem,
                       std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets)
        : Base(std::move(signalBus), std::move(logService)), audioManager(std::move(audioManager)),
          levelSystem(std::move(levelSystem)), gameAssets(std::move(gameAssets))
    {
    }

    // The start of a bind: the previous open's listeners go, and the popup may end again.
    void BeginBind()
    {
        listeners.RemoveAll();
        handedOver = false;
    }
    // Starts showing the item (the display of an earlier open ends unapplied).
    void ShowItem(const std::string& itemType, int itemId)
    {
        display.End();
        OfferItemDisplay::Show(this->View, gameAssets, itemType, itemId, display.Token()).Forget();
    }
    // "collect_item" and the light behind the item.
    void Celebrate()
    {
        audioManager->PlaySFXByName(CollectItemSound);
        if (Engine::UIParticleSystem* light = this->View->LightFx()) {
            light->Play();
        }
    }
    // Marks the popup as ended for this open; false when it had ended already.
    bool HandOver()
    {
        if (handedOver) {
            return false;
        }
        handedOver = true;
        return true;
    }
    // Closes the popup and builds the next level, once per open.
    void CloseAndBuildLevel()
    {
        if (!HandOver()) {
            return;
        }
        Base::CloseViewAsync().Forget();
        levelSystem->ReGenerateLevel();
    }
    bool HandedOver() const { return handedOver; }

    std::shared_ptr<Managers::AudioManager> audioManager;
    std::shared_ptr<Systems::ILevelSystem> levelSystem;
    std::shared_ptr<Kelvane::Scripts::Assets::IGameAssets> gameAssets;
    ButtonListeners listeners;

private:
    Engine::Lifetime display;
    bool handedOver = false;
};

} // namespace UI::Popup
