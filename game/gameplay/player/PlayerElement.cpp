/*
 * Turns what the boy touches into the level's events. Trigger and collision contacts meet in
 * CheckElement, which chooses the reaction by the other object's element type; triggers are also
 * checked for projectiles. A win or a loss must first pass TakeResult, which lets one result
 * through per level, and then stops the walk and the drawing. CheckConnect ends both paths: it
 * shows the result at once when connected, or opens a popup whose reload action waits for the
 * connection. InitElement readies the boy for another level by clearing the taken result and
 * ending the old level's lifetime.
 */
#include "game/gameplay/player/PlayerElement.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/gameplay/elements/BoxElement.h"
#include "game/gameplay/elements/ButtonElement.h"
#include "game/gameplay/elements/IProjectile.h"
#include "game/gameplay/elements/TeleportElement.h"
#include "game/gameplay/elements/ThornElement.h"
#include "game/model/signals/EatCoinSignal.h"
#include "game/model/signals/PlayerStopSignal.h"
#include "game/model/signals/SetActivePencilSignal.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "game/model/signals/ShowLosePopupSignal.h"
#include "game/model/signals/ShowWinPopupSignal.h"
#include "game/ui/checkconnect/CheckConnectPopupPresenter.h"

#include <cmath>
#include <string>

namespace GamePlay::Elements::Player {

using Common::ElementType;

namespace {
// A boy nearer than this to a box's position gives no usable direction; OnBox then works with a
// zero vector, which takes the vertical branch and yields (0, s, 0).
constexpr float StillDistance = 0.00001f;
} // namespace

void PlayerElement::Init(std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<GameData::GameState> state,
                         std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screens,
                         std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
                         std::shared_ptr<Publishing::AnalyticsManager> analytics,
                         std::shared_ptr<Tutorial::TutorialSystem> tutorial,
                         std::shared_ptr<UI::PopUp::Shop::ShopHelper> shop,
                         std::shared_ptr<Managers::ApplicationManager> application)
{
    signalBus = std::move(bus);
    gameState = std::move(state);
    screenManager = std::move(screens);
    miscParam = std::move(misc);
    analyticsManager = std::move(analytics);
    tutorialSystem = std::move(tutorial);
    shopHelper = std::move(shop);
    appManager = std::move(application);
    // Injection and InitElement may come in either order. InitElement leaves the light alone until
    // this flag is set, and the InitLight call below makes up for it.
    isInjected = true;
    InitLight();
}

void PlayerElement::InitElement()
{
    SetElement(ElementType::Player);
    // A pooled boy still holds the result of his last level; without this reset neither a win nor
    // a loss could be shown again.
    hasResult = false;
    levelLifetime.End();
    if (isInjected) {
        InitLight();
    }
}

void PlayerElement::OnDisable()
{
    // A reload action left over from this level then finds its level token ended and does nothing.
    levelLifetime.End();
}

void PlayerElement::InitLight()
{
    PointLightControl* light = pointLight.Get();
    if (light == nullptr || !gameState || !miscParam) {
        return;
    }
    // A missing current level counts as day: both radii become 0 and the light's object is hidden.
    const bool night = gameState->CurrentLevelData && gameState->CurrentLevelData->IsNight;
    if (night) {
        light->InitLight(miscParam->PointInnerRadius, miscParam->PointOuterRadius);
    } else {
        light->InitLight(0, 0);
    }
    light->gameObject().SetActive(night);
}

void PlayerElement::TriggerPlayer(Engine::Collider2D& other)
{
    CheckElement(other);
    CheckProjectile(other);
}

// Solid contacts get the same element reactions as triggers, but projectiles are looked for only
// in TriggerPlayer.
void PlayerElement::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    if (collision.collider != nullptr) {
        CheckElement(*collision.collider);
    }
}

