#pragma once

#include "engine/timeline/PropertyTrack.h"

namespace Engine {

// Which position a position track moves.
enum class PositionSpace {
    Local,    // the transform's local position
    World,    // the transform's world position
    Anchored, // a rect transform's anchored position (x, y of the clip values)
};

// Moves the bound object. Track params: {"space": "Local" | "World" | "Anchored"} (Local unless
// set); clip params: {"from": [x, y, z], "to": [x, y, z], "ease": ...}.
class PositionTrack final : public PropertyTrack<Vector3> {
public:
    PositionSpace Space() const { return space; }
    void SetSpace(PositionSpace value) { space = value; }

    void ReadSettings(TimelineParams& params) override;
    std::optional<PropertyAccess<Vector3>> Find(Object* bound) const override;

private:
    PositionSpace space = PositionSpace::Local;
};

} // namespace Engine
