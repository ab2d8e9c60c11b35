#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Clips its object's subtree to the object's rectangle (its screen-aligned box): nothing below
// it is drawn outside, and the pointer hits nothing below it outside. A scroll view's viewport
// carries one.
class RectMask2D : public Component {
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
    static void RegisterType();
};

} // namespace Engine
