#pragma once

#include "game/gameplay/elements/Element.h"

namespace GamePlay::Elements {

// A hole in the floor: the boy falls in and loses. What follows the touch is the boy's; the element only
// names itself.
class HoleElement : public Common::Element {
public:
    HoleElement() = default;
    HoleElement(const HoleElement& other) = default;

    void InitElement() override { SetElement(Common::ElementType::Hole); }
};

} // namespace GamePlay::Elements
