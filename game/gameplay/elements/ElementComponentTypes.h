#pragma once

namespace GamePlay::Elements {

// Registers the level elements' components and enumerations for templates (call once at start-up, before
// templates are read; calling again is harmless):
//   TargetElement, HoleElement, TeleportElement, BoxElement, LightElement, ButtonElement, CoinElement,
//   SwitchElement, ThornElement, GunElement, GateElement, Projectile, PointLightControl
//   ProjectileElement: "Fire", "Ice"; ShootDirection: "Top", "Down", "Left", "Right"
void RegisterElementComponentTypes();

} // namespace GamePlay::Elements
