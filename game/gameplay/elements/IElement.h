#pragma once

#include "game/gameplay/elements/ElementType.h"

namespace GamePlay::Elements::Common {

// A level object as the boy sees it when he touches it: its collider's object carries one of these, and
// GetElement tells what the touch means (see ElementType).
class IElement {
public:
    virtual ~IElement() = default;
    virtual ElementType GetElement() const = 0;
    virtual void SetElement(ElementType value) = 0;
};

} // namespace GamePlay::Elements::Common
