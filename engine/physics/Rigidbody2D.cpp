/*
 * Keeps a scene transform and a Box2D body in step. Settings live in the fields and are pushed to
 * the body while one exists, so they outlast it. EnsureBody builds the body from them, and
 * DestroyBody saves the live velocities before tearing it down. Moves made from code go in through
 * SyncFromTransform; BeforeStep and AfterStep bracket a physics step, and the latter writes the
 * result back. The synced position, angle and change stamp tell the two directions apart, so code
 * that writes both sides must update them too. Public angles are degrees, while Box2D and
 * syncedAngle use radians.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Engine {

namespace {

// A body frozen in place weighs this much more, so whatever pushes it stops as at a wall.
constexpr float FrozenMassFactor = 1e6f;

b2BodyType ToBox2D(RigidbodyType2D type)
{
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

std::string FormatVector(Vector2 v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

Vector2 ToVector(b2Vec2 v)
{
    return {v.x, v.y};
}

} // namespace

// Velocities are read through the getters because, while `other` has a body, its fields hold only
// the last values set, not what the simulation has made of them.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) noexcept
    : Component(other), bodyType(other.bodyType), velocity(other.Velocity()), angularVelocity(other.AngularVelocity()),
      gravityScale(other.gravityScale), mass(other.mass), drag(other.drag), angularDrag(other.angularDrag),
      constraints(other.constraints), collisionDetection(other.collisionDetection), simulated(other.simulated)
{
}

Rigidbody2D::~Rigidbody2D()
{
    DestroyBody();
}

// Names the field and its owner for error messages. The id is tested first so that a component not
// on an object gets a fixed text instead of a name.
std::string Rigidbody2D::Describe(const char* field) const
{
    std::string owner = Id().IsNone() ? std::string("a component not on an object") : "'" + Name() + "'";
    return std::string("Rigidbody2D.") + field + " of " + owner;
}

void Rigidbody2D::RequireFinite(const char* field, float value) const
{
    if (!std::isfinite(value)) {
        std::ostringstream s;
        s << Describe(field) << " must be a finite number, got " << value;
        throw ArgumentException(s.str());
    }
}

void Rigidbody2D::RequireFinite(const char* field, Vector2 value) const
{
    if (!value.IsFinite()) {
        throw ArgumentException(Describe(field) + " must be finite, got " + FormatVector(value));
    }
}

// --- settings

void Rigidbody2D::SetBodyType(RigidbodyType2D value)
{
    if (bodyType == value) {
        return;
    }
    bodyType = value;
    if (body != nullptr) {
        body->SetType(ToBox2D(value));
        // Box2D recomputes the mass from the fixtures when the type changes, so the configured
        // mass and any freeze have to be applied again.
        ApplyConstraints();
    }
}

Vector2 Rigidbody2D::Position() const
{
    if (body != nullptr) {
        return ToVector(body->GetPosition());
    }
    if (Id().IsNone()) {
        return {};
    }
    Vector3 p = transform().Position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 value)
{
    RequireFinite("position", value);
    if (Id().IsNone()) {
        return;
    }
    if (body != nullptr) {
        // A turn of the transform made from code since the last step is kept, not overwritten.
        SyncFromTransform();
    }
    Vector3 current = transform().Position();
    transform().SetPosition({value.x, value.y, current.z});
    if (body != nullptr) {
        body->SetTransform(b2Vec2(value.x, value.y), body->GetAngle());
        // Recording the written position and the new stamp, here and in the colliders, keeps this
        // write from being taken later for a separate move of the transform.
        syncedPosition = value;
        syncedStamp = transform().ChangeStamp();
        for (Collider2D* c : attached) {
            c->AcceptTransformStamp();
        }
    }
}

float Rigidbody2D::Rotation() const
{
    if (body != nullptr) {
        return body->GetAngle() * Mathf::Rad2Deg;
    }
    return Id().IsNone() ? 0.0f : transform().EulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees)
{
    RequireFinite("rotation", degrees);
    if (Id().IsNone()) {
        return;
    }
    if (body != nullptr) {
        // A move of the transform made from code since the last step is kept, not overwritten.
        SyncFromTransform();
    }
    Vector3 e = transform().EulerAngles();
    transform().SetEulerAngles({e.x, e.y, degrees});
    if (body != nullptr) {
        body->SetTransform(body->GetPosition(), degrees * Mathf::Deg2Rad);
        // Read back from the body rather than computed again, because later checks compare angles
        // exactly.
        syncedAngle = body->GetAngle();
        syncedStamp = transform().ChangeStamp();
        for (Collider2D* c : attached) {
            c->AcceptTransformStamp();
        }
    }
}

void Rigidbody2D::MovePosition(Vector2 position)
{
    RequireFinite("MovePosition", position);
    // Only stored here; BeforeStep turns it into a velocity. A second call before that step
    // replaces the first, and a target set before the body exists is dropped by EnsureBody.
    moveTarget = position;
}

Vector2 Rigidbody2D::Velocity() const
{
    return body != nullptr ? ToVector(body->GetLinearVelocity()) : velocity;
}

void Rigidbody2D::SetVelocity(Vector2 value)
{
    RequireFinite("velocity", value);
    velocity = value;
    if (body != nullptr) {
        body->SetLinearVelocity(b2Vec2(value.x, value.y));
    }
}

float Rigidbody2D::AngularVelocity() const
{
    return body != nullptr ? body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    RequireFinite("angularVelocity", degreesPerSecond);
    angularVelocity = degreesPerSecond;
    if (body != nullptr) {
        body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    }
}

void Rigidbody2D::SetGravityScale(float value)
{
    RequireFinite("gravityScale", value);
    gravityScale = value;
    if (body != nullptr) {
        body->SetGravityScale(value);
    }
}

void Rigidbody2D::SetMass(float value)
{
    RequireFinite("mass", value);
    if (value <= 0) {
        throw ArgumentOutOfRangeException("mass", Describe("mass") + " must be more than 0");
    }
    mass = value;
    ApplyMass();
}

void Rigidbody2D::SetDrag(float value)
{
    RequireFinite("drag", value);
    if (value < 0) {
        throw ArgumentOutOfRangeException("drag", Describe("drag") + " must be 0 or more");
    }
    drag = value;
    if (body != nullptr) {
        body->SetLinearDamping(value);
    }
}

void Rigidbody2D::SetAngularDrag(float value)
{
    RequireFinite("angularDrag", value);
    if (value < 0) {
        throw ArgumentOutOfRangeException("angularDrag", Describe("angularDrag") + " must be 0 or more");
    }
    angularDrag = value;
    if (body != nullptr) {
        body->SetAngularDamping(value);
    }
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value)
{
    constraints = value;
    ApplyConstraints();
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D value)
{
    collisionDetection = value;
    if (body != nullptr) {
        body->SetBullet(value == CollisionDetectionMode2D::Continuous);
    }
}

void Rigidbody2D::SetSimulated(bool value)
{
    simulated = value;
    if (body != nullptr && body->IsEnabled() != value) {
        body->SetEnabled(value);
    }
}

void Rigidbody2D::ApplyConstraints()
{
    if (body == nullptr) {
        return;
    }
    // Goes before ApplyMass because Box2D resets the mass data when the fixed-rotation flag
    // changes.
    body->SetFixedRotation(FreezeRotation());
    ApplyMass();
}

// Lets Box2D work out mass, centre and inertia from the fixtures, then rescales them to the
// configured mass. Static and kinematic bodies are skipped, since Box2D gives them no mass.
void Rigidbody2D::ApplyMass()
{
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
        return;
    }
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    float target = mass;
    // Needs both axis bits: FreezePositionX alone leaves the mass as it is, while FreezeAll (7)
    // contains both and gets the factor.
    if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePosition)) {
        target *= FrozenMassFactor;
    }
    // Inertia scales with mass. If the fixtures add up to 4 and `mass` is 2, the inertia is
    // halved; with the position frozen the target is 2,000,000 and the ratio 500,000. The test
    // avoids dividing by zero.
    if (data.mass > 0) {
        data.I *= target / data.mass;
    }
    data.mass = target;
    body->SetMassData(&data);
}

// --- world membership

bool Rigidbody2D::CanHost() const
{
    // False while DestroyBody runs, so that colliders being moved elsewhere do not pick this body
    // again.
    return !disabling && IsActiveAndEnabled();
}

// Returns the existing body if there is one, so repeated calls are harmless. Otherwise the new
// body starts from the transform's pose and the stored settings.
b2Body* Rigidbody2D::EnsureBody()
{
    if (body != nullptr) {
        return body;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    Vector3 p = transform().Position();
    float angle = transform().EulerAngles().z * Mathf::Deg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        Log::Exception(ArgumentException(Describe("transform") + ": the position " + FormatVector({p.x, p.y}) +
                                         " is not finite; the body starts at the origin"));
        p = {};
        angle = 0;
    }
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity.Set(velocity.x, velocity.y);
    def.angularVelocity = angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = drag;
    def.angularDamping = angularDrag;
    def.allowSleep = false;
    def.awake = true;
    def.fixedRotation = FreezeRotation();
    def.bullet = collisionDetection == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated;
    def.gravityScale = gravityScale;
    body = world.World().CreateBody(&def);
    world.AddBody(*this);
    Observe(&transform());
    // The body was just built from this pose, so it counts as already synced.
    syncedStamp = transform().ChangeStamp();
    syncedPosition = {p.x, p.y};
    syncedAngle = angle;
    moveTarget.reset();
    moveActive = false;
    // The definition carries no mass, so it is set once the body exists.
    ApplyMass();
    return body;
}

void Rigidbody2D::DestroyBody()
{
    if (body == nullptr) {
        return;
    }
    // Saved while the body is still there, so that a later EnsureBody resumes with the same
    // motion.
    velocity = ToVector(body->GetLinearVelocity());
    angularVelocity = body->GetAngularVelocity() * Mathf::Rad2Deg;
    disabling = true;
    std::vector<Collider2D*> colliders;
    // Swapped into a local list, which leaves `attached` empty and keeps the loops below
    // unaffected by changes to it.
    colliders.swap(attached);
    for (Collider2D* c : colliders) {
        // Done before the body goes, because Box2D destroys a body's fixtures along with it.
        c->ForgetHost();
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.World().DestroyBody(body);
    body = nullptr;
    Observe(nullptr);
    world.RemoveBody(*this);
    // Colliders that stay in the world move to the next body up, or become static.
    for (Collider2D* c : colliders) {
        if (c->IsActiveAndEnabled()) {
            c->Attach();
        }
    }
    disabling = false;
}

void Rigidbody2D::OnEnable()
{
    EnsureBody();
    // Colliders below that moved with another body (or were static) now move with this one.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>()) {
        // Detaches before attaching so that the collider leaves its old host first. Colliders not
        // yet in the world, already on this body, or whose FindHost gives another body are left
        // alone.
        if (c->inWorld && c->host != this && c->FindHost() == this) {
            c->Detach();
            c->Attach();
        }
    }
}

void Rigidbody2D::OnDisable()
{
    DestroyBody();
}

void Rigidbody2D::AddCollider(Collider2D& collider)
{
    if (std::find(attached.begin(), attached.end(), &collider) == attached.end()) {
        attached.push_back(&collider);
    }
}

void Rigidbody2D::RemoveCollider(Collider2D& collider)
{
    std::erase(attached, &collider);
}

// --- stepping

void Rigidbody2D::OnTransformChanged()
{
    PhysicsWorld::Get().MarkDirty(*this);
}

void Rigidbody2D::SyncFromTransform()
{
    uint64_t stamp = transform().ChangeStamp();
    if (stamp == syncedStamp) {
        return;
    }
    // Stored before the finite check, so a bad transform is logged once per change rather than at
    // each sync.
    syncedStamp = stamp;
    Vector3 p = transform().Position();
    float angle = transform().EulerAngles().z * Mathf::Deg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        Log::Exception(ArgumentException(Describe("transform") + ": the position " + FormatVector({p.x, p.y}) +
                                         " is not finite; the body stays where it was"));
        return;
    }
    Vector2 position{p.x, p.y};
    // The stamp can change without the position or z angle changing, for instance after a move in
    // z alone; the body is then left untouched.
    if (position != syncedPosition || angle != syncedAngle) {
        body->SetTransform(b2Vec2(p.x, p.y), angle);
        syncedPosition = position;
        syncedAngle = angle;
    }
}

void Rigidbody2D::BeforeStep(float dt)
{
    if (!body->IsEnabled()) {
        moveTarget.reset();
        return;
    }
    if (moveTarget) {
        // The target becomes the velocity that covers the gap in one step: from x = 1 to x = 3
        // with dt = 0.02 gives 100 units per second. The old velocity is kept for AfterStep to
        // restore.
        velocityBeforeMove = ToVector(body->GetLinearVelocity());
        b2Vec2 to = b2Vec2(moveTarget->x, moveTarget->y) - body->GetPosition();
        body->SetLinearVelocity((1.0f / dt) * to);
        moveTarget.reset();
        moveActive = true;
    }
    if (body->GetType() == b2_dynamicBody) {
        bool fx = HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX);
        bool fy = HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY);
        // Comes after the move so that a frozen axis also cancels that part of the move's
        // velocity. The position is noted for AfterStep to return to.
        if (fx || fy) {
            frozenPosition = ToVector(body->GetPosition());
            b2Vec2 v = body->GetLinearVelocity();
            body->SetLinearVelocity(b2Vec2(fx ? 0.0f : v.x, fy ? 0.0f : v.y));
        }
    }
}

void Rigidbody2D::AfterStep()
{
    if (!body->IsEnabled()) {
        return;
    }
    if (moveActive) {
        moveActive = false;
        // Without this the body would keep travelling at the speed used only to reach the target.
        body->SetLinearVelocity(b2Vec2(velocityBeforeMove.x, velocityBeforeMove.y));
    }
    if (body->GetType() == b2_dynamicBody) {
        bool fx = HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX);
        bool fy = HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY);
        if (fx || fy) {
            b2Vec2 p = body->GetPosition();
            // Contacts can still push the body during the step, so each frozen axis goes back to
            // its noted value while a free one keeps its result. The velocity gained on frozen
            // axes is cleared below for the same reason.
            b2Vec2 held(fx ? frozenPosition.x : p.x, fy ? frozenPosition.y : p.y);
            if (!(held == p)) {
                body->SetTransform(held, body->GetAngle());
            }
            b2Vec2 v = body->GetLinearVelocity();
            body->SetLinearVelocity(b2Vec2(fx ? 0.0f : v.x, fy ? 0.0f : v.y));
        }
    }
    if (body->GetType() == b2_staticBody) {
        return;
    }
    Vector2 position = ToVector(body->GetPosition());
    float angle = body->GetAngle();
    // A body that did not move leaves its transform and change stamp alone.
    if (position == syncedPosition && angle == syncedAngle) {
        return;
    }
    Transform& t = transform();
    Vector3 current = t.Position();
    // Only x and y come from the body; the transform's z is kept, as are its x and y angles below.
    t.SetPosition({position.x, position.y, current.z});
    if (angle != syncedAngle) {
        Vector3 e = t.EulerAngles();
        t.SetEulerAngles({e.x, e.y, angle * Mathf::Rad2Deg});
    }
    syncedPosition = position;
    syncedAngle = angle;
    // Taken after both writes so that it covers them; otherwise the next sync would see the body's
    // own result as a move from code.
    syncedStamp = t.ChangeStamp();
    for (Collider2D* c : attached) {
        c->AcceptTransformStamp();
    }
}

} // namespace Engine
