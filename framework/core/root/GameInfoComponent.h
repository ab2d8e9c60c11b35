#pragma once

#include "engine/scene/Component.h"

namespace Kelvane::Scripts {

// The version label: writes VantorVersion::FullInfo into the text of its own object when it starts, then
// switches its object off.
class GameInfoComponent : public Engine::Component {
public:
    void Start() override;
};

} // namespace Kelvane::Scripts
