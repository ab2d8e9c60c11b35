#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TransformObserver.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class b2Body;

namespace Engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Axes a dynamic body keeps still. Frozen position axes are held exactly where they
// are: the body stays dynamic, so it keeps its contacts (walls it leans on, triggers it
// sits in) and pushed bodies stop at it as at a wall.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b)
{
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag)
{
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Continuous keeps a fast body from passing through other dynamic bodies (static ones
// are always swept).
enum class CollisionDetectionMode2D { Discrete, Continuous };

// A 2D rigid body: the object (and the colliders on it and below it) moves as the
// simulation says, and the transform receives its position and z rotation after every
// physics step. Moving the transform from code teleports the body at the next step (or
// query). Values set while the body is not in the world are kept and applied when it
// enters. Sleeping is off: every body is simulated every step. Main thread only.
class Rigidbody2D : public Component, private TransformObserver {
public:
    Rigidbody2D() = default;
    // A copy has the same settings and is not in the world.
    Rigidbody2D(const Rigidbody2D& other) noexcept;
    Rigidbody2D& operator=(const Rigidbody2D&) = delete;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D value);

    // World position of the body (the transform's after the last step).
    Vector2 Position() const;
    // Teleports the body and its transform at once.
    void SetPosition(Vector2 value);
    // Z rotation in degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    // Moves the body to `position` during the next physics step (through its velocity,
    // so it collides on the way); a kinematic body's usual way to move.
    void MovePosition(Vector2 position);

    // Units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 value);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Multiplies the world's gravity for this body (1 by default).
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float value);
    // Kilograms; more than 0 (1 by default).
    float Mass() const { return mass; }
    void SetMass(float value);
    // Linear and angular damping; 0 or more.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    RigidbodyConstraints2D Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints2D value);
    bool FreezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation); }
    CollisionDetectionMode2D CollisionDetectionMode() const { return collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D value);
    // A body that is not simulated keeps its settings but takes no part in the world:
    // no motion, no contacts (touching pairs end), no query hits.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool value);

    // The colliders that move with this body.
    const std::vector<Collider2D*>& AttachedColliders() const { return attached; }
    bool IsInWorld() const { return body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    std::string Describe(const char* field) const;
    void RequireFinite(const char* field, float value) const;
    void RequireFinite(const char* field, Vector2 value) const;
    // Creates the Box2D body (once) and joins the world.
    b2Body* EnsureBody();
    void DestroyBody();
    bool CanHost() const;
    // Mass and inertia from the colliders, scaled to `mass` (much heavier while frozen).
    void ApplyMass();
    void ApplyConstraints();
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // Transform moved from code: teleport.
    void SyncFromTransform();
    // TransformObserver: queue a sync (the body's own write-back does not).
    void OnTransformChanged() override;
    void OnLayerChanged() override {}
    void BeforeStep(float dt);
    void AfterStep();

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    Vector2 velocity;
    float angularVelocity = 0; // degrees per second
    float gravityScale = 1;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
    bool simulated = true;

    // --- world state (not copied)
    b2Body* body = nullptr;
    std::vector<Collider2D*> attached;
    bool disabling = false;
    int worldIndex = -1;
    bool syncQueued = false;
    uint64_t syncedStamp = 0;
    Vector2 syncedPosition;
    float syncedAngle = 0; // radians
    std::optional<Vector2> moveTarget;
    bool moveActive = false;
    Vector2 velocityBeforeMove;
    Vector2 frozenPosition;
};

} // namespace Engine
