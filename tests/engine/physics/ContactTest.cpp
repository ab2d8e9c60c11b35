#include "PhysicsTestSupport.h"

#include "engine/core/Log.h"

using namespace Engine;
using namespace PhysicsTests;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, BallEnteringATriggerGivesOneEnterOnEachSideAfterTheStep)
{
    GameObject& zone = StaticBox("Zone", {2, 0}, {1, 1}, true);
    zone.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    rb.SetVelocity({5, 0});
    auto& log = ball.AddComponent<ContactLog>();
    Vector2 positionSeen;
    Vector3 transformSeen;
    log.onTriggerEnter = [&](ContactLog& self, Collider2D&) {
        // After the step: the body has written its transform back, and the world takes changes.
        positionSeen = rb.Position();
        transformSeen = self.transform().Position();
        rb.SetVelocity({0, 0});
        StaticBox("MadeInCallback", {-5, 0}, {1, 1});
    };

    ASSERT_TRUE(FrameLoop::Main().RunUntil([] { return CountEvents("Ball", "TriggerEnter") > 0; }, 100, 0.02));
    ASSERT_EQ(CountEvents("Ball", "TriggerEnter"), 1);
    ASSERT_EQ(CountEvents("Zone", "TriggerEnter"), 1);
    for (auto& e : Events()) {
        EXPECT_EQ(e.phase, FramePhase::Physics);
        EXPECT_EQ(e.other, e.receiver == "Ball" ? "Zone" : "Ball");
    }
    EXPECT_FLOAT_EQ(transformSeen.x, positionSeen.x);
    EXPECT_GT(positionSeen.x, 2 - 0.5f - 0.25f - 0.11f); // touching the zone's edge at most a step early

    // Resting inside: no new enter, a stay per later step on both sides.
    Events().clear();
    Step(5);
    EXPECT_EQ(CountEvents("Ball", "TriggerEnter"), 0);
    EXPECT_EQ(CountEvents("Ball", "TriggerStay"), 5);
    EXPECT_EQ(CountEvents("Zone", "TriggerStay"), 5);

    // Moving the transform out from code ends the contact at the next step.
    Events().clear();
    ball.transform().SetPosition({10, 0});
    Step();
    EXPECT_EQ(CountEvents("Ball", "TriggerExit"), 1);
    EXPECT_EQ(CountEvents("Zone", "TriggerExit"), 1);
    Step(3);
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(ContactTest, CollisionCarriesThePairThePointsAndTheRelativeVelocitySeenFromEachSide)
{
    GameObject& wall = StaticBox("Wall", {2, 0}, {0.2f, 4});
    wall.AddComponent<ContactLog>();
    GameObject& ball = Ball("Ball", {0, 0});
    ball.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    ball.AddComponent<ContactLog>();

    ASSERT_TRUE(FrameLoop::Main().RunUntil([] { return CountEvents("Wall", "CollisionEnter") > 0; }, 100, 0.02));
    ASSERT_EQ(CountEvents("Ball", "CollisionEnter"), 1);
    for (auto& e : Events()) {
        const Collision2D& c = e.collision;
        bool ballSide = e.receiver == "Ball";
        ASSERT_GE(c.ContactCount(), 1);
        EXPECT_EQ(c.otherCollider, (ballSide ? ball : wall).GetComponent<Collider2D>());
        EXPECT_EQ(c.collider, (ballSide ? wall : ball).GetComponent<Collider2D>());
        EXPECT_EQ(c.rigidbody, ballSide ? nullptr : ball.GetComponent<Rigidbody2D>());
        // The normal points from the other collider towards the receiver.
        EXPECT_NEAR(c.GetContact(0).normal.x, ballSide ? -1 : 1, 1e-4);
        EXPECT_NEAR(c.GetContact(0).point.x, 1.9f, 0.06f);
        // The other's velocity minus the receiver's.
        EXPECT_NEAR(c.relativeVelocity.x, ballSide ? -5 : 5, 1e-3);
        EXPECT_THROW(c.GetContact(c.ContactCount()), ArgumentOutOfRangeException);
    }

    // Pulled away, both sides get the end of the contact, without points.
    Events().clear();
    ball.GetComponent<Rigidbody2D>()->SetVelocity({-5, 0});
    Step(5);
    EXPECT_EQ(CountEvents("Ball", "CollisionExit"), 1);
    EXPECT_EQ(CountEvents("Wall", "CollisionExit"), 1);
    EXPECT_EQ(Events().back().collision.ContactCount(), 0);
}

TEST_F(ContactTest, CollidersOnChildrenReportToTheirOwnObjectAndToTheBodysObject)
{
    GameObject& zone = StaticBox("Zone", {1.5f, 0}, {1, 1}, true);
    (void)zone;
    GameObject& boy = GameObject::Create("Boy");
    boy.AddComponent<Rigidbody2D>().SetVelocity({4, 0});
    boy.AddComponent<ContactLog>();
    GameObject& feet = GameObject::Create("Feet", &boy.transform());
    feet.transform().SetLocalPosition({0.5f, 0, 0});
    feet.AddComponent<CircleCollider2D>().SetRadius(0.1f);
    feet.AddComponent<ContactLog>();
    ASSERT_EQ(feet.GetComponent<Collider2D>()->AttachedRigidbody(), boy.GetComponent<Rigidbody2D>());

    Step(15);
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 1);
    EXPECT_EQ(CountEvents("Feet", "TriggerEnter"), 1);
    // The child collider moved with the body.
    EXPECT_NEAR(feet.transform().Position().x, boy.transform().Position().x + 0.5f, 1e-5);
}