void PlayerElement::CheckElement(Engine::Collider2D& other)
{
    auto* element = other.GetComponent<Common::IElement>();
    if (element == nullptr) {
        return;
    }
    switch (element->GetElement()) {
    case ElementType::Player:
        return;
    case ElementType::Target:
        ShowWin();
        return;
    case ElementType::Hole:
        ShowLose();
        return;
    case ElementType::Teleport:
        // The element type and the component are separate lookups, so an object that reports
        // Teleport but carries no TeleportElement is passed over.
        if (auto* gate = other.GetComponent<TeleportElement>()) {
            OnTeleport(*gate);
        }
        return;
    case ElementType::Box:
        if (auto* box = other.GetComponent<BoxElement>()) {
            OnBox(*box);
        }
        return;
    case ElementType::Light:
        OnLight(other.gameObject());
        return;
    case ElementType::Button:
        if (auto* button = other.GetComponent<ButtonElement>(); button != nullptr && button->IsActive()) {
            button->ChangeGateMove();
        }
        return;
    case ElementType::Coin:
        OnCoin(other.gameObject());
        return;
    case ElementType::Thorn:
        if (auto* thorn = other.GetComponent<ThornElement>(); thorn != nullptr && thorn->IsActive()) {
            ShowLose();
        }
        return;
    }
    // Every case above returns, so this is reached only by a type without a case; a new
    // ElementType needs one before the boy can touch it.
    throw Engine::ArgumentOutOfRangeException("PlayerElement: the element type " +
                                              std::to_string(static_cast<int>(element->GetElement())) + " of '" +
                                              other.gameObject().Name() + "' is not one the boy knows");
}

void PlayerElement::CheckProjectile(Engine::Collider2D& other)
{
    if (other.GetComponent<Common::IProjectile>() != nullptr) {
        ShowLose();
    }
}

void PlayerElement::OnTeleport(TeleportElement& gate)
{
    // Fired before the gate is asked, so his walk ends even at a gate that will not carry him.
    signalBus->Fire(Signals::PlayerStopSignal{});
    if (!gate.CanTeleport() || !gameState) {
        return;
    }
    TeleportElement* partner = nullptr;
    // The first other gate in the list with the same id is taken, and empty handles are skipped.
    // With gates A (id 1), B (id 2) and C (id 1), entering A finds C; entering B finds none and he
    // stays where he is.
    for (const auto& handle : gameState->TeleportGates) {
        TeleportElement* candidate = handle.Get();
        if (candidate != nullptr && candidate != &gate && candidate->GateID() == gate.GateID()) {
            partner = candidate;
            break;
        }
    }
    if (partner == nullptr) {
        return;
    }
    gate.SetPlayerTransform(&transform());
    partner->SetPlayerTransform(&transform());
    // Closed before he is placed on it; otherwise his arrival would touch an open gate and could
    // send him straight back.
    partner->SetCanTeleport(false);
    transform().SetPosition(partner->transform().Position());
}

void PlayerElement::OnBox(BoxElement& box)
{
    signalBus->Fire(Signals::PlayerStopSignal{});
    // Points from the box to the boy, so the push below takes the opposite sign.
    Engine::Vector3 d = transform().Position() - box.transform().Position();
    d = d.Magnitude() > StillDistance ? d.Normalized() : Engine::Vector3{};
    const float s = miscParam->RockMoveSpeed * static_cast<float>(Engine::Time::FixedDeltaTime);
    Engine::Vector3 velocity;
    // The box moves along one axis, the one on which the two are further apart; a tie goes to the
    // vertical. With the boy at (0, 0) and the box at (2, 1), d is about (-0.89, -0.45), so x wins
    // and the box gets (s, 0, 0), away from him.
    if (std::fabs(d.x) <= std::fabs(d.y)) {
        velocity = {0, d.y > 0 ? -s : s, d.z * s};
    } else {
        velocity = {d.x > 0 ? -s : s, 0, d.z * s};
    }
    box.SetMove(velocity);
}

