#include "PhysicsTestSupport.h"

#include "engine/async/FrameLoop.h"

using namespace Engine;
using namespace PhysicsTests;

namespace {

// The world only looks at what changed since its last step. Every test here lets a level run
// for a while first, so the change comes into a world that has settled.
class ChangeTest : public PhysicsTest {
protected:
    static constexpr int Settle = 20;
};

// A static wall under a parent, as the level's cell walls are.
GameObject& WallUnderCell(Vector2 cellPosition, Vector2 localOffset)
{
    GameObject& cell = GameObject::Create("Cell");
    cell.transform().SetPosition(cellPosition);
    GameObject& wall = GameObject::Create("Wall", &cell.transform());
    wall.transform().SetLocalPosition(localOffset);
    wall.AddComponent<BoxCollider2D>().SetSize({1, 1});
    return wall;
}

struct MoveCase {
    const char* name;
    std::function<void(GameObject& cell, GameObject& wall)> move;
    Vector2 nowCovered; // a point the wall covers after the move
    Vector2 noLongerCovered;
};

class StaticMoveTest : public ChangeTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StaticMoveTest, AMovedStaticColliderIsWhereItWasMovedAtTheNextStep)
{
    const MoveCase& c = GetParam();
    GameObject& wall = WallUnderCell({0, 0}, {0, 0});
    GameObject& cell = wall.transform().Parent()->gameObject();
    Step(Settle);
    ASSERT_EQ(Physics2D::OverlapPoint(c.noLongerCovered), wall.GetComponent<Collider2D>());

    c.move(cell, wall);
    EXPECT_EQ(Physics2D::OverlapPoint(c.nowCovered), wall.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint(c.noLongerCovered), nullptr);

