#pragma once

namespace GamePlay::Elements::Common {

// The kinds of projectile a gun fires.
enum class ProjectileElement {
    Fire = 0,
    Ice = 1,
};

} // namespace GamePlay::Elements::Common
