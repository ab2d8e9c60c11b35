#pragma once

namespace Systems {

// What the screens and popups ask of the game scene's level system: build the current level again (a replay, or
// the level that has just become current). The build starts at once and goes on over the next frames. Bound in
// the game scene's container.
class ILevelSystem {
public:
    virtual ~ILevelSystem() = default;

    virtual void ReGenerateLevel() = 0;
};

} // namespace Systems