// Both ways of taking a collider out of the world and back make a fresh contact.
struct ReenableCase {
    const char* name;
    std::function<void(GameObject&, bool)> setOn;
};

class ReenableTest : public PhysicsTest, public ::testing::WithParamInterface<ReenableCase> {};

TEST_P(ReenableTest, AColliderSwitchedBackOnOverABodyEntersAgain)
{
    GameObject& thorn = StaticBox("Thorn", {0, 0}, {0.8f, 0.8f}, true);
    thorn.AddComponent<ContactLog>();
    GameObject& boy = Ball("Boy", {0, 0});
    boy.AddComponent<ContactLog>();

    Step();
    ASSERT_EQ(CountEvents("Boy", "TriggerEnter"), 1);

    GetParam().setOn(thorn, false);
    Step();
    EXPECT_EQ(CountEvents("Boy", "TriggerExit"), 1);

    // Long enough for a body at rest to have fallen asleep, were sleeping on.
    Step(150);
    GetParam().setOn(thorn, true);
    Step();
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 2);

    // Off and on again between two steps: the old contact ends and a new one begins.
    GetParam().setOn(thorn, false);
    GetParam().setOn(thorn, true);
    Step();
    EXPECT_EQ(CountEvents("Boy", "TriggerExit"), 2);
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 3);

    // Setting the state it already has changes nothing.
    Events().clear();
    for (int i = 0; i < 5; ++i) {
        GetParam().setOn(thorn, true);
        Step();
    }
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 0);
    EXPECT_EQ(CountEvents("Boy", "TriggerExit"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ReenableTest,
    ::testing::Values(ReenableCase{"ColliderEnabled",
                                   [](GameObject& o, bool on) { o.GetComponent<Collider2D>()->SetEnabled(on); }},
                      ReenableCase{"ObjectActive", [](GameObject& o, bool on) { o.SetActive(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ATeleportedRestingBodyStillMeetsTriggers)
{
    StaticBox("Hole", {5, 5}, {1, 1}, true).AddComponent<ContactLog>();
    GameObject& boy = Ball("Boy", {0, 0});
    Step(100);
    boy.transform().SetPosition({5, 5});
    Step(2);
    EXPECT_EQ(CountEvents("Hole", "TriggerEnter"), 1);
}

TEST_F(ContactTest, AReceiverDestroyedOrDeactivatedBeforeItsTurnIsSkipped)
{
    GameObject& coin = StaticBox("Coin", {0, 0}, {0.5f, 0.5f}, true);
    auto& first = coin.AddComponent<ContactLog>();
    auto& second = coin.AddComponent<ContactLog>();
    GameObject& boy = Ball("Boy", {0, 0});
    auto& boyFirst = boy.AddComponent<ContactLog>();
    boy.AddComponent<ContactLog>();

    // Whichever side comes first: the coin destroys its second receiver, the boy hides himself.
    Handle<Component> secondHandle(&second);
    first.onTriggerEnter = [&](ContactLog&, Collider2D&) {
        if (auto* c = secondHandle.Get()) {
            Destroy(c);
        }
    };
    boyFirst.onTriggerEnter = [&](ContactLog& self, Collider2D&) { self.gameObject().SetActive(false); };

    Step();
    EXPECT_EQ(CountEvents("Coin", "TriggerEnter"), 1); // the destroyed second receiver was skipped
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 1);  // the boy's second receiver was inactive
    // The coin's side still got the boy, though he is inactive by now.
    for (auto& e : Events()) {
        if (e.receiver == "Coin") {
            EXPECT_EQ(e.other, "Boy");
        }
    }
}

TEST_F(ContactTest, DestroyingObjectsInsideCallbacksIsSafe)
{
    // Three balls enter one trigger in the same step; the first callback destroys them all at once.
    GameObject& zone = StaticBox("Zone", {0, 0}, {2, 2}, true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(&Ball("Ball" + std::to_string(i), {-0.5f + 0.5f * static_cast<float>(i), 0}, 0.2f));
        balls.back()->AddComponent<ContactLog>();
    }
    auto& log = zone.AddComponent<ContactLog>();
    std::vector<std::string> others;
    log.onTriggerEnter = [&](ContactLog&, Collider2D& other) {
        others.push_back(other.Name());
        for (GameObject* b : balls) {
            DestroyImmediate(b);
        }
        balls.clear();
    };
    LogCapture capture;
    Step(3);
    // The zone still hears of the balls whose enters were already recorded (their colliders
    // are destroyed but not released while callbacks run); the balls' own receivers are gone.
    EXPECT_EQ(others.size(), 3u);
    EXPECT_LE(CountEvents("Ball0", "TriggerEnter") + CountEvents("Ball1", "TriggerEnter") +
                  CountEvents("Ball2", "TriggerEnter"),
              1);
    // Their exits came after the colliders were released, and are dropped.
    EXPECT_EQ(CountEvents("Zone", "TriggerExit"), 0);
    EXPECT_TRUE(capture.Lines(LogType::Exception).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), zone.GetComponent<Collider2D>());
}

TEST_F(ContactTest, AnExceptionInOneReceiverDoesNotStopTheOthers)
{
    GameObject& zone = StaticBox("Zone", {0, 0}, {1, 1}, true);
    auto& thrower = zone.AddComponent<ContactLog>();
    thrower.onTriggerEnter = [](ContactLog&, Collider2D&) { throw InvalidOperationException("boom"); };
    zone.AddComponent<ContactLog>();
    Ball("Boy", {0, 0}).AddComponent<ContactLog>();
    LogCapture capture;
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerEnter"), 2);
    EXPECT_EQ(CountEvents("Boy", "TriggerEnter"), 1);
    EXPECT_TRUE(capture.Contains("boom"));
}

} // namespace