void PlayerElement::OnLight(Engine::GameObject& pickup)
{
    if (PointLightControl* light = pointLight.Get()) {
        light->UpSize(miscParam->PointLightScaleValue);
    }
    // Hidden even when the boy has no light to enlarge, so a pickup is used up by one touch.
    pickup.SetActive(false);
}

void PlayerElement::OnCoin(Engine::GameObject& coin)
{
    shopHelper->AddCoin(1);
    // The coin goes back to the pool for later levels; with no pool manager it is merely hidden.
    if (auto* pool = Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager::Instance()) {
        pool->Recycle(&coin);
    } else {
        coin.SetActive(false);
    }
    // Counted before the signal, so that its handlers (the bonus level's end at its last coin) see this coin.
    gameState->CoinCollected += miscParam->CollectCoinToAdd;
    signalBus->Fire(Signals::EatCoinSignal{});
}

// Claims the level's single result: the first caller gets true, later ones false until InitElement
// runs. If one object is both a Hole and a projectile, both checks ask for a loss and only the
// first goes on.
bool PlayerElement::TakeResult()
{
    if (hasResult) {
        return false;
    }
    hasResult = true;
    return true;
}

void PlayerElement::ShowLose()
{
    if (!TakeResult()) {
        return;
    }
    // The walk and the drawing end before the connection is checked, so he stays put while an
    // offline popup is open.
    signalBus->Fire(Signals::PlayerStopSignal{});
    signalBus->Fire(Signals::SetCanDrawSignal{false});
    CheckConnect(false);
}

void PlayerElement::ShowWin()
{
    if (!TakeResult()) {
        return;
    }
    // The result is already taken here, so touching the target again during the win effect starts
    // nothing new.
    PlayWin(Token(), levelLifetime.Token()).Forget();
}

Engine::Task<void> PlayerElement::PlayWin(Engine::LifetimeToken owner, Engine::LifetimeToken level)
{
    signalBus->Fire(Signals::PlayerStopSignal{});
    signalBus->Fire(Signals::SetCanDrawSignal{false});
    signalBus->Fire(Signals::SetActivePencilSignal{false});
    co_await tutorialSystem->ShowVfxWinTutorial();
    CheckConnect(true);
}

void PlayerElement::CheckConnect(bool win)
{
    if (appManager->IsConnected()) {
        ShowWhenConnected(win);
        return;
    }
    auto model = std::make_shared<UI::PopUp::CheckConnectModel>();
    // The tokens are captured by value when the popup opens and asked when the action runs, before
    // anything is reached through this. If another level has begun or the boy is gone by then, the
    // old result is not pursued.
    model->reloadAction = [this, win, owner = Token(), level = levelLifetime.Token()] {
        if (owner.IsAlive() && level.IsAlive()) {
            WaitConnectedToShow(win, owner, level).Forget();
        }
    };
    screenManager->OpenScreen<UI::PopUp::CheckConnectPopupPresenter>(model).Forget();
}

void PlayerElement::ShowWhenConnected(bool win)
{
    if (win) {
        // Logged together with the popup signal, so a result reached offline is not logged until
        // the connection is back and it is shown.
        analyticsManager->LogLevelCompleted();
        signalBus->Fire(Signals::ShowWinPopupSignal{});
    } else {
        analyticsManager->LogLevelFail();
        signalBus->Fire(Signals::ShowLosePopupSignal{});
    }
}

Engine::Task<void> PlayerElement::WaitConnectedToShow(bool win, Engine::LifetimeToken owner,
                                                      Engine::LifetimeToken level)
{
    auto connected = Engine::WaitUntil([application = appManager] { return application->IsConnected(); });
    co_await connected;
    // The connection popup is closed before the result is announced, so that this close does not
    // hit the win or lose popup instead.
    co_await screenManager->CloseCurrentScreen();
    ShowWhenConnected(win);
}

void PlayerElement::RegisterType()
{
    Engine::ComponentType<PlayerElement>("PlayerElement").Field("pointLight", &PlayerElement::pointLight);
}

} // namespace GamePlay::Elements::Player
