#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/scene/Handle.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "game/gameplay/elements/Element.h"
#include "game/gameplay/elements/PointLightControl.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/gamedata/GameState.h"
#include "game/model/managers/ApplicationManager.h"
#include "game/model/shop/ShopHelper.h"
#include "game/publishing/AnalyticsManager.h"

#include <memory>

namespace Engine {
class Collider2D;
}

namespace GamePlay::Elements {
class BoxElement;
class TeleportElement;
} // namespace GamePlay::Elements

namespace GamePlay::Elements::Player {

// The boy's contacts, on the boy's template. Every trigger contact reads the other object's element (and then
// whether it is a projectile), every solid contact its element:
//   target               the win: the boy stops, drawing ends, the pencil goes, the one-second win effect plays,
//                        then the win is reported
//   hole, raised thorn,  the loss: the boy stops, drawing ends, the loss is reported at once
//   projectile
//   teleport             he stops and, when the gate is armed, goes to the other gate of its id (disarming it)
//   box                  he stops and pushes the box away from him along the axis he touched it on
//   light                his light widens by PointLightScaleValue and the pickup goes
//   coin                 one coin to the balance, CollectCoinToAdd to the level's collected coins, the coin goes
//                        back to the pool, EatCoinSignal
//   button               an active button opens its gates
// Guns, levers and the boy himself carry the Player type and are ignored; an unknown type is an
// ArgumentOutOfRangeException.
//
// A level has one result: the first win or loss counts and later ones are ignored, so analytics hears of the
// level once and one result signal (ShowWinPopupSignal or ShowLosePopupSignal) goes out. The result is reported
// when the network can be reached; otherwise the check-connection popup opens, and its reload waits for the
// network, closes the popup and then reports. What waits (the win effect, the wait for the network) ends with the
// level: the boy's return to the pool (a rebuild) or his end cancels it.
//
// His light (template field "pointLight", a PointLightControl) is on exactly on night levels, with the
// parameter sheet's radii.
class PlayerElement : public Common::Element, public Engine::ICollisionHandler2D {
public:
    using InjectInit =
        Engine::Inject<Engine::SignalBus, GameData::GameState, Kelvane::Scripts::ScreenFlow::Managers::IScreenManager,
                       BlueprintLocal::MiscParamBlueprint, Publishing::AnalyticsManager, Tutorial::TutorialSystem,
                       UI::PopUp::Shop::ShopHelper, Managers::ApplicationManager>;

    PlayerElement() = default;
    PlayerElement(const PlayerElement& other) : Common::Element(other), pointLight(other.pointLight) {}

    void Init(std::shared_ptr<Engine::SignalBus> signalBus, std::shared_ptr<GameData::GameState> gameState,
              std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
              std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
              std::shared_ptr<Publishing::AnalyticsManager> analyticsManager,
              std::shared_ptr<Tutorial::TutorialSystem> tutorialSystem,
              std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper,
              std::shared_ptr<Managers::ApplicationManager> appManager);

    // The boy's type, a fresh level (no result yet), and his light once injected.
    void InitElement() override;
    void InitLight();
    void TriggerPlayer(Engine::Collider2D& other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnDisable() override;

    void CheckElement(Engine::Collider2D& other);
    void CheckProjectile(Engine::Collider2D& other);
    void ShowLose();
    void ShowWin();

    // A result of this level has been taken.
    bool HasResult() const { return hasResult; }
    PointLightControl* PointLight() const { return pointLight.Get(); }

    static void RegisterType();

private:
    void OnTeleport(TeleportElement& gate);
    void OnBox(BoxElement& box);
    void OnLight(Engine::GameObject& pickup);
    void OnCoin(Engine::GameObject& coin);
    Engine::Task<void> PlayWin(Engine::LifetimeToken owner, Engine::LifetimeToken level);
    // Reports at once when the network can be reached, else opens the check-connection popup whose reload waits.
    void CheckConnect(bool win);
    void ShowWhenConnected(bool win);
    Engine::Task<void> WaitConnectedToShow(bool win, Engine::LifetimeToken owner, Engine::LifetimeToken level);
    // False when the level already has its result; otherwise takes it.
    bool TakeResult();

    Engine::Handle<PointLightControl> pointLight;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<GameData::GameState> gameState;
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::shared_ptr<Publishing::AnalyticsManager> analyticsManager;
    std::shared_ptr<Tutorial::TutorialSystem> tutorialSystem;
    std::shared_ptr<UI::PopUp::Shop::ShopHelper> shopHelper;
    std::shared_ptr<Managers::ApplicationManager> appManager;
    bool isInjected = false;
    bool hasResult = false;
    // The level's waiting work (the win effect, the wait for the network).
    Engine::Lifetime levelLifetime;
};

} // namespace GamePlay::Elements::Player
