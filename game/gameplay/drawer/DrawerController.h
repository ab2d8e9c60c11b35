#pragma once

#include "engine/async/Task.h"
#include "engine/core/Lifetime.h"
#include "engine/di/SignalSubscription.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "framework/core/pool/ObjectPoolManager.h"
#include "game/gameplay/drawer/LineDrawer.h"
#include "game/gameplay/drawer/WacomDrawing.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/signals/PencilMoveSignal.h"
#include "game/model/signals/SetActivePencilSignal.h"
#include "game/model/signals/SetCanDrawSignal.h"
#include "game/model/signals/SetStartPositionPencilSignal.h"

#include <memory>

namespace GamePlay::Drawer {

// Runs the drawing at every physics step while drawing is allowed (SetCanDrawSignal). While it is not, each
// step hides the line's pencil, ends any stroke and holds the line at its first point, so a touch changes
// nothing. Enabling it switches the line off until the first stroke and takes a new drawing strategy.
//
// It also keeps a marker object (the template under PencilID, spawned from the pool at start and hidden)
// that SetActivePencilSignal shows or hides, SetStartPositionPencilSignal puts on a point and
// PencilMoveSignal moves towards a point by at most PencilMoveSpeed x the step length; without the marker
// (its template failed to load) those do nothing.
class DrawerController : public GameUpdate {
public:
    DrawerController() = default;
    DrawerController(const DrawerController& other) : GameUpdate(other) {}

    void Init(std::shared_ptr<WacomDrawing::Factory> factory, std::shared_ptr<LineDrawer> lineDrawer,
              std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
              std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc);
    // This class's Init first: the base's completes the injection, which runs a waiting Enable at once, and
    // Enable needs what this Init brings. (Declared after Init, so that the name finds this class's Init.)
    using InjectInit = Engine::InjectMethods<&DrawerController::Init, &GameUpdate::Init>;

    // A new strategy from the factory.
    void SetDrawMode();
    bool CanDraw() const { return canDraw; }
    DrawingLineBase* DrawLine() const { return drawLine.get(); }
    Engine::GameObject* Pencil() const { return pencil.Get(); }

    void SetCanDraw(const Signals::SetCanDrawSignal& signal);
    void SetActivePencil(const Signals::SetActivePencilSignal& signal);
    void SetPencilStartPos(const Signals::SetStartPositionPencilSignal& signal);
    void SetPencilMove(const Signals::PencilMoveSignal& signal);

    void OnStart() override;
    void Enable() override;
    void Disable() override;
    void OnFixedUpdate() override;

private:
    Engine::Task<void> SpawnPencil(Engine::LifetimeToken owner);

    std::shared_ptr<DrawingLineBase> drawLine;
    Engine::Handle<Engine::GameObject> pencil;
    bool canDraw = false;
    std::shared_ptr<WacomDrawing::Factory> wacomDrawing;
    Engine::Handle<LineDrawer> line;
    std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> objectPoolManager;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParam;
    Engine::SignalSubscription canDrawSubscription;
    Engine::SignalSubscription activePencilSubscription;
    Engine::SignalSubscription startPositionSubscription;
    Engine::SignalSubscription pencilMoveSubscription;
};

} // namespace GamePlay::Drawer
