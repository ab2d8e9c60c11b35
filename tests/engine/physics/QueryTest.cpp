/*
 * Checks the ray, circle and overlap queries of Physics2D against a small scene whose answers can
 * be worked out by hand. QueryTest builds the scene afresh for each test and keeps a pointer to
 * each collider; results are compared with those pointers by identity, directly or through
 * ExpectHit. Only the test with the falling ball steps the simulation, so the others rely on
 * queries reading transforms and layers as they stand at the call.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <limits>

using namespace Engine;
using namespace PhysicsTests;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A row of two boxes to the right of the origin, a trigger above it, an edge below:
//   A: box (3, 0) size 1, layer 0          B: box (6, 0) size 1, layer 8
//   T: trigger circle (0, 3) radius 0.5     E: edge from (-1, -3) to (1, -3)
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the scene, so it has to run before the colliders are created.
        PhysicsTest::SetUp();
        a = StaticBox("A", {3, 0}, {1, 1}).GetComponent<Collider2D>();
        GameObject& bObject = StaticBox("B", {6, 0}, {1, 1});
        // Layer 8 answers to the mask 1u << 8, while A on layer 0 answers to 1u. This lets a test
        // pick out either box.
        bObject.SetLayer(8);
        b = bObject.GetComponent<Collider2D>();
        GameObject& tObject = GameObject::Create("T");
        tObject.transform().SetPosition({0, 3});
        auto& circle = tObject.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.5f);
        circle.SetIsTrigger(true);
        t = &circle;
        GameObject& eObject = GameObject::Create("E");
        eObject.transform().SetPosition({0, -3});
        auto& edge = eObject.AddComponent<EdgeCollider2D>();
        // Points are local to the object: (-1, 0) on an object at (0, -3) lies at (-1, -3).
        edge.SetPoints({{-1, 0}, {1, 0}});
        e = &edge;
    }

    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Collider2D* t = nullptr;
    Collider2D* e = nullptr;
};

void ExpectHit(const RaycastHit2D& hit, const Collider2D* collider, float distance, Vector2 point, Vector2 normal,
               float tolerance = 1e-3f)
{
    // A wrong collider ends this helper, since its distance and point would mean nothing. The
    // calling test still goes on.
    ASSERT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.distance, distance, tolerance);
    EXPECT_NEAR(hit.point.x, point.x, tolerance);
    EXPECT_NEAR(hit.point.y, point.y, tolerance);
    // A normal may be off by more than a point: on a corner, a circle of radius 0.5 whose centre
    // is off by d has its normal turned by about 2d. A tolerance of 0.02 thus becomes 0.04, and
    // 0.001 is the least.
    float normalTolerance = std::max(1e-3f, 2 * tolerance);
    EXPECT_NEAR(hit.normal.x, normal.x, normalTolerance);
    EXPECT_NEAR(hit.normal.y, normal.y, normalTolerance);
}

TEST_F(QueryTest, RaycastFindsTheNearestColliderAlongTheRay)
{
    ExpectHit(Physics2D::Raycast({0, 0}, {1, 0}), a, 2.5f, {2.5f, 0}, {-1, 0});
    ExpectHit(Physics2D::Raycast({0, 0}, {2, 0}), a, 2.5f, {2.5f, 0}, {-1, 0}); // direction length is irrelevant
    // The mask admits layer 8 only, so the ray passes through A and meets B's left face at 6 - 0.5
    // = 5.5.
    ExpectHit(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, 1u << 8), b, 5.5f, {5.5f, 0}, {-1, 0});
    ExpectHit(Physics2D::Raycast({0, 0}, {0, -1}), e, 3, {0, -3}, {0, 1});
    ExpectHit(Physics2D::Raycast({0, -5}, {0, 1}), e, 2, {0, -3}, {0, -1}); // edges are two-sided
    ExpectHit(Physics2D::Raycast({0, 0}, {0, 1}), t, 2.5f, {0, 2.5f}, {0, -1});
    // Three misses: A's face at 2.5 lies beyond the limit of 2, nothing stands to the left, and an
    // empty mask admits no layer.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, 0));

    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
}

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst)
{
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3);
    // A limit of 4 keeps A at 2.5 and drops B at 5.5.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 4).size(), 1u);
    // The fraction is the distance over the length of the ray: 5.5 / 10.
    EXPECT_NEAR(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)[1].fraction, 0.55f, 1e-4);
}

TEST_F(QueryTest, ARayStartingInsideAColliderHitsItAtTheOriginUnlessSwitchedOff)
{
    // No face is crossed at distance 0, so the normal simply points back against the ray.
    ExpectHit(Physics2D::Raycast({3, 0}, {1, 0}), a, 0, {3, 0}, {-1, 0});
    auto hits = Physics2D::RaycastAll({3, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].collider, b);

    Physics2D::SetQueriesStartInColliders(false);
    // With A skipped, the distance runs from the origin at x 3 to B's face at 5.5.
    ExpectHit(Physics2D::Raycast({3, 0}, {1, 0}), b, 2.5f, {5.5f, 0}, {-1, 0});
}

TEST_F(QueryTest, CircleCastSweepsACircleAndStopsWhereItFirstTouches)
{
    // The circle's edge meets A's face when its centre is 0.5 before it.
    RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0});
    // The distance is the way the centre travels, 2.5 - 0.5 = 2, while the point lies on A's face.
    ExpectHit(hit, a, 2.0f, {2.5f, 0}, {-1, 0}, 0.01f);
    EXPECT_NEAR(hit.centroid.x, 2.0f, 0.01f);

    // Passing above A's top face (at y 0.5) by 0.2, then dipping into it.
    EXPECT_FALSE(Physics2D::CircleCast({0, 1.2f}, 0.5f, {1, 0}, 10, 1u));
    // The circle's lowest point is at 0.9 - 0.5 = 0.4, so it strikes A's corner (2.5, 0.5). The
    // centre is then 0.4 above the corner and sqrt(0.25 - 0.16) = 0.3 before it, which gives
    // distance 2.2 and normal (-0.3, 0.4) / 0.5 = (-0.6, 0.8).
    ExpectHit(Physics2D::CircleCast({0, 0.9f}, 0.5f, {1, 0}, 10, 1u), a, 2.5f - 0.3f, {2.5f, 0.5f}, {-0.6f, 0.8f},
              0.02f);

    auto all = Physics2D::CircleCastAll({0, 0}, 0.5f, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, b);
    EXPECT_NEAR(all[1].distance, 5.0f, 0.01f);
}

TEST_F(QueryTest, ACircleCastWithoutDirectionTestsTheCircleWhereItStands)
{
    // The circle reaches x 2.2 + 0.5 = 2.7 and so already overlaps A, whose face is at 2.5.
    RaycastHit2D hit = Physics2D::CircleCast({2.2f, 0}, 0.5f, {0, 0});
    ASSERT_EQ(hit.collider, a);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3);
    // Here the circle ends at 2.4, short of A. The next one does overlap A, but its mask admits
    // layer 8 only.
    EXPECT_FALSE(Physics2D::CircleCast({1.9f, 0}, 0.5f, {0, 0}));
    EXPECT_FALSE(Physics2D::CircleCast({2.2f, 0}, 0.5f, {1, 0}, 0, 1u << 8));
}

TEST_F(QueryTest, OverlapsFindWhatCoversAPointOrACircle)
{
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0.4f}), a);
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3.4f}), t);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -3}), nullptr); // an edge encloses nothing
    // In these four checks the gap between centre and collider is 0.5, so radius 0.6 touches and
    // 0.4 does not.
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.6f), a);
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.4f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 2}, 0.6f), t);
    EXPECT_EQ(Physics2D::OverlapCircle({0, -2.5f}, 0.6f), e);

    // A's right face is 4.4 - 3.5 = 0.9 away and B's left face 5.5 - 4.4 = 1.1, both within 1.2.
    auto both = Physics2D::OverlapCircleAll({4.4f, 0}, 1.2f);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], a); // nearer to the centre
    EXPECT_EQ(both[1], b);
    EXPECT_EQ(Physics2D::OverlapCircleAll({4.4f, 0}, 1.2f, 1u).size(), 1u);
    EXPECT_TRUE(a->OverlapPoint({3, 0}));
    // The point is inside B, but a collider's own test looks at that collider alone.
    EXPECT_FALSE(a->OverlapPoint({6, 0}));
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep)
{
    a->transform().SetPosition({10, 0});
    ExpectHit(Physics2D::Raycast({0, 0}, {1, 0}), b, 5.5f, {5.5f, 0}, {-1, 0});
    // Rotated by 45 degrees, the unit box shows a corner 0.7071 left of its centre; a ray
    // 0.1 above it meets the upper face.
    a->transform().SetPosition({3, 0});
    a->transform().SetEulerAngles({0, 0, 45});
    // The upper left face rises at 45 degrees, so a ray 0.1 higher meets it 0.1 further right than
    // the corner: 3 - 0.7071 + 0.1 = 2.3929.
    ExpectHit(Physics2D::Raycast({0, 0.1f}, {1, 0}), a, 3 - 0.70711f + 0.1f, {3 - 0.70711f + 0.1f, 0.1f},
              {-0.70711f, 0.70711f});
    // Scaled to 3 wide.
    a->transform().SetEulerAngles({0, 0, 0});
    a->transform().SetLocalScale({3, 1, 1});
    // Half of the new width is 1.5, which puts the face at 3 - 1.5.
    ExpectHit(Physics2D::Raycast({0, 0}, {1, 0}), a, 1.5f, {1.5f, 0}, {-1, 0});
    // A layer change is seen too.
    a->gameObject().SetLayer(8);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, 1u).collider, nullptr);
}

TEST_F(QueryTest, AConcavePolygonKeepsItsNotch)
{
    // An L: the square (1..2, 1..2) is cut out of the square (0..2, 0..2).
    GameObject& l = GameObject::Create("L");
    l.transform().SetPosition({10, 0});
    // Placed at (10, 0), the notch covers x 11 to 12 and y 1 to 2, and the tall arm x 10 to 11.
    l.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto* polygon = l.GetComponent<Collider2D>();
    // Straight down into the notch: the first surface is the notch's floor at y 1.
    ExpectHit(Physics2D::Raycast({11.5f, 3}, {0, -1}), polygon, 2, {11.5f, 1}, {0, 1});
    // This point is within the polygon's bounds but outside its outline. On a convex hull the ray
    // above would have stopped at y 1.5.
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 1.5f}), polygon);
    // Mirrored by a negative scale, the notch moves to the other side.
    l.transform().SetLocalScale({-1, 1, 1});
    // Local x is negated about the object's x of 10: 1.5 goes to 8.5 and 0.5 to 9.5. Mirroring
    // also reverses the winding of the points, which must not change what counts as inside.
    EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({9.5f, 1.5f}), polygon);
}

TEST_F(QueryTest, ABodyFallingOnAnEdgeRestsOnIt)
{
    Physics2D::SetGravity({0, -10});
    GameObject& ball = Ball("Ball", {0, -2});
    Step(100);
    // The centre rests one radius above the edge, at -2.75. Falling 0.75 takes about 0.4 of the 2
    // seconds, which leaves time to settle.
    EXPECT_NEAR(ball.transform().Position().y, -3 + 0.25f, 0.02f);
}

TEST_F(QueryTest, NonFiniteQueryArgumentsAreRejected)
{
    EXPECT_THROW(Physics2D::Raycast({NaN, 0}, {1, 0}), ArgumentException);
    EXPECT_THROW(Physics2D::Raycast({0, 0}, {1, NaN}), ArgumentException);
    EXPECT_THROW(Physics2D::Raycast({0, 0}, {1, 0}, NaN), ArgumentException);
    EXPECT_THROW(Physics2D::CircleCast({0, 0}, NaN, {1, 0}), ArgumentException);
    // A radius of -1 is finite and still refused.
    EXPECT_THROW(Physics2D::CircleCastAll({0, 0}, -1, {1, 0}), ArgumentException);
    EXPECT_THROW(Physics2D::OverlapCircle({0, 0}, std::numeric_limits<float>::infinity()), ArgumentException);
    EXPECT_THROW(Physics2D::OverlapPoint({0, NaN}), ArgumentException);
    EXPECT_THROW(Physics2D::SetGravity({NaN, 0}), ArgumentException);
    try {
        Physics2D::Raycast({NaN, 0}, {1, 0});
    } catch (const ArgumentException& ex) {
        // The message must name both the query and the argument. That the call throws is already
        // required by the first check of this test, so this block only reads the text.
        EXPECT_NE(std::string(ex.what()).find("Raycast: origin"), std::string::npos) << ex.what();
    }
}

} // namespace
