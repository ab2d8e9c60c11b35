#pragma once

#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/RaycastHit2D.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Collider2D;

// The 2D physics world as game code sees it: queries, gravity and the layer collision
// matrix. The world steps by itself in FramePhase::Physics, once per fixed step (0.02 s,
// 8 velocity and 3 position iterations): transforms moved from code reach their bodies,
// the simulation runs, bodies write their transforms back, then the contact callbacks of
// the step are delivered. Queries see the transforms as they are at the call. Main thread
// only.
//
// Queries take a layer mask (bit n for layer n); they skip triggers unless
// QueriesHitTriggers, and report colliders the origin starts in (at distance 0) while
// QueriesStartInColliders. Non-finite arguments are an ArgumentException.
class Physics2D {
public:
    static constexpr unsigned AllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast" (2).
    static constexpr unsigned DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // (0, -9.81) unless set.
    static Vector2 Gravity();
    static void SetGravity(Vector2 value);
    // True unless set.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // True unless set.
    static bool QueriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);

    // The first collider along the ray, or an empty hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                unsigned layerMask = DefaultRaycastLayers);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                unsigned layerMask = DefaultRaycastLayers);
    // A circle swept from `origin` along `direction`; a zero direction or distance tests
    // the circle where it stands.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = Infinity,
                                   unsigned layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = Infinity,
                                                   unsigned layerMask = DefaultRaycastLayers);
    // A collider overlapping the circle (the nearest to its centre), or null.
    static Collider2D* OverlapCircle(Vector2 point, float radius, unsigned layerMask = DefaultRaycastLayers);
    // Nearest to the centre first.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     unsigned layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, unsigned layerMask = DefaultRaycastLayers);

    // The layer collision matrix.
    static const CollisionMatrix& Matrix();
    static void SetMatrix(const CollisionMatrix& matrix);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static unsigned GetLayerCollisionMask(int layer);
    // Reads the layer names and the matrix from a settings file (see CollisionMatrix) and
    // applies both. IOException when the file can't be read, FormatException when it is
    // malformed; on an error nothing changes.
    static void LoadCollisionMatrix(const std::string& path);
    static void LoadCollisionMatrixFromJson(std::string_view jsonText, const std::string& sourceName);

    // Pushes transforms moved from code to their bodies now (queries and steps do it).
    static void SyncTransforms();
    // Runs one physics step of `seconds` now, callbacks included (tools, benchmarks).
    static void Simulate(float seconds);
    // Default gravity, query settings and matrix; pending contact callbacks dropped (tests).
    static void ResetSettings();
};

} // namespace Engine
