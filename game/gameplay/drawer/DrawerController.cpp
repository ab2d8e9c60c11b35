/*
 * Turns four signals and the physics step into calls on a drawing strategy, the line and a marker
 * object. Enable creates the strategy and subscribes, and Disable drops both, so a strategy lives
 * only while the controller is switched on. The allow-drawing signal merely stores canDraw for the
 * next step to read, whereas the marker handlers act at once. Init has to come before Enable and
 * OnStart, which use the factory and the pool without testing them.
 */
#include "game/gameplay/drawer/DrawerController.h"

#include "engine/core/Time.h"

namespace GamePlay::Drawer {

void DrawerController::Init(std::shared_ptr<WacomDrawing::Factory> factory, std::shared_ptr<LineDrawer> lineDrawer,
                            std::shared_ptr<Kelvane::Scripts::Utilities::ObjectPool::ObjectPoolManager> pool,
                            std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc)
{
    wacomDrawing = std::move(factory);
    line = lineDrawer.get();
    objectPoolManager = std::move(pool);
    miscParam = std::move(misc);
}

void DrawerController::SetDrawMode()
{
    drawLine = wacomDrawing->Create();
}

void DrawerController::OnStart()
{
    SpawnPencil(Token()).Forget();
}

Engine::Task<void> DrawerController::SpawnPencil(Engine::LifetimeToken owner)
{
    // The handle stays empty until the spawn completes, so marker signals that arrive earlier have
    // no effect and are not replayed.
    pencil = co_await objectPoolManager->Spawn(miscParam->PencilID);
    if (Engine::GameObject* marker = pencil.Get()) {
        marker->SetActive(false);
    }
}

void DrawerController::Enable()
{
    // With the line off, the first OnPreDraw makes a real off-to-on switch, which runs
    // LineDrawer::Enable and resets the line.
    if (LineDrawer* l = line.Get()) {
        l->SetEnabled(false);
    }
    SetDrawMode();
    if (Engine::GameObject* marker = pencil.Get()) {
        marker->SetActive(false);
    }
    canDrawSubscription = signalBus->Subscribe<Signals::SetCanDrawSignal>(
        Token(), [this](const Signals::SetCanDrawSignal& s) { SetCanDraw(s); });
    activePencilSubscription = signalBus->Subscribe<Signals::SetActivePencilSignal>(
        Token(), [this](const Signals::SetActivePencilSignal& s) { SetActivePencil(s); });
    startPositionSubscription = signalBus->Subscribe<Signals::SetStartPositionPencilSignal>(
        Token(), [this](const Signals::SetStartPositionPencilSignal& s) { SetPencilStartPos(s); });
    pencilMoveSubscription = signalBus->Subscribe<Signals::PencilMoveSignal>(
        Token(), [this](const Signals::PencilMoveSignal& s) { SetPencilMove(s); });
}

void DrawerController::Disable()
{
    drawLine.reset();
    signalBus->TryUnsubscribe(canDrawSubscription);
    signalBus->TryUnsubscribe(activePencilSubscription);
    signalBus->TryUnsubscribe(startPositionSubscription);
    signalBus->TryUnsubscribe(pencilMoveSubscription);
}

void DrawerController::OnFixedUpdate()
{
    // canDraw starts false, so this branch runs until a signal allows drawing. Repeating it each
    // step is harmless because the calls set the same state again.
    if (!canDraw) {
        if (LineDrawer* l = line.Get()) {
            l->SetActivePencil(false);
            l->SetCanDraw(false);
            l->ClearPoint();
        }
        return;
    }
    if (drawLine) {
        drawLine->Draw();
    }
}

void DrawerController::SetCanDraw(const Signals::SetCanDrawSignal& signal)
{
    canDraw = signal.Value;
}

void DrawerController::SetActivePencil(const Signals::SetActivePencilSignal& signal)
{
    if (Engine::GameObject* marker = pencil.Get()) {
        marker->SetActive(signal.Value);
    }
}

void DrawerController::SetPencilStartPos(const Signals::SetStartPositionPencilSignal& signal)
{
    if (Engine::GameObject* marker = pencil.Get()) {
        marker->SetActive(true);
        marker->transform().SetPosition(signal.Value);
    }
}

void DrawerController::SetPencilMove(const Signals::PencilMoveSignal& signal)
{
    if (Engine::GameObject* marker = pencil.Get()) {
        Engine::Transform& t = marker->transform();
        // The step is capped, so the marker cannot overshoot: at speed 5 and a step of 0.02 s it
        // moves at most 0.1, and from 0.04 away it lands exactly on the point.
        t.SetPosition(Engine::Vector3::MoveTowards(
            t.Position(), signal.Value, miscParam->PencilMoveSpeed * static_cast<float>(Engine::Time::FixedDeltaTime)));
    }
}

} // namespace GamePlay::Drawer
