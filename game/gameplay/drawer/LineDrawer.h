#pragma once

#include "engine/core/Math.h"
#include "engine/di/SignalSubscription.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/drawer/PencilDrawer.h"
#include "game/gameplay/update/GameUpdate.h"
#include "game/model/blueprint/MiscParamBlueprint.h"
#include "game/model/blueprint/PencilColorDataBlueprint.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>

namespace GamePlay::Drawer {

// The drawn line and its pencil. The line is the renderer's positions in world space: position 0 is the
// start of the boy's path (his place while he stands), the last one its end; there is always at least one.
// While CanDraw (a stroke is being drawn) and the component is switched on, every rendered frame adds the
// pencil's position as a new point once the pencil is MaxRangeToAddLine or more from the last point, so
// points lie about one spacing apart along the pencil's way.
//
// The line takes the equipped decoration's colour ("#" + its PencilColorData colour as an HTML colour) when
// it is switched on and at every GenerateLevelSignal while it is on; a decoration without a colour record,
// or a colour that does not parse, leaves the colour as it was (the first is logged as an error).
// Template fields: "lineRenderer" and "pencil" (the PencilDrawer of the template's pencil object).
class LineDrawer : public GameUpdate {
public:
    LineDrawer() = default;
    LineDrawer(const LineDrawer& other) : GameUpdate(other), lineRenderer(other.lineRenderer), pencil(other.pencil) {}

    // Keeps the tables and the player's record, then InitLine.
    void Init(std::shared_ptr<BlueprintLocal::MiscParamBlueprint> misc,
              std::shared_ptr<BlueprintLocal::PencilColorDataBlueprint> pencilColors,
              std::shared_ptr<GameData::UserLocalData> userLocalData);
    // This class's Init first: the base's completes the injection, which runs a waiting Enable at once, and
    // Enable needs what this Init brings. (Declared after Init, so that the name finds this class's Init.)
    using InjectInit = Engine::InjectMethods<&LineDrawer::Init, &GameUpdate::Init>;

    // False: no stroke is being drawn.
    bool CanDraw() const { return canDraw; }
    void SetCanDraw(bool value) { canDraw = value; }

    int PointCount() const;
    Engine::Vector3 LastPoint() const;
    Engine::Vector3 GetPoint(int index) const;
    void SetFirstPoint(Engine::Vector3 point);
    void AddPoint(Engine::Vector3 point);
    // Back to the one first point.
    void ClearPoint();

    PencilDrawer* Pencil() const { return pencil.Get(); }
    Engine::LineRenderer* LineRenderer() const { return lineRenderer.Get(); }
    // Shows or hides the pencil's object.
    void SetActivePencil(bool active);
    // Puts the pencil on the line's end, while the pencil is active and enabled.
    void SetPencilOnLastPoint();
    void SetPencilVelocity(Engine::Vector3 velocity);
    void SetLineRendererColor();

    void Enable() override;
    void Disable() override;
    void Update() override;

    static void RegisterType();

private:
    // Widths, joins and caps, tiled texture, world space.
    void InitLine();

    Engine::Handle<Engine::LineRenderer> lineRenderer;
    Engine::Handle<PencilDrawer> pencil;
    bool canDraw = false;
    std::shared_ptr<BlueprintLocal::MiscParamBlueprint> miscParamBlueprint;
    std::shared_ptr<BlueprintLocal::PencilColorDataBlueprint> pencilColorDataBlueprint;
    std::shared_ptr<GameData::UserLocalData> localData;
    Engine::SignalSubscription generateLevelSubscription;
};

} // namespace GamePlay::Drawer
