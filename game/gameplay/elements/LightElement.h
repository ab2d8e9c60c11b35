#pragma once

#include "game/gameplay/elements/Element.h"

namespace GamePlay::Elements {

// A light pickup: on night levels it widens the boy's light (the boy hides it when he takes it). What follows the touch
// is the boy's; the element only names itself.
class LightElement : public Common::Element {
public:
    LightElement() = default;
    LightElement(const LightElement& other) = default;

    void InitElement() override { SetElement(Common::ElementType::Light); }
};

} // namespace GamePlay::Elements
