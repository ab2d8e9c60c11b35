/*
 * Publishes the 2D physics components under string names, tying each property to a getter and
 * setter pair. The three enums get their value names first, then Rigidbody2D lists its properties
 * in one chain. The four colliders share ColliderFields, which adds the common Collider2D
 * properties and hands back the same type object so that the shape's own property can follow. The
 * setters named here include checking ones, such as SetMass, which throws for 0 or less.
 */
#include "engine/physics/PhysicsComponentTypes.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

namespace {
// Returns the reference that the Property chain yields, so a caller can go on adding T's own
// properties. The accessors are Collider2D members, so T has to derive from it. The `template`
// keyword is needed because `type` depends on T.
template <class T> ComponentType<T>& ColliderFields(ComponentType<T>& type)
{
    return type.template Property<bool>("isTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger)
        .template Property<Vector2>("offset", &Collider2D::Offset, &Collider2D::SetOffset)
        .template Property<float>("friction", &Collider2D::Friction, &Collider2D::SetFriction)
        .template Property<float>("bounciness", &Collider2D::Bounciness, &Collider2D::SetBounciness);
}
} // namespace

void RegisterPhysicsComponentTypes()
{
    EnumType<RigidbodyType2D>{
        {"Dynamic", RigidbodyType2D::Dynamic},
        {"Kinematic", RigidbodyType2D::Kinematic},
        {"Static", RigidbodyType2D::Static},
    };
    // The values are bit flags: FreezePosition (3) is X (1) plus Y (2), and FreezeAll (7) adds
    // FreezeRotation (4). Other mixes, such as X with rotation (5), have no name in this list.
    EnumType<RigidbodyConstraints2D>{
        {"None", RigidbodyConstraints2D::None},
        {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
        {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints2D::FreezeAll},
    };
    EnumType<CollisionDetectionMode2D>{
        {"Discrete", CollisionDetectionMode2D::Discrete},
        {"Continuous", CollisionDetectionMode2D::Continuous},
    };

    ComponentType<Rigidbody2D>("Rigidbody2D")
        .Property<RigidbodyType2D>("bodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType)
        .Property<Vector2>("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity)
        .Property<float>("angularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity)
        .Property<float>("gravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale)
        .Property<float>("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass)
        .Property<float>("drag", &Rigidbody2D::Drag, &Rigidbody2D::SetDrag)
        .Property<float>("angularDrag", &Rigidbody2D::AngularDrag, &Rigidbody2D::SetAngularDrag)
        .Property<RigidbodyConstraints2D>("constraints", &Rigidbody2D::Constraints, &Rigidbody2D::SetConstraints)
        .Property<CollisionDetectionMode2D>("collisionDetectionMode", &Rigidbody2D::CollisionDetectionMode,
                                            &Rigidbody2D::SetCollisionDetectionMode)
        .Property<bool>("simulated", &Rigidbody2D::Simulated, &Rigidbody2D::SetSimulated);

    // A named variable, unlike the Rigidbody2D chain above, because ColliderFields takes a
    // non-const reference, which a temporary cannot bind to.
    ComponentType<BoxCollider2D> box("BoxCollider2D");
    ColliderFields(box).Property<Vector2>("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);

    ComponentType<CircleCollider2D> circle("CircleCollider2D");
    ColliderFields(circle).Property<float>("radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius);

    ComponentType<EdgeCollider2D> edge("EdgeCollider2D");
    ColliderFields(edge).Property<std::vector<Vector2>>("points", &EdgeCollider2D::Points, &EdgeCollider2D::SetPoints);

    ComponentType<PolygonCollider2D> polygon("PolygonCollider2D");
    ColliderFields(polygon).Property<std::vector<Vector2>>("points", &PolygonCollider2D::Points,
                                                           &PolygonCollider2D::SetPoints);
}

} // namespace Engine
