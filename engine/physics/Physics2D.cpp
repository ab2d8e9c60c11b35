/*
 * Forwards the static physics calls to the single PhysicsWorld, after checking the arguments that
 * game code passes in. Queries validate first and then share one world call for their single and
 * All forms, told apart by a flag. Matrix changes, whether set whole, by pair or from a settings
 * file, end in the world's ApplyMatrix. No state is kept here: gravity, query settings and matrix
 * live in the world.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Exceptions.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/LayerMask.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {

PhysicsWorld& World()
{
    return PhysicsWorld::Get();
}

std::string Format(Vector2 v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

// `query` and `name` only build the message, so each caller passes its own public name and the
// error points at the call the game made.
void RequireFinite(const char* query, const char* name, Vector2 v)
{
    if (!v.IsFinite()) {
        throw ArgumentException(std::string("Physics2D.") + query + ": " + name + " must be finite, got " + Format(v));
    }
}

// +infinity is a valid distance ("as far as it goes"); NaN is not.
void RequireDistance(const char* query, float distance)
{
    if (std::isnan(distance)) {
        throw ArgumentException(std::string("Physics2D.") + query + ": distance must be a number, got NaN");
    }
}

void RequireRadius(const char* query, float radius)
{
    // The finite test is needed as well as the comparison, since NaN < 0 is false and would pass.
    // A radius of 0 is accepted.
    if (!std::isfinite(radius) || radius < 0) {
        std::ostringstream s;
        s << "Physics2D." << query << ": radius must be finite and 0 or more, got " << radius;
        throw ArgumentException(s.str());
    }
}

} // namespace

Vector2 Physics2D::Gravity()
{
    // The outer World() is the helper above; the inner one gives the Box2D world that holds the
    // gravity.
    b2Vec2 g = World().World().GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vector2 value)
{
    RequireFinite("gravity", "gravity", value);
    World().World().SetGravity(b2Vec2(value.x, value.y));
}

bool Physics2D::QueriesHitTriggers()
{
    return World().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool value)
{
    World().queriesHitTriggers = value;
}

bool Physics2D::QueriesStartInColliders()
{
    return World().queriesStartInColliders;
}

void Physics2D::SetQueriesStartInColliders(bool value)
{
    World().queriesStartInColliders = value;
}

// Passes false to ask for a single result and takes the front one; with nothing hit, it returns a
// default RaycastHit2D. RaycastAll passes true and returns the whole list.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask)
{
    RequireFinite("Raycast", "origin", origin);
    RequireFinite("Raycast", "direction", direction);
    RequireDistance("Raycast", distance);
    auto hits = World().Raycast(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask)
{
    RequireFinite("RaycastAll", "origin", origin);
    RequireFinite("RaycastAll", "direction", direction);
    RequireDistance("RaycastAll", distance);
    return World().Raycast(origin, direction, distance, layerMask, true);
}

// The radius is checked between origin and direction, so with several bad arguments the first in
// parameter order is reported.
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, unsigned layerMask)
{
    RequireFinite("CircleCast", "origin", origin);
    RequireRadius("CircleCast", radius);
    RequireFinite("CircleCast", "direction", direction);
    RequireDistance("CircleCast", distance);
    auto hits = World().CircleCast(origin, radius, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   unsigned layerMask)
{
    RequireFinite("CircleCastAll", "origin", origin);
    RequireRadius("CircleCastAll", radius);
    RequireFinite("CircleCastAll", "direction", direction);
    RequireDistance("CircleCastAll", distance);
    return World().CircleCast(origin, radius, direction, distance, layerMask, true);
}

// Returns a bare pointer to a collider it doesn't own, or null when nothing overlaps.
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, unsigned layerMask)
{
    RequireFinite("OverlapCircle", "point", point);
    RequireRadius("OverlapCircle", radius);
    auto found = World().OverlapCircle(point, radius, layerMask, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, unsigned layerMask)
{
    RequireFinite("OverlapCircleAll", "point", point);
    RequireRadius("OverlapCircleAll", radius);
    return World().OverlapCircle(point, radius, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask)
{
    RequireFinite("OverlapPoint", "point", point);
    auto found = World().OverlapPoint(point, layerMask, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, unsigned layerMask)
{
    RequireFinite("OverlapPointAll", "point", point);
    return World().OverlapPoint(point, layerMask, true);
}

// Refers to the world's own matrix; copy it to keep a snapshot across later changes.
const CollisionMatrix& Physics2D::Matrix()
{
    return World().matrix;
}

void Physics2D::SetMatrix(const CollisionMatrix& matrix)
{
    World().ApplyMatrix(matrix);
}

// Collides doesn't check its arguments, so the two discarded MaskOf calls are there for their
// range check: layer 32 throws instead of reading past the masks.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB)
{
    (void)World().matrix.MaskOf(layerA);
    (void)World().matrix.MaskOf(layerB);
    return !World().matrix.Collides(layerA, layerB);
}

// Edits a copy, so a bad layer throws before the world is touched, and the change goes through
// ApplyMatrix as SetMatrix does. Ignoring is the opposite of colliding, hence the negation.
void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    CollisionMatrix m = World().matrix;
    m.SetCollides(layerA, layerB, !ignore);
    World().ApplyMatrix(m);
}

unsigned Physics2D::GetLayerCollisionMask(int layer)
{
    return World().matrix.MaskOf(layer);
}

void Physics2D::LoadCollisionMatrix(const std::string& path)
{
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IOException(path + ": the physics settings file can't be opened");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream only. An empty file isn't a read error here; its empty text fails
    // later as invalid JSON, with the path as the source name.
    if (in.bad()) {
        throw IOException(path + ": the physics settings file can't be read");
    }
    LoadCollisionMatrixFromJson(text.str(), path);
}

void Physics2D::LoadCollisionMatrixFromJson(std::string_view jsonText, const std::string& sourceName)
{
    // Parsing finishes before anything is applied, so malformed text leaves layer names and matrix
    // as they were.
    CollisionMatrix::Parsed parsed = CollisionMatrix::Parse(jsonText, sourceName);
    // Names are merged but the matrix is replaced: layers the text doesn't name keep their names,
    // while pairs it doesn't restrict collide again, even if ignored earlier.
    for (auto& [layer, name] : parsed.layerNames) {
        LayerMask::SetLayerName(layer, name);
    }
    World().ApplyMatrix(parsed.matrix);
}

void Physics2D::SyncTransforms()
{
    World().SyncTransforms();
}

void Physics2D::Simulate(float seconds)
{
    // NaN and infinity are rejected along with negative steps; a step of 0 is allowed and still
    // reaches the world.
    if (!std::isfinite(seconds) || seconds < 0) {
        throw ArgumentException("Physics2D.Simulate: the step must be finite and 0 or more");
    }
    World().Step(seconds);
}

void Physics2D::ResetSettings()
{
    World().ResetSettings();
}

} // namespace Engine
