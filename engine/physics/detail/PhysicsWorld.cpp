/*
 * Runs the shared Box2D world: queued transform changes go into bodies and fixtures, the
 * simulation advances, and the resulting contacts and poses come back out. A step syncs, prepares
 * each body, simulates, writes the poses back and then delivers; handlers are called only from
 * that last stage. The contact callbacks update the pair table and append to a pending list, and
 * delivery swaps that list out before walking it. Queries sync first too, so they see moves made
 * from code since the last step, and they gather candidates by bounding box or ray before sorting
 * them into one hit per collider.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Engine {

namespace {

constexpr float DefaultGravityY = -9.81f;
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
// Longest ray or sweep a query follows (the levels are a few dozen units across).
constexpr float MaxQueryDistance = 1e5f;

Vector2 ToVector(b2Vec2 v)
{
    return {v.x, v.y};
}
b2Vec2 ToB2(Vector2 v)
{
    return {v.x, v.y};
}

// Puts the index in the upper 32 bits, so comparing packed ids compares indices first and
// generations second. Index 2 with generation 5 gives 0x0000000200000005. The widening cast must
// come before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t Packed(ObjectId id)
{
    return (uint64_t(id.index) << 32) | id.generation;
}

// Distance from a point to a shape's core (a circle's centre, a polygon's or edge's
// outline without Box2D's skin), and the closest point of the core.
float CoreDistance(const b2Shape& shape, int32 child, const b2Transform& xf, b2Vec2 point, b2Vec2& closest)
{
    b2Vec2 origin(0, 0);
    b2DistanceInput input;
    input.proxyA.Set(&shape, child);
    input.proxyB.Set(&origin, 1, 0);
    input.transformA = xf;
    input.transformB.Set(point, 0);
    // Leaves out the circle radius and the polygon skin; Reach adds the circle's radius back where
    // it counts.
    input.useRadii = false;
    b2SimplexCache cache;
    // b2Distance reads the cache as a warm start, so the count must be zero or it would use
    // uninitialised indices.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    closest = output.pointA;
    return output.distance;
}

// How far a circle of `radius` reaches into a shape's core distance.
float Reach(const b2Shape& shape, float radius)
{
    // A circle's core is only its centre: a query radius of 1 against a circle of radius 0.5
    // reaches 1.5, while against a polygon it reaches 1.
    return radius + (shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f);
}

// Gathers candidates by bounding box only, so callers still test the exact shape. A shape with
// several children can be reported more than once.
struct FixtureCollector final : b2QueryCallback {
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* fixture) override
    {
        fixtures.push_back(fixture);
        // True keeps the query going; false would end it at the first fixture.
        return true;
    }
};

uint64_t ColliderOrder(const RaycastHit2D& h)
{
    return Packed(h.collider->Id());
}

// One hit per collider (the nearest), nearest first; ties by creation.
void SortHits(std::vector<RaycastHit2D>& hits)
{
    // The sort is stable, so two equally distant hits on the same collider keep the order in which
    // the query added them.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return ColliderOrder(a) < ColliderOrder(b);
    });
    // As the hits are sorted by now, the first one seen of a collider is its nearest. Hits A at 1,
    // B at 2 and A at 3 become A at 1 and B at 2.
    std::vector<RaycastHit2D> unique;
    for (auto& h : hits) {
        bool seen = false;
        for (auto& u : unique) {
            if (u.collider == h.collider) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            unique.push_back(h);
        }
    }
    hits.swap(unique);
}

// Calls the handlers of a collider's own object and of its body's object (objects[1], null
// when it is the same object) through the collider's handler lists. Delivery runs with
// nothing released, and a list is only looked up again at the start of a call, so the walk
// is safe against callbacks that add or destroy components.
template <class Handler, class Call>
void CallEach(GameObject* const (&objects)[2], Detail::ContactHandlers& own, Detail::ContactHandlers& host, Call&& call)
{
    Detail::ContactHandlers* lists[2] = {&own, &host};
    for (int side = 0; side < 2; ++side) {
        if (objects[side] == nullptr) {
            continue;
        }
        const auto& receivers = lists[side]->Of<Handler>(*objects[side]);
        for (size_t i = 0; i < receivers.size(); ++i) {
            // The entry is copied out, and the enabled state is checked right before each call, so
            // a component disabled by an earlier callback of this walk is skipped.
            auto [component, receiver] = receivers[i];
            if (!component->IsActiveAndEnabled()) {
                continue;
            }
            // One throwing handler must not stop the others. An exception that escaped from here
            // would also leave Deliver with inDelivery still set, and every later delivery would
            // return at once.
            try {
                call(*receiver);
            } catch (const std::exception& e) {
                Log::Exception(e);
            } catch (...) {
                Log::Error("A contact callback threw a value that is not an exception");
            }
        }
    }
}

} // namespace

PhysicsWorld& PhysicsWorld::Get()
{
    // Never destroyed: components alive at exit still find their world.
    static PhysicsWorld* instance = new PhysicsWorld();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : world(b2Vec2(0, DefaultGravityY))
{
    world.SetContactListener(this);
    world.SetContactFilter(this);
    // Sensor contacts never wake a body and a teleport does not either: a sleeping body
    // would miss its triggers, so nothing sleeps.
    world.SetAllowSleeping(false);
    // Nothing applies forces (velocities are set directly), so the per-step pass that
    // clears them over every body, static ones included, is skipped.
    world.SetAutoClearForces(false);
    registration = FrameLoop::Main().Add(FramePhase::Physics, [this] {
        // Inside a fixed step the current delta is used; when the phase runs outside one, the
        // fixed constant takes its place.
        Step(static_cast<float>(Time::InFixedStep() ? Time::DeltaTime() : Time::FixedDeltaTime));
    });
}

void PhysicsWorld::ResetSettings()
{
    world.SetGravity(b2Vec2(0, DefaultGravityY));
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    ApplyMatrix(CollisionMatrix());
    // Contacts recorded but not yet delivered are dropped without a callback. The pair table
    // stays, so colliders that touch are still counted as touching.
    pending.clear();
}

// The matrix is stored before the colliders refilter, because ShouldCollide reads it. Box2D does
// not ask the filter again for an existing contact unless that contact is flagged, so storing the
// matrix alone would leave current contacts as they are.
void PhysicsWorld::ApplyMatrix(const CollisionMatrix& value)
{
    matrix = value;
    for (Collider2D* c : colliders) {
        c->Refilter();
    }
}

// --- registration

template <typename T>
void PhysicsWorld::AddIndexed(std::vector<T*>& list, T& item)
{
    // An index of 0 or more means the item is already listed, so adding it twice changes nothing.
    if (item.worldIndex >= 0) {
        return;
    }
    item.worldIndex = static_cast<int>(list.size());
    list.push_back(&item);
}

// Removes in constant time without keeping the order: taking A out of [A, B, C] leaves [C, B] with
// C's index set to 0. An item that is not listed is ignored.
template <typename T>
void PhysicsWorld::RemoveIndexed(std::vector<T*>& list, T& item)
{
    int i = item.worldIndex;
    if (i < 0) {
        return;
    }
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->worldIndex = i;
    list.pop_back();
    // This comes last because the item may itself be the last entry, in which case the line that
    // renumbers the moved entry has just written to it.
    item.worldIndex = -1;
}

void PhysicsWorld::AddBody(Rigidbody2D& body) { AddIndexed(bodies, body); }

void PhysicsWorld::RemoveBody(Rigidbody2D& body)
{
    RemoveIndexed(bodies, body);
    // The queue holds plain pointers, so a body that leaves must take its entry along.
    if (body.syncQueued) {
        body.syncQueued = false;
        std::erase(dirtyBodies, &body);
    }
}

// A body is queued at most once, and only while it has a Box2D body. The transform change caused
// by its own write-back is ignored, or each step would teleport the body to where it already is.
void PhysicsWorld::MarkDirty(Rigidbody2D& body)
{
    if (body.syncQueued || body.body == nullptr || writingBack == &body) {
        return;
    }
    body.syncQueued = true;
    dirtyBodies.push_back(&body);
}
void PhysicsWorld::AddCollider(Collider2D& collider)
{
    AddIndexed(colliders, collider);
    CountAttach();
}

void PhysicsWorld::CountAttach()
{
    // The count rises before the other tests, so attaches made while the world is locked still
    // count. With a limit of 4096, the 4096th attach since the last update is the first to pass.
    // Contacts cannot be created while Box2D is stepping or locked.
    if (++attachesSinceStep < AttachesBeforePairUpdate || stepping || world.IsLocked()) {
        return;
    }
    attachesSinceStep = 0;
    // Finding new pairs only makes contacts; whether they touch is first looked at by the next step.
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::RemoveCollider(Collider2D& collider)
{
    RemoveIndexed(colliders, collider);
    if (collider.syncQueued) {
        collider.syncQueued = false;
        std::erase(dirtyColliders, &collider);
    }
}

void PhysicsWorld::MarkDirty(Collider2D& collider)
{
    // The null test on writingBack matters: a collider without a host would otherwise equal a null
    // writingBack and never be queued outside a write-back.
    if (collider.syncQueued || !collider.inWorld || (writingBack != nullptr && collider.host == writingBack)) {
        return;
    }
    collider.syncQueued = true;
    dirtyColliders.push_back(&collider);
}

void PhysicsWorld::ForgetCollider(const Collider2D* collider)
{
    std::erase(dirtyColliders, collider);
    // The entry is cleared and not erased, because SyncTransforms may be walking this batch by
    // index. Records below are cleared for the same reason, and DeliverSide skips a record that
    // lacks a collider.
    std::replace(syncing.begin(), syncing.end(), const_cast<Collider2D*>(collider), static_cast<Collider2D*>(nullptr));
    for (auto* list : {&pending, &delivering}) {
        for (Record& r : *list) {
            if (r.a == collider) {
                r.a = nullptr;
            }
            if (r.b == collider) {
                r.b = nullptr;
            }
        }
    }
    // Pairs removed here produce no exit record. The trigger count is lowered along with them,
    // since Deliver relies on it to decide whether to look for stays.
    pairs.EraseIf([this, collider](const PairKey&, const PairState& state) {
        bool gone = state.a == collider || state.b == collider;
        triggerPairs -= gone && state.trigger ? 1 : 0;
        return gone;
    });
}

// Gives the same key whichever way round the colliders come: packed ids 7 and 3 yield {3, 7} in
// both orders.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D& a, const Collider2D& b)
{
    uint64_t ka = Packed(a.cachedId);
    uint64_t kb = Packed(b.cachedId);
    return ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
}

// Answers from the contacts recorded so far and does not sync, so a collider just moved from code
// still gives the old answer.
bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const
{
    if (!a.inWorld || !b.inWorld) {
        return false;
    }
    return pairs.Contains(KeyOf(a, b));
}

// --- stepping

void PhysicsWorld::LeaveDestroyed()
{
    uint64_t retires = Detail::SceneRuntime::Get().retireCounter;
    // An unchanged counter means nothing was destroyed since the last look, which saves walking
    // both lists on every sync and query.
    if (retires == seenRetires) {
        return;
    }
    seenRetires = retires;
    // The index stays put after a removal. DestroyBody has to take the body off the list, which
    // moves the last entry into this slot, and that entry must be checked too. The collider loop
    // below depends on Detach in the same way.
    for (size_t i = 0; i < bodies.size();) {
        if (bodies[i]->IsDestroyed()) {
            bodies[i]->DestroyBody();
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < colliders.size();) {
        if (colliders[i]->IsDestroyed()) {
            colliders[i]->Detach();
        } else {
            ++i;
        }
    }
}

void PhysicsWorld::SyncTransforms()
{
    // Box2D's world is locked during a step, so bodies and fixtures cannot be changed then.
    if (stepping) {
        return;
    }
    // Destroyed objects leave the simulation now, not at the end of the frame.
    LeaveDestroyed();
    // Bodies first: a collider's shape is placed in the frame of its body.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        // The flag is cleared before the sync and the size is read again on each pass, so a body
        // queued during this loop is handled by the same loop.
        dirtyBodies[i]->syncQueued = false;
        dirtyBodies[i]->SyncFromTransform();
    }
    dirtyBodies.clear();
    // Only what was queued since the last sync. Colliders that left the world meanwhile are
    // off the queue (or their entry cleared); the loop runs until nothing is queued.
    while (!dirtyColliders.empty()) {
        // Swapping gives new entries an empty queue to go into while this batch is walked, and
        // both vectors keep their capacity.
        syncing.swap(dirtyColliders);
        for (size_t i = 0; i < syncing.size(); ++i) {
            Collider2D* c = syncing[i];
            // RemoveCollider takes entries off dirtyColliders only. A collider that left the world
            // during this batch is still listed here, with its flag cleared, and is skipped. The
            // flag also stops a second sync when a collider ends up listed twice.
            if (c != nullptr && c->syncQueued) {
                c->syncQueued = false;
                c->Sync();
            }
        }
        syncing.clear();
    }
}

void PhysicsWorld::Step(float dt)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // isfinite then refuses infinity.
    if (stepping || !(dt > 0) || !std::isfinite(dt)) {
        return;
    }
    SyncTransforms();
    // Raised before the simulation so that contacts beginning in this step carry its number.
    // Deliver compares that number to tell a new trigger pair from a staying one.
    ++stepIndex;
    for (Rigidbody2D* rb : bodies) {
        rb->BeforeStep(dt);
    }
    stepping = true;
    world.Step(dt, VelocityIterations, PositionIterations);
    stepping = false;
    attachesSinceStep = 0;
    for (Rigidbody2D* rb : bodies) {
        // Names the body whose pose is being written, so that MarkDirty ignores the changes this
        // causes to it and to the colliders it hosts.
        writingBack = rb;
        rb->AfterStep();
    }
    writingBack = nullptr;
    // Delivery waits until every body has written its pose back, so a handler finds all transforms
    // at their new positions.
    Deliver();
}

// --- contacts

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Each fixture carries its collider's layer in its filter data, so the test reads
    // nothing but the two fixtures Box2D holds already.
    return matrix.Collides(fixtureA->GetFilterData().groupIndex, fixtureB->GetFilterData().groupIndex);
}

void PhysicsWorld::BeginContact(b2Contact* contact)
{
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // Fixtures without a collider, and two fixtures of the same collider, do not form a pair.
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    bool added = false;
    PairState& state = pairs.FindOrAdd(KeyOf(*a, *b), added);
    // The test sees the count before this contact is added: the first fixture pair finds 0 and
    // goes on, a second finds 1 and stops here.
    if (state.fixturePairs++ > 0) {
        return;
    }
    // Kept in the order of this first contact, not in key order, so the exit record names the same
    // a and b as the enter record.
    state.a = a;
    state.b = b;
    state.trigger = fa->IsSensor() || fb->IsSensor();
    state.beganInStep = stepIndex;
    triggerPairs += state.trigger ? 1 : 0;
    // Inside the step nothing can add a receiver before the delivery that follows it.
    if (stepping && !HasReceivers(*a, state.trigger) && !HasReceivers(*b, state.trigger)) {
        return;
    }

    Record r;
    r.begin = true;
    r.trigger = state.trigger;
    r.a = a;
    r.b = b;
    r.objectA = a->ownObject;
    r.objectB = b->ownObject;
    r.hostA = a->hostObject;
    r.hostB = b->hostObject;
    b2Body* bodyA = fa->GetBody();
    b2Body* bodyB = fb->GetBody();
    // Velocities are compared at the contact point when there is one. Sensor contacts have no
    // manifold, so for them body a's centre of mass serves.
    b2Vec2 at = bodyA->GetWorldCenter();
    if (!r.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        r.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        r.normal = ToVector(wm.normal);
        for (int i = 0; i < r.pointCount; ++i) {
            r.points[i] = ToVector(wm.points[i]);
            r.separations[i] = wm.separations[i];
        }
        if (r.pointCount > 0) {
            at = wm.points[0];
        }
    }
    // The velocity at a point includes the body's spin. It is read now because the solver changes
    // the velocities before the record is delivered.
    r.relativeVelocity =
        ToVector(bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at));
    pending.push_back(r);
}

void PhysicsWorld::EndContact(b2Contact* contact)
{
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    PairKey key = KeyOf(*a, *b);
    PairState* found = pairs.Find(key);
    // The pair can be gone already when ForgetCollider removed it. Otherwise the count drops
    // first, and only the last fixture pair to part gets past this line.
    if (found == nullptr || --found->fixturePairs > 0) {
        return;
    }
    // Copied because erasing makes the pointer into the table invalid.
    PairState state = *found;
    pairs.Erase(key);
    triggerPairs -= state.trigger ? 1 : 0;
    if (stepping && !HasReceivers(*state.a, state.trigger) && !HasReceivers(*state.b, state.trigger)) {
        return;
    }

    Record r;
    r.begin = false;
    r.trigger = state.trigger;
    r.a = state.a;
    r.b = state.b;
    r.objectA = state.a->ownObject;
    r.objectB = state.b->ownObject;
    r.hostA = state.a->hostObject;
    r.hostB = state.b->hostObject;
    // This contact may list its fixtures the other way round from the one that began the pair, so
    // the bodies are matched to the stored a and b.
    b2Body* bodyA = state.a == a ? fa->GetBody() : fb->GetBody();
    b2Body* bodyB = state.a == a ? fb->GetBody() : fa->GetBody();
    r.relativeVelocity = ToVector(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity());
    pending.push_back(r);
}

bool PhysicsWorld::HasReceivers(Collider2D& collider, bool trigger)
{
    // Looked up again only after a component was added or removed somewhere, or the
    // collider re-attached; until then the answer of the last look holds.
    uint64_t components = Detail::SceneRuntime::Get().componentsCounter;
    if (collider.receiversSeenAt != components) {
        collider.receiversSeenAt = components;
        // The argument is a null pointer that serves only to carry the handler type. Both kinds
        // are looked up together because they share one stamp; refreshing just the kind asked for
        // would leave the other out of date but marked as current.
        auto has = [&](auto* kind) {
            using Handler = std::remove_pointer_t<decltype(kind)>;
            GameObject* own = collider.ownObject.Get();
            GameObject* host = collider.hostObject.Get();
            return (own != nullptr && !collider.ownHandlers.Of<Handler>(*own).empty()) ||
                   (host != nullptr && !collider.hostHandlers.Of<Handler>(*host).empty());
        };
        collider.triggerReceivers = has(static_cast<ITriggerHandler2D*>(nullptr));
        collider.collisionReceivers = has(static_cast<ICollisionHandler2D*>(nullptr));
    }
    return trigger ? collider.triggerReceivers : collider.collisionReceivers;
}

void PhysicsWorld::DeliverSide(const Record& r, bool sideA)
{
    Collider2D* self = sideA ? r.a : r.b;
    Collider2D* other = sideA ? r.b : r.a;
    // When either collider has been released, neither side is called.
    if (self == nullptr || other == nullptr) {
        return;
    }
    GameObject* objects[2] = {(sideA ? r.objectA : r.objectB).Get(), (sideA ? r.hostA : r.hostB).Get()};
    // A collider on its body's own object would otherwise have its handlers called twice.
    if (objects[1] == objects[0]) {
        objects[1] = nullptr;
    }
    if (r.trigger) {
        CallEach<ITriggerHandler2D>(objects, self->ownHandlers, self->hostHandlers, [&](ITriggerHandler2D& h) {
            if (r.begin) {
                h.OnTriggerEnter2D(*other);
            } else {
                h.OnTriggerExit2D(*other);
            }
        });
        return;
    }
    Collision2D collision;
    collision.collider = other;
    collision.rigidbody = other->AttachedRigidbody();
    collision.otherCollider = self;
    collision.otherRigidbody = self->AttachedRigidbody();
    // Each side gets the other's velocity minus its own. If b moves at (-3, 0) and a rests, a's
    // handlers get (-3, 0) and b's get (3, 0).
    collision.relativeVelocity = sideA ? r.relativeVelocity : -r.relativeVelocity;
    if (r.begin) {
        collision.contactCount = r.pointCount;
        for (int i = 0; i < r.pointCount; ++i) {
            // The manifold's normal points from a to b; each side gets it pointing at itself.
            collision.contacts[static_cast<size_t>(i)] = {r.points[i], sideA ? -r.normal : r.normal, r.separations[i]};
        }
    }
    CallEach<ICollisionHandler2D>(objects, self->ownHandlers, self->hostHandlers, [&](ICollisionHandler2D& h) {
        if (r.begin) {
            h.OnCollisionEnter2D(collision);
        } else {
            h.OnCollisionExit2D(collision);
        }
    });
}

void PhysicsWorld::Deliver()
{
    // A callback may run a step itself. Its records then wait in pending, and the lists being
    // walked by the outer delivery are left alone.
    if (inDelivery) {
        return;
    }
    inDelivery = true;
    {
        // Nothing is released while callbacks run, so every recorded pointer stays valid.
        Detail::BusyScope busy;
        // Contacts that callbacks begin or end go into the emptied pending list and wait for the
        // next delivery.
        delivering.swap(pending);
        for (size_t i = 0; i < delivering.size(); ++i) {
            Record r = delivering[i];
            DeliverSide(r, true);
            DeliverSide(r, false);
        }
        delivering.clear();

        // Trigger pairs that began in an earlier step and still overlap.
        stays.clear();
        if (triggerPairs > 0) {
            // The pairs are copied out first because a callback can disable a collider, which
            // erases from the table while it would still be walked.
            pairs.ForEach([this](const PairKey& key, const PairState& state) {
                // A pair that began in step 7 gets its enter call in step 7 and its first stay in
                // step 8.
                if (state.trigger && state.beganInStep < stepIndex) {
                    stays.push_back({key, state.a, state.b});
                }
            });
        }
        // Map order is arbitrary; deliver in a fixed one.
        std::sort(stays.begin(), stays.end(), [](const Stay& x, const Stay& y) {
            return x.key.a != y.key.a ? x.key.a < y.key.a : x.key.b < y.key.b;
        });
        for (auto& [key, a, b] : stays) {
            for (int side = 0; side < 2; ++side) {
                Collider2D* self = side == 0 ? a : b;
                Collider2D* other = side == 0 ? b : a;
                // Checked for each side, as an earlier callback of this same loop may have taken
                // either collider out of the world.
                if (!self->inWorld || !other->inWorld) {
                    continue;
                }
                GameObject* objects[2] = {self->ownObject.Get(), self->hostObject.Get()};
                if (objects[1] == objects[0]) {
                    objects[1] = nullptr;
                }
                CallEach<ITriggerHandler2D>(objects, self->ownHandlers, self->hostHandlers,
                                            [&](ITriggerHandler2D& h) { h.OnTriggerStay2D(*other); });
            }
        }
        inDelivery = false;
    }
}

// --- queries

bool PhysicsWorld::AcceptsForQuery(const b2Fixture* fixture, unsigned layerMask) const
{
    const Collider2D* c = ColliderOf(fixture);
    if (c == nullptr || !fixture->GetBody()->IsEnabled()) {
        return false;
    }
    // Bit n of the mask stands for layer n: a mask of 8 shifted right by 3 leaves 1, so layer 3 is
    // accepted.
    if (((layerMask >> c->layer) & 1u) == 0) {
        return false;
    }
    return !fixture->IsSensor() || queriesHitTriggers;
}

std::vector<RaycastHit2D> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask,
                                                bool all)
{
    SyncTransforms();
    std::vector<RaycastHit2D> hits;
    Vector2 dir = direction.Normalized();
    // A negative distance becomes 0 and an infinite one becomes MaxQueryDistance, which keeps the
    // end point finite.
    float length = std::min(std::max(distance, 0.0f), MaxQueryDistance);

    // Box2D's ray cast does not report a shape that contains the start, so those shapes are found
    // by a point test. They have no surface point to offer, hence the origin and the reversed
    // direction.
    if (queriesStartInColliders) {
        FixtureCollector found;
        b2AABB box;
        box.lowerBound = ToB2(origin);
        box.upperBound = ToB2(origin);
        world.QueryAABB(&found, box);
        for (b2Fixture* f : found.fixtures) {
            if (AcceptsForQuery(f, layerMask) && f->TestPoint(ToB2(origin))) {
                RaycastHit2D h;
                h.collider = ColliderOf(f);
                h.point = origin;
                h.normal = -dir;
                h.centroid = origin;
                hits.push_back(h);
            }
        }
    }

    // Box2D asserts that a ray has some length. When one hit is wanted and the start already lies
    // in a collider, nothing can be nearer.
    if (dir != Vector2::Zero() && length > 0 && (all || hits.empty())) {
        struct Callback final : b2RayCastCallback {
            PhysicsWorld* self;
            unsigned mask;
            bool all;
            float length;
            Vector2 origin;
            std::vector<RaycastHit2D>* out;
            float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
            {
                if (!self->AcceptsForQuery(fixture, mask)) {
                    return -1; // ignore and go on
                }
                RaycastHit2D h;
                h.collider = ColliderOf(fixture);
                h.point = ToVector(point);
                h.normal = ToVector(normal);
                h.fraction = fraction;
                h.distance = fraction * length;
                h.centroid = h.point;
                out->push_back(h);
                // Returning the fraction shortens the ray so that only nearer fixtures are still
                // reported; 1 keeps its full length. Fixtures come in no set order, so farther
                // hits may already be in the list, and the sort and cut below remove them.
                return all ? 1.0f : fraction;
            }
        } callback;
        callback.self = this;
        callback.mask = layerMask;
        callback.all = all;
        callback.length = length;
        callback.origin = origin;
        callback.out = &hits;
        world.RayCast(&callback, ToB2(origin), ToB2(origin + dir * length));
    }
    SortHits(hits);
    if (!all && hits.size() > 1) {
        hits.resize(1);
    }
    return hits;
}

std::vector<RaycastHit2D> PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   unsigned layerMask, bool all)
{
    SyncTransforms();
    std::vector<RaycastHit2D> hits;
    Vector2 dir = direction.Normalized();
    // Without a direction the sweep has no length and the call becomes an overlap test at the
    // origin.
    float length = dir == Vector2::Zero() ? 0.0f : std::min(std::max(distance, 0.0f), MaxQueryDistance);
    Vector2 end = origin + dir * length;

    FixtureCollector found;
    b2AABB box;
    // The slop matches the tolerance of the start test below; without it the box could miss a
    // shape which that test would accept.
    float margin = radius + b2_linearSlop;
    box.lowerBound.Set(std::min(origin.x, end.x) - margin, std::min(origin.y, end.y) - margin);
    box.upperBound.Set(std::max(origin.x, end.x) + margin, std::max(origin.y, end.y) + margin);
    world.QueryAABB(&found, box);

    b2Vec2 center(0, 0);
    for (b2Fixture* f : found.fixtures) {
        if (!AcceptsForQuery(f, layerMask)) {
            continue;
        }
        const b2Shape& shape = *f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        for (int32 child = 0; child < shape.GetChildCount(); ++child) {
            b2Vec2 closest;
            float startDistance = CoreDistance(shape, child, xf, ToB2(origin), closest);
            RaycastHit2D h;
            h.collider = ColliderOf(f);
            // Box2D's cast reports no hit for a start within its tolerance of the shape.
            if (startDistance <= Reach(shape, radius) + b2_linearSlop) {
                if (!queriesStartInColliders) {
                    continue;
                }
                // At distance 0 the centre lies inside or on the shape, and no direction away from
                // it can be computed.
                h.point = startDistance > 0 ? ToVector(closest) : origin;
                h.normal = startDistance > 0 ? (origin - ToVector(closest)).Normalized() : -dir;
                h.centroid = origin;
                hits.push_back(h);
                continue;
            }
            if (length <= 0) {
                continue;
            }
            b2ShapeCastInput input;
            input.proxyA.Set(&shape, child);
            input.proxyB.Set(&center, 1, radius);
            input.transformA = xf;
            input.transformB.Set(ToB2(origin), 0);
            // Only the circle moves; the shape stays at its transform. Lambda is the fraction of
            // this translation covered, so 0.5 on a sweep of 6 means a hit at distance 3.
            input.translationB = ToB2(dir * length);
            b2ShapeCastOutput output;
            if (!b2ShapeCast(&output, &input) || output.lambda > 1) {
                continue;
            }
            Vector2 at = origin + dir * (output.lambda * length);
            // The distance is measured again with the circle where it stopped, which yields the
            // touching point and a normal from the shape towards the circle's centre.
            float d = CoreDistance(shape, child, xf, ToB2(at), closest);
            h.point = ToVector(closest);
            h.normal = d > 0 ? (at - h.point).Normalized() : -dir;
            h.distance = output.lambda * length;
            h.fraction = output.lambda;
            h.centroid = at;
            hits.push_back(h);
        }
    }
    SortHits(hits);
    if (!all && hits.size() > 1) {
        hits.resize(1);
    }
    return hits;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vector2 point, float radius, unsigned layerMask, bool all)
{
    SyncTransforms();
    FixtureCollector found;
    b2AABB box;
    box.lowerBound.Set(point.x - radius, point.y - radius);
    box.upperBound.Set(point.x + radius, point.y + radius);
    world.QueryAABB(&found, box);
    std::vector<RaycastHit2D> near;
    for (b2Fixture* f : found.fixtures) {
        if (!AcceptsForQuery(f, layerMask)) {
            continue;
        }
        const b2Shape& shape = *f->GetShape();
        for (int32 child = 0; child < shape.GetChildCount(); ++child) {
            b2Vec2 closest;
            float d = CoreDistance(shape, child, f->GetBody()->GetTransform(), ToB2(point), closest);
            // No slop is added here, unlike in CircleCast, and the box above has none either.
            if (d <= Reach(shape, radius)) {
                RaycastHit2D h;
                h.collider = ColliderOf(f);
                // The sort key is the distance to the core: 0 for a polygon that holds the point,
                // but the distance to the centre for a circle. A polygon around the point
                // therefore comes before a circle around it, unless the point is the circle's
                // exact centre.
                h.distance = d;
                near.push_back(h);
            }
        }
    }
    SortHits(near);
    std::vector<Collider2D*> result;
    for (auto& h : near) {
        result.push_back(h.collider);
        if (!all) {
            break;
        }
    }
    return result;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, unsigned layerMask, bool all)
{
    SyncTransforms();
    FixtureCollector found;
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    world.QueryAABB(&found, box);
    std::vector<RaycastHit2D> inside;
    for (b2Fixture* f : found.fixtures) {
        // Edges have no interior, so Box2D's point test is false for them and an edge collider is
        // not found here.
        if (AcceptsForQuery(f, layerMask) && f->TestPoint(ToB2(point))) {
            RaycastHit2D h;
            h.collider = ColliderOf(f);
            inside.push_back(h);
        }
    }
    // No distance was set on these hits, so they tie and the packed id alone decides the order.
    // Without `all`, the collider with the lowest id is returned.
    SortHits(inside);
    std::vector<Collider2D*> result;
    for (auto& h : inside) {
        result.push_back(h.collider);
        if (!all) {
            break;
        }
    }
    return result;
}

} // namespace Engine
