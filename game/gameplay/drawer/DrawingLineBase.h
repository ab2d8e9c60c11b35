#pragma once

#include "engine/core/Math.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/input/IInputProcess.h"
#include "game/gameplay/tutorial/TutorialSystem.h"
#include "game/model/blueprint/MiscParamBlueprint.h"

#include <memory>

namespace Engine {
class Collider2D;
}

namespace GamePlay {

// A drawing strategy: what each physics step does with the touch, by the touch state (PreTouch: the finger
// is down but the stroke has not begun; OnTouch: drawing; LateTouch: just after the finger lifted). The
// drawer controller runs Draw at every physics step while drawing is allowed.
//
// The input and the line are scene components: they are held by weak handles and a strategy whose
// components have gone does nothing.
class DrawingLineBase {
public:
    DrawingLineBase(std::shared_ptr<IInputProcess> inputProcess, std::shared_ptr<Drawer::LineDrawer> lineDrawer,
                    std::shared_ptr<Engine::SignalBus> signalBus,
                    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam,
                    std::shared_ptr<Tutorial::TutorialSystem> tutorialSystem);
    virtual ~DrawingLineBase() = default;
    DrawingLineBase(const DrawingLineBase&) = delete;
    DrawingLineBase& operator=(const DrawingLineBase&) = delete;

    // OnPreDraw, OnDraw or OnLateDraw by the touch state; ArgumentOutOfRangeException for another state.
    void Draw();
    // Tells the drawer where the pencil starts (SetStartPositionPencilSignal) while the line is one point.
    void SetStartPositionPencil();
    // Whether nothing tagged with one of CantDrawTag lies along the ray (or the circle where it stands).
    bool CanDrawOver(Engine::Vector3 origin, Engine::Vector3 direction, float distance) const;
    bool CheckCanAddPoint(Engine::Vector3 point, float radius) const;

    virtual void OnPreDraw() = 0;
    virtual void OnDraw() = 0;
    virtual void OnLateDraw() = 0;

    Engine::Handle<IInputProcess> InputProcess;
    Engine::Handle<Drawer::LineDrawer> LineDrawer;
    std::shared_ptr<Engine::SignalBus> signalBus;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> MiscParam;
    std::shared_ptr<Tutorial::TutorialSystem> TutorialSystem;

private:
    bool Blocks(const Engine::Collider2D* hit) const;
};

} // namespace GamePlay
