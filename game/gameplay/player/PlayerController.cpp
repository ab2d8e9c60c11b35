/*
 * Walks the boy along the drawn line, driven by signals and by the frame loop. Signals switch him
 * between standing and walking or put him back on a saved place, while OnUpdate does the moving,
 * one line point at a time. The walking flag and the point index carry the state between frames,
 * and PlayerStop is the common way back to standing for the stop signal, a new level, undo and the
 * line's end. Injection must be complete before Enable, which uses the signal bus at once.
 */
#include "game/gameplay/player/PlayerController.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "game/model/signals/GenerateLevelSignal.h"
#include "game/model/signals/PlayerMoveSignal.h"
#include "game/model/signals/PlayerStopSignal.h"
#include "game/model/signals/UndoSignal.h"

namespace GamePlay::Elements::Player {

void PlayerController::Init(std::shared_ptr<Drawer::LineDrawer> line,
                            std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
{
    lineDrawer = std::move(line);
    miscParam = std::move(misc);
}

void PlayerController::Enable()
{
    // A pooled boy returns with the state of his last level, so it is reset before the
    // subscriptions below can deliver a signal.
    lastPositions.clear();
    isMove = false;
    pointIndex = 0;
    moveSubscription = signalBus->Subscribe<Signals::PlayerMoveSignal>(Token(), [this] { SetPlayerMove(); });
    stopSubscription = signalBus->Subscribe<Signals::PlayerStopSignal>(Token(), [this] { PlayerStop(); });
    undoSubscription = signalBus->Subscribe<Signals::UndoSignal>(Token(), [this] { UndoPosition(); });
    newLevelSubscription = signalBus->Subscribe<Signals::GenerateLevelSignal>(Token(), [this] { PlayerStop(); });
}

void PlayerController::Disable()
{
    // Enable subscribes afresh each time, so the old subscriptions are dropped here; otherwise a
    // boy taken from the pool again could handle one signal twice.
    signalBus->TryUnsubscribe(moveSubscription);
    signalBus->TryUnsubscribe(stopSubscription);
    signalBus->TryUnsubscribe(undoSubscription);
    signalBus->TryUnsubscribe(newLevelSubscription);
}

void PlayerController::SetPlayerMove()
{
    isMove = true;
    // Saved as the walk begins, so undo leads back to where the stroke started, not to where he
    // stopped.
    AddPosition(transform().Position());
}

void PlayerController::AddPosition(Engine::Vector3 position)
{
    // Compared with the last saved place alone: after (0, 0), a place at (0.0005, 0) is dropped
    // and one at (0.002, 0) is kept. The empty check comes first because back() needs an element.
    if (!lastPositions.empty() && Engine::Vector3::Distance(lastPositions.back(), position) <= ReachDistance) {
        return;
    }
    lastPositions.push_back(position);
}

void PlayerController::PlayerStop()
{
    if (!lineDrawer) {
        return;
    }
    lineDrawer->SetCanDraw(false);
    lineDrawer->ClearPoint();
    lineDrawer->SetFirstPoint(transform().Position());
    pointIndex = 0;
    isMove = false;
}

void PlayerController::UndoPosition()
{
    if (lastPositions.empty()) {
        return;
    }
    // Stopping first clears the walking flag, so the next frame does not walk him from the
    // restored place along the old line.
    PlayerStop();
    transform().SetPosition(lastPositions.back());
}

void PlayerController::OnUpdate()
{
    // Pooled copies stay registered with the frame loop; only the boy of the level walks.
    if (!IsActiveAndEnabled() || !lineDrawer || !miscParam) {
        return;
    }
    if (!isMove) {
        lineDrawer->SetFirstPoint(transform().Position());
        ShowAnim(IdleAnimation);
        return;
    }
    PlayerMoveToLine();
    ShowAnim(MoveAnimation);
}

void PlayerController::PlayerMoveToLine()
{
    const int count = lineDrawer->PointCount();
    // At or past the end (a line cleared under him reads as ended, never out of range).
    if (pointIndex >= count) {
        PlayerStop();
        return;
    }
    // Stays 0 at point 0, which has no earlier point to give a direction, and for steps too short
    // to normalize; both leave him mirrored.
    float x = 0;
    if (pointIndex > 0) {
        const Engine::Vector3 step = lineDrawer->GetPoint(pointIndex) - lineDrawer->GetPoint(pointIndex - 1);
        if (step.Magnitude() > StillStep) {
            x = step.Normalized().x;
        }
    }
    if (Utils::AnimHelper* anim = animHelper.Get()) {
        anim->transform().SetLocalRotation(x > 0 ? Engine::Quaternion::Identity()
                                                 : Engine::Quaternion::Euler(0, 180, 0));
    }
    // Read before the index moves on, so this frame still closes the last gap to the reached point
    // and the next frame heads for the following one. With a maxStep of 0.1 and a point 0.25 away,
    // he moves 0.1, 0.1 and 0.05, and the fourth frame advances the index.
    const Engine::Vector3 target = lineDrawer->GetPoint(pointIndex);
    const Engine::Vector3 position = transform().Position();
    if (Engine::Vector3::Distance(position, target) <= ReachDistance) {
        ++pointIndex;
    }
    const float maxStep = miscParam->PlayerSpeed * static_cast<float>(Engine::Time::FixedDeltaTime);
    transform().SetPosition(Engine::Vector3::MoveTowards(position, target, maxStep));
}

void PlayerController::ShowAnim(const char* animation)
{
    if (Utils::AnimHelper* anim = animHelper.Get()) {
        anim->ShowAnim(animation, true);
    }
}

void PlayerController::RegisterType()
{
    Engine::ComponentType<PlayerController>("PlayerController").Field("animHelper", &PlayerController::animHelper);
}

} // namespace GamePlay::Elements::Player
