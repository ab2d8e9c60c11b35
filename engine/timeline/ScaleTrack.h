#pragma once

#include "engine/timeline/PropertyTrack.h"

namespace Engine {

// A scale clip: "from" and "to" are a number (the same on every axis) or [x, y, z].
class ScaleClip final : public PropertyClip<Vector3> {
protected:
    void ReadValue(TimelineParams& params, const char* key, Vector3& out) override;
};

// Scales the bound object (its local scale).
class ScaleTrack final : public PropertyTrack<Vector3, ScaleClip> {
public:
    std::optional<PropertyAccess<Vector3>> Find(Object* bound) const override;
};

} // namespace Engine