    // A ball that was nowhere near the wall meets it where it now is.
    GameObject& ball = Ball("Ball", c.nowCovered + Vector2{-2, 0});
    ball.AddComponent<ContactLog>();
    ball.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Step(Settle);
    EXPECT_EQ(CountEvents("Ball", "CollisionEnter"), 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, StaticMoveTest,
                         ::testing::Values(MoveCase{"WallMoved",
                                                    [](GameObject&, GameObject& wall) {
                                                        wall.transform().SetLocalPosition({0, 5});
                                                    },
                                                    {0, 5},
                                                    {0, 0}},
                                           MoveCase{"ParentMoved",
                                                    [](GameObject& cell, GameObject&) {
                                                        cell.transform().SetPosition({0, -5});
                                                    },
                                                    {0, -5},
                                                    {0, 0}},
                                           MoveCase{"ParentScaled",
                                                    [](GameObject& cell, GameObject&) {
                                                        cell.transform().SetLocalScale({0.4f, 0.4f, 1});
                                                    },
                                                    {0, 0.1f},
                                                    {0, 0.4f}},
                                           MoveCase{"ReParented",
                                                    [](GameObject&, GameObject& wall) {
                                                        GameObject& other = GameObject::Create("OtherCell");
                                                        other.transform().SetPosition({6, 0});
                                                        wall.transform().SetParent(other.transform(), false);
                                                    },
                                                    {6, 0},
                                                    {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeTest, ALayerChangeReachesTheNextStep)
{
    Physics2D::IgnoreLayerCollision(0, 5);
    GameObject& zone = StaticBox("Zone", {0, 0}, {1, 1}, true);
    zone.AddComponent<ContactLog>();
    GameObject& boy = Ball("Boy", {0, 0});
    Step(Settle);
    ASSERT_EQ(CountEvents("Zone", "TriggerEnter"), 1);

    // The static side changes layer, then the moving side; each is seen at the next step.
    zone.SetLayer(5);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerExit"), 1);
    zone.SetLayer(0);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerEnter"), 2);
    boy.SetLayer(5);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerExit"), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1u << 5), boy.GetComponent<Collider2D>());
}

TEST_F(ChangeTest, AColliderAddedMidLevelTakesPartAtTheNextStep)
{
    GameObject& boy = Ball("Boy", {0, 0});
    boy.AddComponent<ContactLog>();
    Step(Settle);

    GameObject& hole = GameObject::Create("Hole");
    hole.transform().SetPosition({0, 0});
    hole.AddComponent<ContactLog>();
    Step(Settle);
    EXPECT_EQ(CountEvents("Hole", "TriggerEnter"), 0); // no collider yet

    auto& box = hole.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    Step();
    EXPECT_EQ(CountEvents("Hole", "TriggerEnter"), 1);
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 1);

    // A whole wall made mid-level stops the boy.
    StaticBox("Wall", {2, 0}, {0.2f, 4});
    boy.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Step(Settle);
    EXPECT_EQ(CountEvents("Boy", "CollisionEnter"), 1);
    EXPECT_LT(boy.transform().Position().x, 2);
}

// Colliders switched off and on many thousand times before a step (a level rebuilt again and again without a
// frame between) meet as usual at that step: nothing begins before it, and a pair found early is not lost.
TEST_F(ChangeTest, CollidersSwitchedOnAndOffManyTimesBetweenStepsMeetAtTheNextStep)
{
    struct Case {
        const char* name;
        int flipsBeforeHole; // switch-offs and -ons of another collider before the hole's last switch-on
        int flipsAfterHole;
    } cases[] = {{"the hole switched on last", 5000, 0}, {"the hole switched on first", 0, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameObject& boy = Ball("Boy", {0, 0});
        boy.AddComponent<ContactLog>();
        GameObject& other = StaticBox("Other", {5, 5}, {1, 1});
        Step(Settle);
        auto flip = [&](int times) {
            for (int i = 0; i < times; ++i) {
                other.SetActive(false);
                other.SetActive(true);
            }
        };
        flip(c.flipsBeforeHole);
        GameObject& hole = StaticBox("Hole", {0, 0}, {1, 1}, true);
        hole.AddComponent<ContactLog>();
        flip(c.flipsAfterHole);
        EXPECT_EQ(CountEvents("Hole", "TriggerEnter"), 0);
        Step();
        EXPECT_EQ(CountEvents("Hole", "TriggerEnter"), 1);
        EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 1);
        EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), other.GetComponent<Collider2D>());
    }
}

TEST_F(ChangeTest, ABodyWhoseParentMovesIsTeleportedAtTheNextStep)
{
    GameObject& holder = GameObject::Create("Holder");
    GameObject& boy = Ball("Boy", {0, 0});
    boy.transform().SetParent(holder.transform());
    auto& rb = *boy.GetComponent<Rigidbody2D>();
    Step(Settle);
    holder.transform().SetPosition({4, 2});
    Step();
    EXPECT_EQ(rb.Position(), Vector2(4, 2));
    EXPECT_EQ(Physics2D::OverlapPoint({4, 2}), boy.GetComponent<Collider2D>());
    // The body's own motion is written back without being taken for a move from code.
    rb.SetVelocity({1, 0});
    Step(10);
    EXPECT_NEAR(rb.Position().x, 4.2f, 1e-4f);
}

TEST_F(ChangeTest, ADestroyedColliderLeavesBeforeTheFrameEnds)
{
    GameObject& wall = StaticBox("Wall", {0, 0}, {1, 1});
    Step(Settle);
    Destroy(wall);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST_F(ChangeTest, HandlersAddedOrRemovedAtRunTimeAreCalledOrNot)
{
    GameObject& zone = StaticBox("Zone", {0, 0}, {1, 1}, true);
    GameObject& boy = Ball("Boy", {0, 0});
    Step(Settle); // the pair overlaps with no handler on either side

    // Added: heard from the next step on, on both objects.
    auto& zoneLog = zone.AddComponent<ContactLog>();
    boy.AddComponent<ContactLog>();
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerStay"), 1);
    EXPECT_EQ(CountEvents("Boy", "TriggerStay"), 1);

    // Disabled: not called; enabled again: called.
    zoneLog.SetEnabled(false);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerStay"), 1);
    zoneLog.SetEnabled(true);
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerStay"), 2);

    // Destroyed (and released at the end of the frame): never called again.
    Destroy(zoneLog);
    Step(3);
    EXPECT_EQ(CountEvents("Zone", "TriggerStay"), 2);
    EXPECT_EQ(CountEvents("Boy", "TriggerStay"), 6);

    // A second handler on the body's object hears the contacts of its collider too.
    boy.AddComponent<ContactLog>();
    boy.transform().SetPosition({5, 0});
    Step();
    EXPECT_EQ(CountEvents("Boy", "TriggerExit"), 2);
    EXPECT_EQ(CountEvents("Zone", "TriggerExit"), 0);
}

} // namespace
