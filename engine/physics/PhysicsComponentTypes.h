#pragma once

namespace Engine {

// Registers the physics components for templates and scenes (call once at start-up,
// before templates are read):
//   Rigidbody2D        bodyType ("Dynamic", "Kinematic", "Static"), velocity, angularVelocity,
//                      gravityScale, mass, drag, angularDrag, constraints ("None",
//                      "FreezePositionX", "FreezePositionY", "FreezePosition", "FreezeRotation",
//                      "FreezeAll"), collisionDetectionMode ("Discrete", "Continuous"), simulated
//   BoxCollider2D      size
//   CircleCollider2D   radius
//   EdgeCollider2D     points
//   PolygonCollider2D  points
//   and on every collider: isTrigger, offset, friction, bounciness
void RegisterPhysicsComponentTypes();

} // namespace Engine
