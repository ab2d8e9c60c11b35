/*
 * Keeps a collider in step with the Box2D world. Attach puts it on the body of the nearest hosting
 * Rigidbody2D up the hierarchy, or on a static body of its own, and CreateFixtures has the derived
 * class describe its shapes to a sink that maps them into that body's frame. Transform and layer
 * changes only mark the collider dirty; Sync does the work, from refiltering to a full reattach.
 * Fixtures have to go before their body does, and a host's mass is applied again after its
 * collider's fixtures were rebuilt.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/detail/PolygonShapes.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <sstream>

namespace Engine {

namespace {

// Takes the shapes of a collider in its local space and keeps them as Box2D shapes in
// the frame of the body they go on.
class BodyFrameShapes final : public Collider2D::ShapeSink {
public:
    BodyFrameShapes(const float* m, float radiusScale) : m(m), radiusScale(radiusScale) {}

    // A circle cannot become an ellipse, so only its centre goes through the full mapping; the
    // radius takes one scale factor.
    void AddCircle(Vector2 center, float radius) override
    {
        Vector2 c = Map(center);
        float r = radius * radiusScale;
        if (!c.IsFinite() || !std::isfinite(r) || r < 0) {
            invalid = true;
            return;
        }
        b2CircleShape s;
        s.m_p.Set(c.x, c.y);
        s.m_radius = r;
        circles.push_back(s);
    }

    void AddPolygon(const std::vector<Vector2>& points) override
    {
        std::vector<Vector2> mapped;
        mapped.reserve(points.size());
        for (Vector2 p : points) {
            Vector2 q = Map(p);
            if (!q.IsFinite()) {
                invalid = true;
                return;
            }
            mapped.push_back(q);
        }
        // Cleaning and testing happen after the mapping because the object's scale decides whether
        // vertices end up too close together for Box2D.
        mapped = Detail::CleanOutline(mapped);
        if (Detail::IsBox2DPolygon(mapped)) {
            AddConvex(mapped);
            return;
        }
        // An outline that Box2D cannot take as one polygon is split into triangles. A bad triangle
        // only sets `invalid`; the others are still added.
        auto triangles = Detail::Triangulate(mapped);
        if (triangles.empty()) {
            invalid = true;
        }
        for (auto& t : triangles) {
            std::vector<Vector2> tri(t.begin(), t.end());
            if (Detail::IsBox2DPolygon(tri)) {
                AddConvex(tri);
            } else {
                invalid = true;
            }
        }
    }

    void AddEdge(Vector2 a, Vector2 b) override
    {
        Vector2 p = Map(a);
        Vector2 q = Map(b);
        if (!p.IsFinite() || !q.IsFinite() || Vector2::Distance(p, q) < Detail::MinVertexDistance) {
            invalid = true;
            return;
        }
        b2EdgeShape e;
        e.SetTwoSided(b2Vec2(p.x, p.y), b2Vec2(q.x, q.y));
        edges.push_back(e);
    }

    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> polygons;
    std::vector<b2EdgeShape> edges;
    bool invalid = false;

private:
    // The matrix is stored by columns: m[0], m[1] is where the local x axis goes, m[2], m[3] the y
    // axis, and m[4], m[5] the translation.
    Vector2 Map(Vector2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }

    // Callers pass only points that IsBox2DPolygon accepted; the fixed array has no bounds check
    // of its own.
    void AddConvex(const std::vector<Vector2>& points)
    {
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < points.size(); ++i) {
            v[i].Set(points[i].x, points[i].y);
        }
        b2PolygonShape s;
        // Set builds the convex hull itself, so the reversed order that a mirroring scale produces
        // does no harm.
        s.Set(v, static_cast<int32>(points.size()));
        polygons.push_back(s);
    }

    // Borrowed: the caller's array has to outlive the sink.
    const float* m;
    float radiusScale;
};

std::string FormatVector(Vector2 v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

std::string ShortTypeName(const Component& c)
{
    std::string name = Detail::DemangledTypeName(typeid(c));
    // "Engine::BoxCollider2D" becomes "BoxCollider2D"; a name without a scope is returned whole.
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// World pose of a transform as a Box2D body sees it: x, y and the z rotation.
bool PoseOf(const Transform& t, b2Vec2& position, float& angle)
{
    // The outputs are written even when the result is false, so callers must test it before using
    // them. Degrees become radians: 90 gives about 1.571.
    Vector3 p = t.Position();
    float degrees = t.EulerAngles().z;
    position.Set(p.x, p.y);
    angle = degrees * Mathf::Deg2Rad;
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle);
}

} // namespace

// Copies the settings only. Body, host, fixtures and world membership stay with the original, and
// the copy gets its own when it is attached.
Collider2D::Collider2D(const Collider2D& other) noexcept
    : Component(other), isTrigger(other.isTrigger), offset(other.offset), friction(other.friction),
      bounciness(other.bounciness)
{
}

Collider2D::~Collider2D()
{
    Detach();
    PhysicsWorld::Get().ForgetCollider(this);
}

std::string Collider2D::Describe(const char* field) const
{
    // Gives text such as "BoxCollider2D.size of 'Crate'" for error messages; a component without
    // an id has no object name to show.
    std::string owner = Id().IsNone() ? std::string("a component not on an object") : "'" + Name() + "'";
    return ShortTypeName(*this) + "." + field + " of " + owner;
}

void Collider2D::RequireFinite(const char* field, float value) const
{
    if (!std::isfinite(value)) {
        std::ostringstream s;
        s << Describe(field) << " must be a finite number, got " << value;
        throw ArgumentException(s.str());
    }
}

void Collider2D::RequireFinite(const char* field, Vector2 value) const
{
    if (!value.IsFinite()) {
        throw ArgumentException(Describe(field) + " must be finite, got " + FormatVector(value));
    }
}

void Collider2D::RequireNonNegative(const char* field, float value) const
{
    // Finiteness is tested first because NaN < 0 is false and NaN would slip through the range
    // test below.
    RequireFinite(field, value);
    if (value < 0) {
        std::ostringstream s;
        s << Describe(field) << " must be 0 or more, got " << value;
        throw ArgumentOutOfRangeException(field, s.str());
    }
}

void Collider2D::SetIsTrigger(bool value)
{
    // Rebuilding the fixtures ends their current contacts, so an unchanged value must not get that
    // far.
    if (isTrigger == value) {
        return;
    }
    isTrigger = value;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 value)
{
    RequireFinite("offset", value);
    if (offset == value) {
        return;
    }
    offset = value;
    ShapeChanged();
}

void Collider2D::SetFriction(float value)
{
    RequireNonNegative("friction", value);
    friction = value;
    // Friction does not affect the outline or the mass, so the fixtures are updated in place. With
    // none attached, the stored value is used when CreateFixtures runs.
    for (b2Fixture* f : fixtures) {
        f->SetFriction(value);
    }
}

void Collider2D::SetBounciness(float value)
{
    RequireNonNegative("bounciness", value);
    bounciness = value;
    for (b2Fixture* f : fixtures) {
        f->SetRestitution(value);
    }
}

bool Collider2D::OverlapPoint(Vector2 point) const
{
    if (!point.IsFinite()) {
        throw ArgumentException(Describe("OverlapPoint") + ": the point must be finite, got " + FormatVector(point));
    }
    // Brings pending transform changes into the world first, so that the test sees the collider
    // where its object is now. A collider without fixtures contains no point.
    Physics2D::SyncTransforms();
    for (b2Fixture* f : fixtures) {
        if (f->TestPoint(b2Vec2(point.x, point.y))) {
            return true;
        }
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const
{
    return PhysicsWorld::Get().IsTouching(*this, other);
}

void Collider2D::OnEnable()
{
    Attach();
}

void Collider2D::OnDisable()
{
    Detach();
}

void Collider2D::ShapeChanged()
{
    // Outside the world there is nothing to rebuild: Attach reads the current settings when it
    // runs.
    if (!inWorld) {
        return;
    }
    DestroyFixtures();
    CreateFixtures();
    if (host != nullptr) {
        host->ApplyMass();
    }
}

Rigidbody2D* Collider2D::FindHost() const
{
    // The search starts at the collider's own object, so a usable body there wins over one on a
    // parent. Bodies that cannot host are passed over, and null means the collider needs a static
    // body.
    for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
        for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>()) {
            if (rb->CanHost()) {
                return rb;
            }
        }
    }
    return nullptr;
}

void Collider2D::Attach()
{
    // Makes a second call harmless; otherwise the collider would be registered twice and lose
    // track of its first body.
    if (inWorld || IsDestroyed()) {
        return;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    cachedId = Id();
    ownObject = Handle<GameObject>(&gameObject());
    layer = gameObject().Layer();
    if (Rigidbody2D* rb = FindHost()) {
        body = rb->EnsureBody();
        host = rb;
        ownsBody = false;
        // An empty handle means the body sits on the collider's own object; Sync relies on this to
        // tell who reports a bad position.
        hostObject = &rb->gameObject() == &gameObject() ? Handle<GameObject>() : Handle<GameObject>(&rb->gameObject());
        rb->AddCollider(*this);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        float angle = 0;
        if (!PoseOf(transform(), def.position, angle)) {
            Log::Exception(ArgumentException(Describe("transform") + ": the position " +
                                             FormatVector(transform().Position()) +
                                             " is not finite; the collider stays out of the simulation until it is"));
            // Box2D asserts on a non-finite position or angle, so the body is made at the origin
            // and waits there for a usable transform.
            def.position.SetZero();
            angle = 0;
        }
        def.angle = angle;
        body = world.World().CreateBody(&def);
        host = nullptr;
        ownsBody = true;
        hostObject.Reset();
    }
    inWorld = true;
    receiversSeenAt = UINT64_MAX; // the body's object may be another one now
    world.AddCollider(*this);
    Observe(&transform());
    CreateFixtures();
    // Records the transform these fixtures were built from, so that Sync skips the collider until
    // the stamp changes.
    syncedStamp = transform().ChangeStamp();
    if (host != nullptr) {
        host->ApplyMass();
    }
}

void Collider2D::Detach()
{
    if (!inWorld) {
        return;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    // Fixtures go first, while body, host and world membership are still in place for the contact
    // ends that this reports.
    DestroyFixtures();
    if (ownsBody && body != nullptr) {
        world.World().DestroyBody(body);
    }
    body = nullptr;
    ownsBody = false;
    inWorld = false;
    Observe(nullptr);
    world.RemoveCollider(*this);
    // The member is cleared before the host is called, so the collider no longer points to it
    // during those calls. A host that is itself being disabled is spared the mass update.
    if (Rigidbody2D* h = host) {
        host = nullptr;
        h->RemoveCollider(*this);
        if (!h->disabling) {
            h->ApplyMass();
        }
    }
    hostObject.Reset();
}

// The host's side of Detach: it neither calls back into the host nor destroys the body, which
// belongs to the host. With `inWorld` false, a later Attach can start afresh.
void Collider2D::ForgetHost()
{
    // The host's body is about to go: end the contacts while this collider is whole.
    DestroyFixtures();
    body = nullptr;
    host = nullptr;
    inWorld = false;
    hostObject.Reset();
    Observe(nullptr);
    PhysicsWorld::Get().RemoveCollider(*this);
}

// Expresses the object's world matrix in the body's frame. An object at (5, 3) with scale 2 on an
// unrotated body at (4, 3) gives {2, 0, 0, 2, 1, 0}. Without a body, the object's own origin and
// angle 0 are used. False means that some entry is not finite.
bool Collider2D::ComputeMapping(float out[6]) const
{
    const Transform& t = transform();
    const Matrix4x4& m = t.LocalToWorldMatrix();
    Vector2 origin{m.m[0][3], m.m[1][3]};
    Vector2 ex{m.m[0][0], m.m[1][0]};
    Vector2 ey{m.m[0][1], m.m[1][1]};
    b2Vec2 bp = body != nullptr ? body->GetPosition() : b2Vec2(origin.x, origin.y);
    float angle = body != nullptr ? body->GetAngle() : 0;
    float c = std::cos(angle);
    float s = std::sin(angle);
    // Rotate by -angle into the body's frame.
    auto toBody = [&](Vector2 v) { return Vector2{c * v.x + s * v.y, -s * v.x + c * v.y}; };
    Vector2 colX = toBody(ex);
    Vector2 colY = toBody(ey);
    Vector2 tr = toBody(origin - Vector2{bp.x, bp.y});
    out[0] = colX.x;
    out[1] = colX.y;
    out[2] = colY.x;
    out[3] = colY.y;
    out[4] = tr.x;
    out[5] = tr.y;
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(out[i])) {
            return false;
        }
    }
    return true;
}

void Collider2D::CreateFixtures()
{
    if (body == nullptr) {
        return;
    }
    float m[6];
    bool ok = ComputeMapping(m);
    // Kept so that Sync can tell whether a later transform really changes the shapes relative to
    // the body.
    std::copy(m, m + 6, mapping);
    Vector3 scale = transform().LossyScale();
    // Scale (2, -3) gives a radius factor of 3: the sign is dropped, since a mirrored circle is
    // still a circle.
    BodyFrameShapes shapes(m, std::max(std::fabs(scale.x), std::fabs(scale.y)));
    if (ok) {
        BuildShapes(shapes);
    }
    if (!ok || shapes.invalid) {
        // The flag keeps rebuilds, which may come with each change of scale, from repeating the
        // warning.
        if (!warnedShapes) {
            warnedShapes = true;
            Log::Warning(ShortTypeName(*this) + " on '" + Name() +
                         "': a shape is degenerate, too small or not finite for the physics engine and is left out "
                         "(check the collider's size or points and the object's scale)");
        }
    }
    b2FixtureDef def;
    def.density = 1;
    def.friction = friction;
    def.restitution = bounciness;
    def.isSensor = isTrigger;
    def.filter.groupIndex = static_cast<int16>(layer); // for the world's contact filter
    // Leads from a fixture back to its collider. It is a plain address, so the fixtures must not
    // outlive this object; the destructor's Detach sees to that.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        // CreateFixture clones the shape, so the sink's local copies may go away afterwards.
        fixtures.push_back(body->CreateFixture(&def));
    };
    for (auto& s : shapes.circles) {
        add(s);
    }
    for (auto& s : shapes.polygons) {
        add(s);
    }
    for (auto& s : shapes.edges) {
        add(s);
    }
}

void Collider2D::DestroyFixtures()
{
    // Without a body, the pointers may refer to fixtures that went with it, so they are only
    // dropped.
    if (body == nullptr) {
        fixtures.clear();
        return;
    }
    // Box2D reports the end of every touching contact from inside DestroyFixture.
    std::vector<b2Fixture*> dying;
    // Emptying the member first means that code run by those reports finds no pointers to fixtures
    // already destroyed.
    dying.swap(fixtures);
    for (b2Fixture* f : dying) {
        body->DestroyFixture(f);
    }
}

void Collider2D::Refilter()
{
    for (b2Fixture* f : fixtures) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = static_cast<int16>(layer);
        f->SetFilterData(filter); // refilters the fixture's contacts
    }
    // Refilter touches the proxies but does not make the next step look for new pairs at
    // its start; a teleport in place does, so pairs allowed again begin at the next step.
    if (!fixtures.empty() && !body->GetWorld()->IsLocked()) {
        body->SetTransform(body->GetPosition(), body->GetAngle());
    }
}

void Collider2D::OnTransformChanged()
{
    PhysicsWorld::Get().MarkDirty(*this);
}

void Collider2D::OnLayerChanged()
{
    PhysicsWorld::Get().MarkDirty(*this);
}

void Collider2D::AcceptTransformStamp()
{
    // Marks the current transform as already handled, so the next Sync stops after its layer check
    // and neither moves the body nor rebuilds shapes.
    syncedStamp = transform().ChangeStamp();
}

void Collider2D::Sync()
{
    // The layer is compared before the stamp, because the early return for an unchanged transform
    // would otherwise skip it.
    int currentLayer = gameObject().Layer();
    if (currentLayer != layer) {
        layer = currentLayer;
        Refilter();
    }
    uint64_t stamp = transform().ChangeStamp();
    if (stamp == syncedStamp) {
        return;
    }
    // Stored before the checks below, so a transform that fails them is reported once per change,
    // not at each Sync.
    syncedStamp = stamp;
    // Moved in the hierarchy: the body to move with may have changed.
    if (FindHost() != host) {
        Detach();
        Attach();
        return;
    }
    // The static body follows its object before the mapping is computed. A plain move or z
    // rotation then leaves the mapping as it was: after a 90 degree turn the x axis (0, 1) maps
    // back to (1, 0), and the fixtures stay.
    if (ownsBody) {
        b2Vec2 position;
        float angle;
        if (!PoseOf(transform(), position, angle)) {
            Log::Exception(ArgumentException(Describe("transform") + ": the position " +
                                             FormatVector(transform().Position()) +
                                             " is not finite; the collider stays where it was"));
            return;
        }
        if (!(position == body->GetPosition()) || angle != body->GetAngle()) {
            body->SetTransform(position, angle);
        }
    }
    float m[6];
    if (!ComputeMapping(m)) {
        // A non-finite transform keeps the shapes it had. A non-finite position of the
        // body's own object was reported by the body already.
        bool reportedByBody = host != nullptr && !hostObject.IsAlive() && !transform().Position().IsFinite();
        if (!reportedByBody) {
            Log::Exception(ArgumentException(Describe("transform") + ": the world transform is not finite; the "
                                                                     "collider keeps its shape"));
        }
        return;
    }
    bool same = true;
    for (int i = 0; i < 6 && same; ++i) {
        // The tolerance absorbs rounding from the rotation: 1e-6 for entries up to 1, relative
        // above that, so about 1e-4 for an entry of 100. Without it, mere movement could rebuild
        // the fixtures and break their contacts.
        same = std::fabs(m[i] - mapping[i]) <= 1e-6f * std::max(1.0f, std::fabs(m[i]));
    }
    if (!same) {
        DestroyFixtures();
        CreateFixtures();
        if (host != nullptr) {
            host->ApplyMass();
        }
    }
}

} // namespace Engine
