#pragma once

#include "engine/core/Math.h"
#include "engine/di/Inject.h"
#include "engine/di/SignalSubscription.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/utils/AnimHelper.h"

#include <memory>
#include <vector>

namespace GamePlay::Elements::Player {

// The boy's walk along the drawn line, on the boy's template. While he stands, the line's first point is his
// place and he plays "Idle". PlayerMoveSignal sets him walking (and saves his place for undo): every rendered
// frame he moves towards the line point he walks to by at most PlayerSpeed x the physics step length (per
// frame, not scaled by the frame's length), takes the next point once within 0.001 of it, faces the step he
// walks (mirrored unless the step goes right) and plays "Move"; past the last point he stops. A stop
// (PlayerStopSignal, a new level, the end of the line, undo) ends the stroke, clears the line to his place and
// starts over at point 0.
//
// Undo (UndoSignal) stops him and puts him back on the place saved last; the saved place stays, so undo again
// returns to the same place. A place within 0.001 of the last saved one is not saved again; the saved places
// are forgotten each time the boy's object is enabled (each level build). Template field: "animHelper" (the
// AnimHelper of his skeleton object, which is the object turned to face the walk).
class PlayerController : public GameUpdate {
public:
    static constexpr float ReachDistance = 0.001f;
    static constexpr float StillStep = 0.00001f;
    static constexpr const char* IdleAnimation = "Idle";
    static constexpr const char* MoveAnimation = "Move";

    PlayerController() = default;
    PlayerController(const PlayerController& other) : GameUpdate(other), animHelper(other.animHelper) {}

    void Init(std::shared_ptr<Drawer::LineDrawer> lineDrawer, std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc);
    // This class's Init first: Enable (run once the base's completes the injection) needs the line.
    using InjectInit = Engine::InjectMethods<&PlayerController::Init, &GameUpdate::Init>;

    bool IsMove() const { return isMove; }
    int PointIndex() const { return pointIndex; }
    // The saved places, the last saved one at the back.
    const std::vector<Engine::Vector3>& LastPositions() const { return lastPositions; }

    void SetPlayerMove();
    void AddPosition(Engine::Vector3 position);
    void PlayerStop();
    void UndoPosition();

    void Enable() override;
    void Disable() override;
    void OnUpdate() override;

    static void RegisterType();

private:
    void PlayerMoveToLine();
    void ShowAnim(const char* animation);

    Engine::Handle<Utils::AnimHelper> animHelper;
    std::shared_ptr<Drawer::LineDrawer> lineDrawer;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    std::vector<Engine::Vector3> lastPositions;
    bool isMove = false;
    int pointIndex = 0;
    Engine::SignalSubscription moveSubscription;
    Engine::SignalSubscription stopSubscription;
    Engine::SignalSubscription undoSubscription;
    Engine::SignalSubscription newLevelSubscription;
};

} // namespace GamePlay::Elements::Player
