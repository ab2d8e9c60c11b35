#pragma once

namespace GamePlay::Elements::Player {

// Registers the boy's components for templates: PlayerController, PlayerElement, PlayerSkin. Once, before
// templates are read.
void RegisterPlayerComponentTypes();

} // namespace GamePlay::Elements::Player
