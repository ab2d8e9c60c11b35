#pragma once

#include "engine/timeline/PropertyTrack.h"

namespace Engine {

// Fades the bound object: the alpha of its canvas group, image or sprite renderer (any type
// registered with PropertyBindings::RegisterAlpha). Clip params: {"from": 0, "to": 1, "ease": ...}.
class AlphaTrack final : public PropertyTrack<float> {
public:
    std::optional<PropertyAccess<float>> Find(Object* bound) const override;
};

} // namespace Engine
