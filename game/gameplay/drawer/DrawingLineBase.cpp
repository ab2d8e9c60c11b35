/*
 * Sends each physics step's touch state to one of three hooks that a concrete strategy fills in,
 * and offers those strategies shared physics queries and the pencil's start signal. Draw checks
 * the two weakly held components before it calls a hook, so hooks reached through it can use
 * checked access.
 */
#include "game/gameplay/drawer/DrawingLineBase.h"

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/model/signals/SetStartPositionPencilSignal.h"

#include <algorithm>
#include <string>

namespace GamePlay {

DrawingLineBase::DrawingLineBase(std::shared_ptr<IInputProcess> inputProcess,
                                 std::shared_ptr<Drawer::LineDrawer> lineDrawer, std::shared_ptr<Engine::SignalBus> bus,
                                 std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
                                 std::shared_ptr<Tutorial::TutorialSystem> tutorialSystem)
    : InputProcess(inputProcess.get()), LineDrawer(lineDrawer.get()), signalBus(std::move(bus)),
      MiscParam(std::move(miscParam)), TutorialSystem(std::move(tutorialSystem))
{
    // The members are tested, not the parameters, because the moved-from pointers are already
    // empty here. A missing dependency thus fails at creation, not in the middle of a stroke.
    if (!InputProcess || !LineDrawer || !signalBus || !MiscParam || !TutorialSystem) {
        throw Engine::ArgumentNullException("DrawingLineBase needs the input, the line, the signal bus, MiscParam "
                                            "and the tutorial service");
    }
}

void DrawingLineBase::Draw()
{
    const IInputProcess* input = InputProcess.Get();
    if (input == nullptr || !LineDrawer) {
        return;
    }
    switch (input->InputState()) {
    case InputState::PreTouch:
        OnPreDraw();
        break;
    case InputState::OnTouch:
        OnDraw();
        break;
    case InputState::LateTouch:
        OnLateDraw();
        break;
    default:
        throw Engine::ArgumentOutOfRangeException(
            "InputState", "Unknown input state " + std::to_string(static_cast<int>(input->InputState())));
    }
}

void DrawingLineBase::SetStartPositionPencil()
{
    const Drawer::LineDrawer* line = LineDrawer.Get();
    // Only with exactly one point is the last point also the start of the path; on a longer line
    // it would be the drawn end.
    if (line != nullptr && line->PointCount() == 1) {
        signalBus->Fire(Signals::SetStartPositionPencilSignal{line->LastPoint()});
    }
}

bool DrawingLineBase::Blocks(const Engine::Collider2D* hit) const
{
    // A cast that meets nothing has no collider, which counts as free space.
    if (hit == nullptr) {
        return false;
    }
    // One matching tag is enough to block, and an empty list blocks nothing.
    const auto& tags = MiscParam->CantDrawTag;
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return hit->CompareTag(tag); });
}

bool DrawingLineBase::CanDrawOver(Engine::Vector3 origin, Engine::Vector3 direction, float distance) const
{
    return !Blocks(Engine::Physics2D::Raycast(origin, direction, distance).collider);
}

bool DrawingLineBase::CheckCanAddPoint(Engine::Vector3 point, float radius) const
{
    // With a zero direction the circle does not travel, so this tests only what overlaps it at the
    // point.
    return !Blocks(Engine::Physics2D::CircleCast(point, radius, {0, 0}).collider);
}

} // namespace GamePlay
