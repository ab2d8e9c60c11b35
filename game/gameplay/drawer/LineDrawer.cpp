/*
 * Stores the drawn path in a line renderer and extends it from where the pencil's body really is,
 * not from the finger. The drawing strategy steers the pencil through SetPencilVelocity at physics
 * steps, Update samples the pencil's position on rendered frames, and LastPoint gives the strategy
 * the end from which it measures its next move. The canDraw flag joins the two sides: the strategy
 * sets it and Update obeys it.
 */
#include "game/gameplay/drawer/LineDrawer.h"

#include "engine/core/ColorUtility.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/model/signals/GenerateLevelSignal.h"

#include <string>

namespace GamePlay::Drawer {

namespace {
// Round ends; the corners of a line sampled every MaxRangeToAddLine are too short to need joins.
constexpr int CornerVertices = 0;
constexpr int EndCapVertices = 5;
} // namespace

void LineDrawer::Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
                      std::shared_ptr<BlueprintLocal::PencilColorDataBlueprint> pencilColors,
                      std::shared_ptr<GameData::UserLocalData> userLocalData)
{
    miscParamBlueprint = std::move(misc);
    pencilColorDataBlueprint = std::move(pencilColors);
    localData = std::move(userLocalData);
    InitLine();
}

void LineDrawer::InitLine()
{
    Engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) {
        return;
    }
    if (miscParamBlueprint) {
        line->SetStartWidth(miscParamBlueprint->LineWidth);
        line->SetEndWidth(miscParamBlueprint->LineWidth);
    }
    line->SetNumCornerVertices(CornerVertices);
    line->SetNumCapVertices(EndCapVertices);
    line->SetTextureMode(Engine::LineTextureMode::Tile);
    line->SetUseWorldSpace(true);
    // Guarantees a position 0 for LastPoint to read, and leaves positions that the renderer
    // already has alone.
    if (line->PositionCount() == 0) {
        line->SetPositionCount(1);
    }
}

int LineDrawer::PointCount() const
{
    const Engine::LineRenderer* line = lineRenderer.Get();
    // Zero stands for a missing renderer, so a test for exactly one point, as in
    // SetStartPositionPencil, fails without it.
    return line != nullptr ? line->PositionCount() : 0;
}

Engine::Vector3 LineDrawer::LastPoint() const
{
    const Engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr || line->PositionCount() == 0) {
        return {};
    }
    return line->GetPosition(line->PositionCount() - 1);
}

Engine::Vector3 LineDrawer::GetPoint(int index) const
{
    // The index is passed on as it is, so callers keep it within 0 to PointCount() - 1.
    return lineRenderer.Checked().GetPosition(index);
}

void LineDrawer::SetFirstPoint(Engine::Vector3 point)
{
    Engine::LineRenderer& line = lineRenderer.Checked();
    if (line.PositionCount() == 0) {
        line.SetPositionCount(1);
    }
    line.SetPosition(0, point);
}

void LineDrawer::AddPoint(Engine::Vector3 point)
{
    Engine::LineRenderer& line = lineRenderer.Checked();
    // The list must grow before the write, since the new slot does not exist until then: a count
    // of 1 becomes 2 and the point goes to index 1.
    line.SetPositionCount(line.PositionCount() + 1);
    line.SetPosition(line.PositionCount() - 1, point);
}

void LineDrawer::ClearPoint()
{
    if (Engine::LineRenderer* line = lineRenderer.Get()) {
        // Cutting the count to 1 drops the later points but keeps position 0, the start of the
        // path.
        line->SetPositionCount(1);
    }
}

void LineDrawer::SetActivePencil(bool active)
{
    if (PencilDrawer* p = pencil.Get()) {
        p->gameObject().SetActive(active);
    }
}

void LineDrawer::SetPencilOnLastPoint()
{
    PencilDrawer* p = pencil.Get();
    // A hidden pencil is not moved, so a caller has to show it first, as OnPreDraw does.
    if (p != nullptr && p->IsActiveAndEnabled()) {
        p->transform().SetPosition(LastPoint());
    }
}

void LineDrawer::SetPencilVelocity(Engine::Vector3 velocity)
{
    if (PencilDrawer* p = pencil.Get()) {
        p->SetVelocity(velocity);
    }
}

void LineDrawer::SetLineRendererColor()
{
    Engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr || !pencilColorDataBlueprint || !localData) {
        return;
    }
    const int decoration = localData->CurrentDecorationID;
    const BlueprintLocal::PencilColorData* record = pencilColorDataBlueprint->TryGetValue(decoration);
    if (record == nullptr) {
        // Reported, not thrown: this runs inside the level's announcement, whose other listeners must still run.
        Engine::Log::Error("LineDrawer: decoration " + std::to_string(decoration) +
                           " has no PencilColorData record; the line keeps its colour. Add a row for it to "
                           "PencilColorData.");
        return;
    }
    Engine::Color color;
    // A colour that fails to parse touches neither end, so the line never gets two different ends
    // from here.
    if (Engine::ColorUtility::TryParseHtmlString("#" + record->Color, color)) {
        line->SetStartColor(color);
        line->SetEndColor(color);
    }
}

void LineDrawer::Enable()
{
    generateLevelSubscription =
        signalBus->Subscribe<Signals::GenerateLevelSignal>(Token(), [this] { SetLineRendererColor(); });
    // Level signals sent while the component was off were not received, so the colour is brought
    // up to date here.
    SetLineRendererColor();
    SetActivePencil(false);
    ClearPoint();
}

void LineDrawer::Disable()
{
    signalBus->TryUnsubscribe(generateLevelSubscription);
}

void LineDrawer::Update()
{
    // Between strokes the pencil may be moved or parked without leaving points behind.
    if (!canDraw || !miscParamBlueprint) {
        return;
    }
    const PencilDrawer* p = pencil.Get();
    if (p == nullptr) {
        return;
    }
    const Engine::Vector3 at = p->transform().Position();
    // At most one point is added per frame, at the pencil itself with nothing filled in between:
    // with a spacing of 0.2 and a pencil 0.5 away, a single point is added 0.5 from the last.
    if (Engine::Vector3::Distance(at, LastPoint()) >= miscParamBlueprint->MaxRangeToAddLine) {
        AddPoint(at);
    }
}

void LineDrawer::RegisterType()
{
    Engine::ComponentType<LineDrawer>("LineDrawer")
        .Field("lineRenderer", &LineDrawer::lineRenderer)
        .Field("pencil", &LineDrawer::pencil);
}

} // namespace GamePlay::Drawer
