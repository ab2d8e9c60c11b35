/*
 * Tests how Rigidbody2D and the colliders tie game objects to the physics world: movement,
 * constraints, contacts, transform changes, refused values and templates. A test builds objects
 * with Ball and StaticBox, changes them, runs fixed steps with Step, and then reads positions,
 * logged contact events or spatial queries. The expected distances rest on a step of 0.02 seconds,
 * so ten steps at speed 1 cover 0.2 units. Bad input is met at two points: setters throw, while
 * shapes and transforms that turn out unusable later are logged and left out or ignored.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/scene/ObjectTemplate.h"

#include <cmath>
#include <limits>

using namespace Engine;
using namespace PhysicsTests;

namespace {

// Compares unequal to everything, itself included, so the tests ask IsFinite instead of comparing
// with it.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

class BodyTest : public PhysicsTest {};

// Runs the same wall test at a slow and a fast speed.
class WallSpeedTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(WallSpeedTest, ABodyPushedAgainstAWallStopsAtTheWall)
{
    // A thin wall (0.1) whose left face is at x = 1.95.
    StaticBox("Wall", {2, 0}, {0.1f, 4});
    GameObject& pencil = Ball("Pencil", {0, 0}, 0.25f);
    // At speed 40 the ball would cover 0.8 units in a step, more than the wall's thickness and the
    // ball's diameter together (0.1 + 0.5), so checking for overlap at the end of each step could
    // miss the wall. At speed 3 it covers 0.06.
    pencil.AddComponent<Steer>().velocity = {GetParam(), 0};

    Step(100);
    float x = pencil.transform().Position().x;
    // Touching means a centre at 1.95 - 0.25 = 1.70. The lower bound matters as well: it shows
    // that the ball reached the wall and did not stop short or bounce away.
    EXPECT_LE(x, 1.95f - 0.25f + 0.01f);
    EXPECT_GE(x, 1.95f - 0.25f - 0.05f);
    EXPECT_NEAR(pencil.transform().Position().y, 0, 1e-3);
}

// A hundred steps last 2 seconds, so even at speed 3 the ball would travel 6 units and end far
// behind the wall if nothing stopped it.
INSTANTIATE_TEST_SUITE_P(Physics, WallSpeedTest, ::testing::Values(3.0f, 40.0f));

TEST_F(BodyTest, FreezePositionHoldsABodyInPlaceAndKeepsItsContacts)
{
    // The box rests against the wall as the solver leaves a body that slid into it: the
    // two shapes' skins (0.01 each) overlap by the solver's slop (0.005).
    StaticBox("Wall", {1, 0}, {0.2f, 4}); // left face at x = 0.9
    // A trigger lying wholly inside the box, so the box has a trigger overlap to keep as well as a
    // collision.
    StaticBox("Plate", {0.485f, 0}, {0.4f, 0.4f}, true);
    GameObject& box = GameObject::Create("Box");
    box.transform().SetPosition({0.485f, 0});
    auto& rb = box.AddComponent<Rigidbody2D>();
    rb.SetConstraints(RigidbodyConstraints2D::FreezeAll);
    // The gap to the wall is 0.9 - 0.885 = 0.015. The two skins add up to 0.02, which gives the
    // overlap of 0.005 described above.
    box.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.8f}); // right face at 0.885
    box.AddComponent<ContactLog>();
    GameObject& pusher = Ball("Pusher", {-1, 0});
    pusher.AddComponent<Steer>().velocity = {3, 0};

    Step(100);
    EXPECT_NEAR(box.transform().Position().x, 0.485f, 1e-4);
    EXPECT_NEAR(box.transform().Position().y, 0, 1e-4);
    EXPECT_NEAR(rb.Velocity().x, 0, 1e-6);
    // The box's left face is at 0.485 - 0.4 = 0.085, and the pusher's radius is 0.25.
    EXPECT_LE(pusher.transform().Position().x, 0.085f - 0.25f + 0.01f); // stopped at the box as at a wall
    EXPECT_EQ(CountEvents("Box", "CollisionEnter"), 2);                 // wall, pusher
    EXPECT_EQ(CountEvents("Box", "TriggerEnter"), 1);
    // A frozen body that was dropped from contact handling, or moved slightly and put back, would
    // show up here as exits.
    EXPECT_EQ(CountEvents("Box", "CollisionExit") + CountEvents("Box", "TriggerExit"), 0);

    // Unfrozen, it slides along the wall it already touches: no new contact with it.
    Destroy(pusher);
    // Rotation stays frozen so that rubbing along the wall cannot tilt the box and change the
    // contact.
    rb.SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    rb.SetVelocity({0, 1});
    Step(10);
    // Ten steps at speed 1 give 0.2, so the wall must not hold the box back while it slides.
    EXPECT_NEAR(box.transform().Position().y, 0.2f, 0.02f);
    auto* wallCollider = GameObject::Find("Wall")->GetComponent<Collider2D>();
    EXPECT_TRUE(box.GetComponent<Collider2D>()->IsTouching(*wallCollider));
    // Goes through the log of the whole test, so an exit caused by changing the constraints would
    // be caught here.
    for (auto& e : Events()) {
        if (e.other == "Wall" || e.other == "Plate") {
            EXPECT_TRUE(e.kind == "CollisionEnter" || e.kind == "TriggerEnter" || e.kind == "TriggerStay") << e.kind;
        }
    }
    EXPECT_EQ(CountEvents("Box", "TriggerEnter"), 1);
}

TEST_F(BodyTest, FreezingOneAxisHoldsOnlyThatAxis)
{
    GameObject& ball = Ball("Ball", {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody2D>();
    // Constraints are flags and combine with |. The Y axis is left free and covers 2 * 0.02 * 10 =
    // 0.4.
    rb.SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    rb.SetVelocity({2, 2});
    Step(10);
    EXPECT_NEAR(ball.transform().Position().x, 0, 1e-5);
    EXPECT_NEAR(ball.transform().Position().y, 0.4f, 1e-3);
}

TEST_F(BodyTest, GravityScaleDecidesWhetherABodyFalls)
{
    // Set before the steps and shared by both balls, which leaves the gravity scale as the
    // difference between them. After 0.2 seconds a free fall is about 0.2 units, well past the 0.1
    // asked for.
    Physics2D::SetGravity({0, -10});
    GameObject& still = Ball("Still", {0, 0});
    still.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    GameObject& falling = Ball("Falling", {5, 0});
    Step(10);
    EXPECT_FLOAT_EQ(still.transform().Position().y, 0);
    EXPECT_LT(falling.transform().Position().y, -0.1f);
}

TEST_F(BodyTest, MovePositionTakesAKinematicBodyThereInOneStep)
{
    GameObject& door = Ball("Door", {0, 0}, 0.25f, RigidbodyType2D::Kinematic);
    auto& rb = *door.GetComponent<Rigidbody2D>();
    // Only records the target; the step carries the body there.
    rb.MovePosition({1, 0.5f});
    Step();
    EXPECT_NEAR(door.transform().Position().x, 1, 1e-4);
    EXPECT_NEAR(door.transform().Position().y, 0.5f, 1e-4);
    // The speed needed to cover the distance in one step must not remain afterwards, or the second
    // step would carry the door beyond its target.
    EXPECT_NEAR(rb.Velocity().x, 0, 1e-6);
    Step();
    EXPECT_NEAR(door.transform().Position().x, 1, 1e-4);
}

TEST_F(BodyTest, TransformMovesFromCodeTeleportTheBody)
{
    GameObject& boy = Ball("Boy", {0, 0});
    // Changes only the transform. The body takes the new place over at the next step, without
    // travelling through the points between.
    boy.transform().SetPosition({3, 4, 7});
    Step();
    EXPECT_EQ(boy.GetComponent<Rigidbody2D>()->Position(), Vector2(3, 4));
    EXPECT_FLOAT_EQ(boy.transform().Position().z, 7); // the body leaves z alone
    boy.GetComponent<Rigidbody2D>()->SetPosition({-1, -1});
    // Read without a step: setting the body's position writes the transform at once and keeps z.
    EXPECT_EQ(boy.transform().Position(), Vector3(-1, -1, 7));

    // Setting the body's angle or place keeps a move or turn of the transform that the step has not seen yet.
    auto& rb = *boy.GetComponent<Rigidbody2D>();
    // Here the transform's move is still pending when the body's angle is set. Copying the body's
    // whole old pose back to the transform would lose the move to (2, 2).
    boy.transform().SetPosition({2, 2, 7});
    rb.SetRotation(30);
    Step();
    EXPECT_EQ(rb.Position(), Vector2(2, 2));
    EXPECT_NEAR(rb.Rotation(), 30, 1e-3);
    // The same with the roles exchanged: the pending turn to 45 must survive the new position and
    // replace the earlier 30.
    boy.transform().SetRotation(Quaternion::Euler(0, 0, 45));
    rb.SetPosition({5, 5});
    Step();
    EXPECT_EQ(rb.Position(), Vector2(5, 5));
    EXPECT_NEAR(rb.Rotation(), 45, 1e-3);
}

TEST_F(BodyTest, WithoutItsRigidbodyAColliderIsStaticAndFollowsItsTransform)
{
    GameObject& crate = Ball("Crate", {2, 0});
    auto& rb = *crate.GetComponent<Rigidbody2D>();
    auto& collider = *crate.GetComponent<Collider2D>();
    ASSERT_EQ(collider.AttachedRigidbody(), &rb);

    // Disabling the body detaches the collider but leaves it in the world, where it can still be
    // hit.
    rb.SetEnabled(false);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(collider.IsInWorld());
    // No step follows, so the query itself has to see the moved transform. The ray meets the ball
    // at 4 - 0.25 = 3.75.
    crate.transform().SetPosition({4, 0});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, &collider);
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 3.75f, 1e-3);

    // The collider returns to the same body, which carries on from where the transform was left: 4
    // + 1 * 0.2 = 4.2.
    rb.SetEnabled(true);
    EXPECT_EQ(collider.AttachedRigidbody(), &rb);
    rb.SetVelocity({1, 0});
    Step(10);
    EXPECT_NEAR(crate.transform().Position().x, 4.2f, 1e-3);
}

TEST_F(BodyTest, ANotSimulatedBodyNeitherMovesNorTouches)
{
    StaticBox("Zone", {0, 0}, {1, 1}, true).AddComponent<ContactLog>();
    GameObject& ghost = Ball("Ghost", {0, 0});
    auto& rb = *ghost.GetComponent<Rigidbody2D>();
    // The ghost starts inside the zone and has a velocity, so both a contact and a movement would
    // show if it were simulated.
    rb.SetSimulated(false);
    rb.SetVelocity({1, 0});
    Step(5);
    EXPECT_EQ(CountEvents("Zone", "TriggerEnter"), 0);
    EXPECT_FLOAT_EQ(ghost.transform().Position().x, 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.4f}), nullptr);
    rb.SetSimulated(true);
    // One step is enough to report the overlap that was there all along, and it is reported once.
    Step();
    EXPECT_EQ(CountEvents("Zone", "TriggerEnter"), 1);
}

// Every non-finite value is refused before it reaches the physics engine, with the
// field and the object in the message.
struct BadValueCase {
    const char* name;
    // Text that the exception's message must contain; it can be a field name or, as for
    // MovePosition, the name of the call.
    const char* field;
    // Makes the one bad call on an object that already carries all the components.
    std::function<void(GameObject&)> set;
};

class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, IsRejectedNamingTheFieldAndTheObject)
{
    GameObject& pencil = GameObject::Create("Pencil");
    // Every component used by the cases is added up front, so each case only has to fetch its own.
    pencil.AddComponent<Rigidbody2D>();
    pencil.AddComponent<BoxCollider2D>();
    pencil.AddComponent<CircleCollider2D>();
    pencil.AddComponent<EdgeCollider2D>();
    pencil.AddComponent<PolygonCollider2D>();
    try {
        GetParam().set(pencil);
        // Reached only if the setter accepted the value. An exception of another type is not
        // caught here and fails the test as well.
        FAIL() << "no exception";
    } catch (const ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().field), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'Pencil'"), std::string::npos) << e.what();
    }
    // Nothing reached the world: it still steps and answers.
    Step();
    // A value stored before the check would spread through the step and show up as a velocity or
    // position that is not finite.
    EXPECT_TRUE(pencil.GetComponent<Rigidbody2D>()->Velocity().IsFinite());
    EXPECT_TRUE(pencil.transform().Position().IsFinite());
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only characters allowed in test names.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadValueTest,
    ::testing::Values(
        BadValueCase{"Velocity", "velocity",
                     [](GameObject& o) {
                         o.GetComponent<Rigidbody2D>()->SetVelocity({NaN, 0});
                     }},
        BadValueCase{"Position", "position",
                     [](GameObject& o) {
                         o.GetComponent<Rigidbody2D>()->SetPosition({0, Inf});
                     }},
        BadValueCase{"MovePosition", "MovePosition",
                     [](GameObject& o) {
                         o.GetComponent<Rigidbody2D>()->MovePosition({NaN, NaN});
                     }},
        BadValueCase{"AngularVelocity", "angularVelocity",
                     [](GameObject& o) { o.GetComponent<Rigidbody2D>()->SetAngularVelocity(-Inf); }},
        BadValueCase{"Mass", "mass", [](GameObject& o) { o.GetComponent<Rigidbody2D>()->SetMass(NaN); }},
        BadValueCase{"GravityScale", "gravityScale",
                     [](GameObject& o) { o.GetComponent<Rigidbody2D>()->SetGravityScale(NaN); }},
        BadValueCase{"BoxSize", "size",
                     [](GameObject& o) {
                         o.GetComponent<BoxCollider2D>()->SetSize({NaN, 1});
                     }},
        BadValueCase{"NegativeBoxSize", "size",
                     [](GameObject& o) {
                         // Finite but negative, and refused like the others. A size of zero is a
                         // different matter: the setter takes it and the shape is left out later.
                         o.GetComponent<BoxCollider2D>()->SetSize({1, -1});
                     }},
        BadValueCase{"Radius", "radius", [](GameObject& o) { o.GetComponent<CircleCollider2D>()->SetRadius(Inf); }},
        BadValueCase{"Offset", "offset",
                     [](GameObject& o) {
                         o.GetComponent<CircleCollider2D>()->SetOffset({0, NaN});
                     }},
        BadValueCase{"EdgePoints", "points",
                     [](GameObject& o) {
                         o.GetComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {NaN, 1}});
                     }},
        BadValueCase{"PolygonPoints", "points",
                     [](GameObject& o) {
                         // The numbers are finite here; two points are simply too few for a
                         // polygon.
                         o.GetComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
                     }},
        BadValueCase{"Friction", "friction", [](GameObject& o) { o.GetComponent<BoxCollider2D>()->SetFriction(NaN); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ANonFiniteTransformIsReportedAndTheBodyStaysWhereItWas)
{
    GameObject& boy = Ball("Boy", {1, 2});
    GameObject& wall = StaticBox("Wall", {5, 0}, {1, 1});
    // Starts before the bad positions are set so that no message is missed.
    LogCapture capture;
    // The transform accepts the value without throwing; the check happens when the body or
    // collider takes the position over.
    boy.transform().SetPosition({NaN, 0, 0});
    wall.transform().SetPosition({Inf, 0, 0});
    Step();
    EXPECT_EQ(boy.GetComponent<Rigidbody2D>()->Position(), Vector2(1, 2));
    EXPECT_EQ(capture.Count("'Boy'"), 1u);
    // The wall has no Rigidbody2D, so this covers the path of a collider that follows its
    // transform by itself.
    EXPECT_EQ(capture.Count("'Wall'"), 1u);
    EXPECT_TRUE(capture.Contains("not finite"));
    // Still where it was for the queries, and no new line while nothing changes.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), wall.GetComponent<Collider2D>());
    Step(3);
    // Two lines in all, one for each object, after four steps: a bad value that stays is not
    // reported again.
    EXPECT_EQ(capture.Count("not finite"), 2u);
    // A finite position again is taken up.
    boy.transform().SetPosition({3, 3});
    Step();
    EXPECT_EQ(boy.GetComponent<Rigidbody2D>()->Position(), Vector2(3, 3));
}

// Shapes the physics engine can't hold are left out with a warning instead of reaching it.
struct DegenerateCase {
    const char* name;
    // Adds the unusable collider to an object that already has a body.
    std::function<void(GameObject&)> make;
};

class DegenerateShapeTest : public PhysicsTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(DegenerateShapeTest, IsLeftOutWithAWarning)
{
    // Has to exist before the shape is made, since the warning may come at that moment or at a
    // later step.
    LogCapture capture;
    GameObject& o = GameObject::Create("Odd");
    o.AddComponent<Rigidbody2D>();
    GetParam().make(o);
    // A healthy ball at the same spot makes the steps work next to the object whose shape is
    // missing.
    Ball("Ball", {0, 0}, 0.5f);
    Step(3);
    // Exactly one warning after three steps, so leaving the shape out is not tried and reported
    // anew each time.
    EXPECT_EQ(capture.Count("left out"), 1u);
    EXPECT_TRUE(capture.Contains("'Odd'"));
    EXPECT_TRUE(o.transform().Position().IsFinite());
}

// These values pass the setters because they are finite and not negative, but the resulting shape
// has no usable extent: a width of zero, sides of 0.001, corners on one line, or an edge whose
// ends coincide.
INSTANTIATE_TEST_SUITE_P(
    Physics, DegenerateShapeTest,
    ::testing::Values(DegenerateCase{"FlatBox",
                                     [](GameObject& o) {
                                         o.AddComponent<BoxCollider2D>().SetSize({0, 1});
                                     }},
                      DegenerateCase{"TinyBox",
                                     [](GameObject& o) {
                                         o.AddComponent<BoxCollider2D>().SetSize({0.001f, 0.001f});
                                     }},
                      DegenerateCase{"ZeroScale",
                                     [](GameObject& o) {
                                         // The collider keeps its default size; the object's scale
                                         // is what shrinks it to nothing.
                                         o.transform().SetLocalScale({0, 0, 1});
                                         o.AddComponent<BoxCollider2D>();
                                     }},
                      DegenerateCase{"CollinearPolygon",
                                     [](GameObject& o) {
                                         o.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 0}, {2, 0}});
                                     }},
                      DegenerateCase{"PointEdge",
                                     [](GameObject& o) {
                                         o.AddComponent<EdgeCollider2D>().SetPoints({{1, 1}, {1, 1}});
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, ASelfCrossingPolygonKeepsWhatItCan)
{
    GameObject& bowTie = GameObject::Create("BowTie");
    // The outline crosses itself at (1, 1) and forms two triangles, one touching x = 0 and one
    // touching x = 2. The point (0.2, 1) lies in the left one.
    bowTie.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    // Placed right on the crossing, where the contact is hardest to resolve.
    GameObject& ball = Ball("Ball", {1, 1}, 0.3f);
    Step(5);
    // The physics engine held what it was given: the collider answers inside its outline, not outside it.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 1}), bowTie.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
    EXPECT_TRUE(ball.transform().Position().IsFinite());
}

TEST_F(BodyTest, TemplatesSetTheFieldsAndEveryCopyHasItsOwnBody)
{
    // The template names its components as text, so the types are registered before it is parsed.
    RegisterPhysicsComponentTypes();
    auto projectile = ObjectTemplate::Parse(R"({
        "name": "Projectile",
        "components": [
            {"type": "Rigidbody2D", "fields": {"gravityScale": 0, "constraints": "FreezeRotation",
                                               "collisionDetectionMode": "Continuous", "mass": 2,
                                               "bodyType": "Dynamic"}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.12, "isTrigger": true, "offset": [0.5, 0],
                                                    "friction": 0, "bounciness": 0.5}}
        ]})",
                                            "templates/projectile.json");
    // Two copies from one parsed template, ten units apart, so that anything they shared would
    // show in the other's place or movement.
    GameObject& a = Instantiate(*projectile, nullptr, Vector3(0, 0, 0));
    GameObject& b = Instantiate(*projectile, nullptr, Vector3(10, 0, 0));
    auto* rb = a.GetComponent<Rigidbody2D>();
    auto* circle = a.GetComponent<CircleCollider2D>();
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints2D::FreezeRotation);
    EXPECT_EQ(rb->CollisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    EXPECT_FLOAT_EQ(rb->GravityScale(), 0);
    EXPECT_FLOAT_EQ(rb->Mass(), 2);
    EXPECT_TRUE(circle->IsTrigger());
    EXPECT_FLOAT_EQ(circle->Radius(), 0.12f);
    EXPECT_FLOAT_EQ(circle->Bounciness(), 0.5f);
    // The circle's offset of 0.5 moves it to x = 0.5 for the first copy and 10.5 for the second.
    // Both are triggers, and the query still finds them.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0}), circle);
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 0}), b.GetComponent<CircleCollider2D>());

    a.GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Step(5);
    // Five steps at speed 1 cover 0.1, and the second copy has to stay at exactly 10.
    EXPECT_NEAR(a.transform().Position().x, 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(b.transform().Position().x, 10);

    // A copy of a live object is a new body too.
    GameObject& c = Instantiate(b, nullptr);
    // The copy starts where its source is, so it is moved away before the queries tell the two
    // apart. Both answers come without a step.
    c.transform().SetPosition({20, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({20.5f, 0}), c.GetComponent<CircleCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 0}), b.GetComponent<CircleCollider2D>());

    // The negative radius is refused while parsing, before any object is made from the template.
    // The test leaves the exception's type open.
    EXPECT_ANY_THROW(ObjectTemplate::Parse(
        R"({"components": [{"type": "CircleCollider2D", "fields": {"radius": -1}}]})", "templates/bad.json"));
}

} // namespace
