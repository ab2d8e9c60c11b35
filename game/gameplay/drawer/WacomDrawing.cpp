/*
 * Steers the pencil relative to where the finger first touched, so a stroke continues from the
 * line's end wherever the finger lands. OnPreDraw records the offset that OnDraw subtracts, and
 * OnLateDraw closes the stroke.
 */
#include "game/gameplay/drawer/WacomDrawing.h"

#include "game/model/signals/PlayerMoveSignal.h"

#include <algorithm>

namespace GamePlay::Drawer {

void WacomDrawing::OnPreDraw()
{
    const IInputProcess& input = InputProcess.Checked();
    if (!input.IsClick()) {
        return;
    }
    Drawer::LineDrawer& line = LineDrawer.Checked();
    TutorialSystem->HideTutorial();
    // Switching the line on from off runs its Enable now: the line is back to its first point.
    line.SetEnabled(true);
    line.SetCanDraw(true);
    line.SetActivePencil(true);
    // Taken after the line is switched on, because that may reset its end. With the finger at (3,
    // 1) and the end at (1, 1) the offset is (2, 0), so a finger at (4, 1) later targets (2, 1).
    offsetDrawing = input.WorldMousePosition() - line.LastPoint();
    line.SetPencilOnLastPoint();
}

void WacomDrawing::OnDraw()
{
    Drawer::LineDrawer& line = LineDrawer.Checked();
    if (!line.CanDraw()) {
        return;
    }
    const Engine::Vector3 target = InputProcess.Checked().WorldMousePosition() - offsetDrawing;
    const Engine::Vector3 end = line.LastPoint();
    const float d = Engine::Vector3::Distance(end, target);
    if (d <= MiscParam->MaxRangeToAddLine) {
        line.SetPencilVelocity({});
        return;
    }
    const Engine::Vector3 direction = (target - end).Normalized();
    // With a spacing of 0.2 and PencilMoveSpeed 10, d = 1 gives max(5, 10) = 10 and d = 3 gives
    // 15.
    const float speed = std::max(d / MiscParam->MaxRangeToAddLine, MiscParam->PencilMoveSpeed);
    line.SetPencilVelocity(direction * speed);
}

void WacomDrawing::OnLateDraw()
{
    signalBus->Fire<Signals::PlayerMoveSignal>();
    ResetDraw();
}

void WacomDrawing::ResetDraw()
{
    Drawer::LineDrawer& line = LineDrawer.Checked();
    line.SetCanDraw(false);
    line.SetPencilVelocity({});
    line.SetActivePencil(false);
}

} // namespace GamePlay::Drawer
