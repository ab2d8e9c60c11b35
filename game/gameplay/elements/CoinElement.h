#pragma once

#include "game/gameplay/elements/Element.h"

namespace GamePlay::Elements {

// A coin of a bonus level: the boy collects it. What follows the touch is the boy's; the element only
// names itself.
class CoinElement : public Common::Element {
public:
    CoinElement() = default;
    CoinElement(const CoinElement& other) = default;

    void InitElement() override { SetElement(Common::ElementType::Coin); }
};

} // namespace GamePlay::Elements
