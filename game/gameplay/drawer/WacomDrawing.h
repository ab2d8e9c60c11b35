#pragma once

#include "engine/core/Math.h"
#include "engine/di/Inject.h"
#include "engine/di/PlaceholderFactory.h"
#include "game/gameplay/drawer/DrawingLineBase.h"

namespace GamePlay::Drawer {

// The drawing in use: the line follows the finger's movement, not its place. At each physics step:
//   PreTouch, finger down: hide the tutorial hint, switch the line on, allow the stroke, show the pencil
//     on the line's end and remember the finger's offset from that end;
//   OnTouch: steer the pencil towards (finger - offset) at the larger of d / MaxRangeToAddLine and
//     PencilMoveSpeed units per second, d being that target's distance from the line's end; within one
//     point spacing of the end the pencil stands still (walls and gates stop it on the way);
//   LateTouch: send the boy along the line (PlayerMoveSignal), then end the stroke and park the pencil.
// The release window lasts some steps, and the move signal goes out at each of them.
class WacomDrawing : public DrawingLineBase {
public:
    using Inject = Engine::Inject<IInputProcess, Drawer::LineDrawer, Engine::SignalBus,
                                  BlueprintLocal::MiscParamBlueprint, Tutorial::TutorialSystem>;

    class Factory : public Engine::PlaceholderFactory<WacomDrawing> {
    public:
        using PlaceholderFactory::PlaceholderFactory;
    };

    using DrawingLineBase::DrawingLineBase;

    Engine::Vector3 OffsetDrawing() const { return offsetDrawing; }

    void OnPreDraw() override;
    void OnDraw() override;
    void OnLateDraw() override;

private:
    void ResetDraw();

    Engine::Vector3 offsetDrawing;
};

} // namespace GamePlay::Drawer
