// The level elements in the physics world as the game builds it: shipped templates from the object pool,
// injected, with the shipped collision matrix and parameters, one rendered frame per physics step (0.02 s).
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "game/gameplay/elements/BoxElement.h"
#include "game/gameplay/elements/ButtonElement.h"
#include "game/gameplay/elements/GateElement.h"
#include "game/gameplay/elements/GunElement.h"
#include "game/gameplay/elements/Projectile.h"
#include "game/gameplay/elements/SetElementTheme.h"
#include "game/gameplay/elements/SpawnElement.h"
#include "game/gameplay/elements/TargetElement.h"
#include "game/gameplay/elements/TeleportElement.h"
#include "game/gameplay/elements/ThornElement.h"
#include "game/model/signals/SetGateMoveSignal.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/DiSignalRecorder.h"
#include "tests/support/GameplayWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace GamePlay::Elements;
using Common::ElementType;
using GameTesting::GameplayWorld;

namespace {

// Runs each level element through simulated frames and checks what it does to the boy, the pencil,
// the gates and the object pool. Every test gets a fresh GameplayWorld, spawns elements by their
// key, advances time with GameplayWorld::Frame or Frames and then reads component state, pool
// counts or the contacts a ContactProbe has gathered. Nothing moves unless a test steps a frame,
// so a check placed straight after a Spawn or a call covers what happened inside that call. Frame
// counts are worked out from the same parameters the elements use, with a few frames of slack on
// either side of a change. Table-driven tests that rebuild the world for each case do so to keep
// shots, contacts and pooled copies of one case out of the next.
class ElementsTest : public AsyncTesting::AsyncTest {
protected:
    void SetUp() override
    {
        AsyncTest::SetUp();
        world = std::make_unique<GameplayWorld>();
    }
    void TearDown() override
    {
        // The world goes before the base class tears down, the reverse of SetUp. Left to the
        // destructor, it would outlive AsyncTest::TearDown.
        world.reset();
        AsyncTest::TearDown();
    }

    const BlueprintLocal::MiscParamBlueprint& Misc() const { return *world->model.misc; }
    Engine::SignalBus& Bus() const { return *world->model.bus; }

    // Walks the boy towards +x by PlayerSpeed x the step length per frame until he reports a contact.
    static void WalkUntilContact(GameTesting::ContactProbe& boy, int maxFrames = 60)
    {
        // Returning does not mean that a contact happened: after maxFrames the walk simply ends,
        // so callers assert that contacts is not empty before reading it. The default 60 frames
        // cover 3.6 units, three times the 1.2 units between the boy and the element in the tests
        // here.
        auto* body = boy.GetComponent<Engine::Rigidbody2D>();
        for (int i = 0; i < maxFrames && boy.contacts.empty(); ++i) {
            body->MovePosition(body->Position() + Engine::Vector2{0.06f, 0});
            GameplayWorld::Frame();
        }
    }

    std::unique_ptr<GameplayWorld> world;
};

// What the boy learns from each element he walks into, and how it reaches him.
TEST_F(ElementsTest, TheBoyLearnsWhatHeTouchedFromTheElementsType)
{
    // The box is the one solid element of the table, so its touch arrives as a collision; the
    // others are triggers. The lever under "switch" reports ElementType::Player, the value that
    // the guns report too.
    struct Case {
        const char* key;
        ElementType type;
        bool trigger;
    } cases[] = {
        {"target", ElementType::Target, true},       {"hole", ElementType::Hole, true},
        {"teleport_1", ElementType::Teleport, true}, {"box", ElementType::Box, false},
        {"light", ElementType::Light, true},         {"button_1", ElementType::Button, true},
        {"coin", ElementType::Coin, true},           {"thorn", ElementType::Thorn, true},
        {"switch", ElementType::Player, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        world.reset();
        world = std::make_unique<GameplayWorld>();
        GameplayWorld::Frame();
        world->Spawn(c.key, {0.6f, 0, 0});
        GameTesting::ContactProbe& boy = world->Boy({-0.6f, 0});
        WalkUntilContact(boy);
        // Stops the test here on a walk without contact, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(boy.contacts.empty());
        const GameTesting::Contact& first = boy.contacts.front();
        EXPECT_EQ(first.element, c.type);
        EXPECT_EQ(first.trigger, c.trigger);
        EXPECT_FALSE(first.projectile);
    }
}

// The level builder's way to its elements: an id the catalog has no template under (or one that names another
// kind of asset) is left out with one error naming the level and the element; the others come from the pool in
// their place, injected; a level that ends while a template loads gets nothing.
TEST_F(ElementsTest, ElementsComeByTheirIdAndAnIdTheCatalogDoesNotKnowIsLoggedAndLeftOut)
{
    Engine::LogCapture log;
    Engine::Lifetime level;
    // The token is passed by value and moved on, so each spawn holds its own token of the Lifetime
    // that decides whether its result is still wanted.
    const auto spawn = [&](const char* id, Engine::Vector3 at, Engine::LifetimeToken token) {
        return SpawnElement(world->pool, world->model.container, "Level 7", id, at, std::move(token));
    };
    auto thorn = spawn("thorn", {1, 2, 0}, level.Token());
    // The two bad ids are requested after the good one and under the same token: their failure
    // must not disturb the thorn still loading.
    auto lava = spawn("lava", {3, 0, 0}, level.Token());
    auto notATemplate = spawn("CollisionMatrix", {4, 0, 0}, level.Token());
    // The template's file is read on the thread pool: frames go on until it is in.
    for (int i = 0; i < 2000 && !thorn.IsCompleted(); ++i) {
        // Frames alone pass in simulated time and could all run before the file is read, so each
        // one is followed by a real millisecond of sleep. The limit of 2000 rounds turns a load
        // that never ends into a failed assertion below instead of a hang.
        GameplayWorld::Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(lava.IsCompleted());
    EXPECT_EQ(lava.GetResult().Get(), nullptr);
    EXPECT_EQ(notATemplate.GetResult().Get(), nullptr);
    const std::vector<std::string> errors = log.Lines(Engine::LogType::Error);
    // Exactly two errors, in the order of the requests: the thorn adds none and neither bad id is
    // reported twice.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Level 7: the element \"lava\" at (3, 0) is left out"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Level 7: the element \"CollisionMatrix\""), std::string::npos) << errors[1];

    ASSERT_TRUE(thorn.IsSucceeded());
    Engine::GameObject* made = thorn.GetResult().Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().Position(), (Engine::Vector3{1, 2, 0}));
    GameplayWorld::Frame();
    EXPECT_TRUE(made->GetComponent<ThornElement>()->IsActive()) << "injected: its cycle has begun";

    // A rebuild while the box's template is still loading: the old level's box never appears.
    Engine::Lifetime ended;
    // The lifetime ends before any frame has run, so the request is cancelled while pending. The
    // frames that follow give a late load the chance to put a box into the level, which the count
    // of zero then rules out.
    auto box = spawn("box", {0, 0, 0}, ended.Token());
    ended.End();
    GameplayWorld::Frames(5);
    EXPECT_TRUE(box.IsCanceled());
    EXPECT_EQ(world->pool->CountSpawned(world->Template("box")), 0);
}

TEST_F(ElementsTest, GunsAndLeversAreHarmlessAndTheBoyNeverMeetsAGun)
{
    // The gun stands 1.2 units in front of the boy and faces him, so he walks into its line of
    // fire.
    Engine::GameObject& gun = world->Spawn("gun_fire_left", {0.6f, 0, 0});
    EXPECT_EQ(gun.GetComponent<Common::IElement>()->GetElement(), ElementType::Player);
    EXPECT_EQ(world->Spawn("switch", {3, 3, 0}).GetComponent<Common::IElement>()->GetElement(), ElementType::Player);
    // The gun fires at the boy; only its shot reaches him, never the gun's own collider.
    world->Template("projectile_fire");
    GameTesting::ContactProbe& boy = world->Boy({-0.6f, 0});
    // Thirty frames would carry him 1.8 units, beyond the gun's place, if nothing touched him. The
    // walk ends at the first contact.
    WalkUntilContact(boy, 30);
    ASSERT_FALSE(boy.contacts.empty());
    for (const GameTesting::Contact& contact : boy.contacts) {
        EXPECT_TRUE(contact.projectile) << contact.other;
    }
}

TEST_F(ElementsTest, AThornIsRaisedFromItsFirstFrameAndChangesEveryThornActiveDelay)
{
    GameplayWorld::Frame();
    Engine::GameObject& object = world->Spawn("thorn", {0, 0, 0});
    auto& thorn = *object.GetComponent<ThornElement>();
    auto& collider = *object.GetComponent<Engine::Collider2D>();
    auto& skeleton = *object.GetComponentInChildren<Engine::SkeletonAnimation>();
    EXPECT_EQ(thorn.GetElement(), ElementType::Thorn);
    EXPECT_TRUE(thorn.IsActive());

    // IsActive is already true at the spawn, but the collider and the animation are set from it in
    // a frame, so one has to pass before they are checked.
    GameplayWorld::Frame();
    EXPECT_TRUE(collider.Enabled());
    EXPECT_EQ(skeleton.State().GetCurrent(0)->AnimationName(), "Up");

    // Frames of 0.02 s: the change comes at 1.5 s, give or take the sum's rounding.
    const int changeFrames = static_cast<int>(std::lround(Misc().ThornActiveDelay / Engine::Time::FixedDeltaTime));
    // With the one frame above this makes 73 of 75 frames, or 1.46 s, so the thorn is still up.
    // Four more make 77, or 1.54 s, and it must be down.
    GameplayWorld::Frames(changeFrames - 3);
    EXPECT_TRUE(thorn.IsActive());
    GameplayWorld::Frames(4);
    EXPECT_FALSE(thorn.IsActive());
    GameplayWorld::Frame();
    EXPECT_FALSE(collider.Enabled()) << "the collider follows at the next frame";
    EXPECT_EQ(skeleton.State().GetCurrent(0)->AnimationName(), "Down");

    // A boy standing on the lowered thorn is touched when it rises again.
    GameTesting::ContactProbe& boy = world->Boy({0, 0});
    // 78 frames have passed since the spawn; 67 more make 145, short of the second change at about
    // 150. The ten after that reach 155, which leaves room for the collider to follow and the
    // contact to be reported.
    GameplayWorld::Frames(changeFrames - 8);
    EXPECT_TRUE(boy.contacts.empty());
    GameplayWorld::Frames(10);
    // One rise gives one contact, although the boy goes on standing in the thorn for several
    // frames.
    ASSERT_EQ(boy.contacts.size(), 1u);
    EXPECT_EQ(boy.contacts[0].element, ElementType::Thorn);
    EXPECT_TRUE(thorn.IsActive());
}

TEST_F(ElementsTest, AGunFiresItsKindAtOnceAndThenEveryGunShootDelay)
{
    struct Case {
        const char* key;
        const char* projectile;
        Common::ProjectileElement kind;
        Engine::Vector3 direction;
        // The turn about z that takes a shot pointing up, (0, 1), into its direction: -90 for
        // right, 90 for left, 180 for down.
        float angle;
    } cases[] = {
        {"gun_fire_right", "projectile_fire", Common::ProjectileElement::Fire, {1, 0, 0}, -90},
        {"gun_ice_up", "projectile_ice", Common::ProjectileElement::Ice, {0, 1, 0}, 0},
        {"gun_ice_left", "projectile_ice", Common::ProjectileElement::Ice, {-1, 0, 0}, 90},
        {"gun_fire_down", "projectile_fire", Common::ProjectileElement::Fire, {0, -1, 0}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        world.reset();
        world = std::make_unique<GameplayWorld>();
        auto shots = world->Template(c.projectile);
        GameplayWorld::Frame();
        world->Spawn(c.key, {0, 0, 0});
        // No frame runs between the spawn and this count, so the shot has to leave during the
        // spawn itself. The assertion also guards the front() below.
        ASSERT_EQ(world->pool->CountSpawned(shots), 1) << "the first shot leaves at once";
        Engine::GameObject& shot = *world->pool->GetSpawned(shots).front();
        auto& projectile = *shot.GetComponent<Projectile>();
        EXPECT_EQ(projectile.GetProjectileElement(), c.kind);
        EXPECT_TRUE(projectile.IsReady());
        // Velocity() already contains one factor of 0.02, yet the physics step still treats it as
        // units per second. That is why the distance after ten frames below multiplies by 0.02
        // again: 10 * 0.02 * the length of this vector.
        const Engine::Vector3 expected = c.direction * (Misc().ProjectileSpeed * 0.02f);
        EXPECT_NEAR((projectile.Velocity() - expected).Magnitude(), 0, 1e-5f);
        // DeltaAngle takes the shortest way round, so an angle read back as 270 matches -90.
        EXPECT_NEAR(std::fabs(Engine::Mathf::DeltaAngle(shot.transform().EulerAngles().z, c.angle)), 0, 0.01f);
        EXPECT_NEAR((shot.transform().Position() - c.direction * 0.45f).Magnitude(), 0, 1e-4f) << "from the muzzle";

        GameplayWorld::Frames(10);
        EXPECT_NEAR(
            (shot.transform().Position() - c.direction * (0.45f + 10 * 0.02f * expected.Magnitude())).Magnitude(), 0,
            1e-3f)
            << "it flies straight at its velocity";

        // Ten frames have passed since the shot, so period - 12 more reach frame period - 2, with
        // one shot still out. Three more reach period + 1, when the second must have left. Both
        // stay counted because this test puts no wall in their way.
        const int period = static_cast<int>(std::lround(Misc().GunShootDelay / 0.02));
        GameplayWorld::Frames(period - 12);
        EXPECT_EQ(world->pool->CountSpawned(shots), 1);
        GameplayWorld::Frames(3);
        EXPECT_EQ(world->pool->CountSpawned(shots), 2);
    }
}

TEST_F(ElementsTest, AShotGoesBackToThePoolAtAWallAndReachesTheBoyAsAProjectile)
{
    auto shots = world->Template("projectile_fire");
    // The wall's near face is at 2.95 and the muzzle at 0.45, which leaves a flight of 2.5 units
    // for the 50 frames, or one second, below.
    world->Wall({3, 0}, {0.1f, 2});
    GameplayWorld::Frame();
    world->Spawn("gun_fire_right", {0, 0, 0});
    GameplayWorld::Frames(50);
    // A count of zero needs the first shot back and no second one in the air, so it also depends
    // on where the gun is in its cycle after 50 frames.
    EXPECT_EQ(world->pool->CountSpawned(shots), 0);
    EXPECT_EQ(world->pool->CountPooled(shots), 1) << "back in its pool at the wall";

    // The first gun is still there, but the wall at x = 3 stands between it and the boy at x = 4,
    // so what hits him comes from this second gun. The last count of the test takes in the shots
    // of both.
    world->Spawn("gun_fire_left", {5, 0, 0});
    GameTesting::ContactProbe& boy = world->Boy({4, 0});
    GameplayWorld::Frames(10);
    ASSERT_EQ(boy.contacts.size(), 1u);
    EXPECT_TRUE(boy.contacts[0].projectile);
    EXPECT_FALSE(boy.contacts[0].element.has_value()) << "a shot is no element";
    EXPECT_EQ(world->pool->CountSpawned(shots), 0) << "the shot that hit him is back in the pool too";
}

TEST_F(ElementsTest, AGunStopsWithItsLevelAndAReusedGunFiresFromItsNewPlace)
{
    auto shots = world->Template("projectile_ice");
    GameplayWorld::Frame();
    Engine::GameObject& gun = world->Spawn("gun_ice_right", {0, 0, 0});
    world->pool->Recycle(&gun);
    // The gun fired once as it was spawned. Clearing that shot means that any shot counted after
    // the 150 frames came from the gun in the pool.
    world->pool->RecycleAll(shots);
    GameplayWorld::Frames(150);
    EXPECT_EQ(world->pool->CountSpawned(shots), 0) << "a gun in the pool does not fire";

    // The pool enables the copy before the builder places it: the shot must still leave from the new place.
    Engine::GameObject& again = world->Spawn("gun_ice_right", {4, 3, 0});
    // The test says something about reuse only if the pool hands out the very same gun.
    EXPECT_EQ(&again, &gun);
    GameplayWorld::Frame();
    ASSERT_EQ(world->pool->CountSpawned(shots), 1);
    // The muzzle is 0.45 to the right of the new place, so 4.45. The wide tolerance of 0.1 allows
    // for the flight during the one frame that has passed; a shot from the old place would be
    // about 5 units off.
    EXPECT_NEAR(
        (world->pool->GetSpawned(shots).front()->transform().Position() - Engine::Vector3{4.45f, 3, 0}).Magnitude(), 0,
        0.1f);
}

TEST_F(ElementsTest, APushedBoxSlidesUntilItMeetsAWallOrABoxButNotTheBoy)
{
    world->Wall({2, 0}, {0.1f, 2});
    Engine::GameObject& box = world->Spawn("box", {0, 0, 0});
    auto& element = *box.GetComponent<BoxElement>();
    auto& body = *box.GetComponent<Engine::Rigidbody2D>();
    GameplayWorld::Frame();
    EXPECT_FALSE(element.IsMove());
    // A box at rest is frozen on every axis, so a body that runs into it cannot shift it.
    EXPECT_EQ(body.Constraints(), Engine::RigidbodyConstraints2D::FreezeAll);

    // As with the shots, the element gets a value that already holds the 0.02 and moves by it in
    // units per second, so ten frames cover 10 * 0.02 * speed.
    const float speed = Misc().RockMoveSpeed * 0.02f;
    element.SetMove({speed, 0, 0});
    GameplayWorld::Frames(10);
    EXPECT_TRUE(element.IsMove());
    EXPECT_NEAR(body.Position().x, 10 * 0.02f * speed, 0.01f);
    EXPECT_NEAR(box.transform().EulerAngles().z, 0, 1e-3f) << "it slides without turning";
    GameplayWorld::Frames(40);
    EXPECT_FALSE(element.IsMove());
    EXPECT_EQ(body.Velocity(), (Engine::Vector2{0, 0}));
    // The wall's face is at 1.95 and half a box is 0.4, so the box's centre comes to rest near
    // 1.55.
    EXPECT_NEAR(body.Position().x, 1.95f - 0.4f, 0.08f) << "stopped against the wall";

    // Into another box: it stops where they touch and the other stays put.
    Engine::GameObject& pushed = world->Spawn("box", {0, 3, 0});
    Engine::GameObject& resting = world->Spawn("box", {2, 3, 0});
    GameplayWorld::Frame();
    pushed.GetComponent<BoxElement>()->SetMove({speed, 0, 0});
    GameplayWorld::Frames(40);
    EXPECT_FALSE(pushed.GetComponent<BoxElement>()->IsMove());
    // Two boxes 0.8 wide touch when their centres are 0.8 apart, and the resting one is at 2,
    // hence 1.2.
    EXPECT_NEAR(pushed.transform().Position().x, 1.2f, 0.08f);
    EXPECT_NEAR(resting.transform().Position().x, 2, 1e-3f);
    EXPECT_FALSE(resting.GetComponent<BoxElement>()->IsMove());

    // Starting from the boy's touch, the box keeps sliding.
    Engine::GameObject& third = world->Spawn("box", {0, -3, 0});
    // The box's left side is at -3 in height and x = -0.4, so the boy stands right behind it, as
    // he does when he pushes.
    world->Boy({-0.64f, -3});
    third.GetComponent<BoxElement>()->SetMove({speed, 0, 0});
    GameplayWorld::Frames(10);
    EXPECT_TRUE(third.GetComponent<BoxElement>()->IsMove());
    EXPECT_GT(third.transform().Position().x, 0.4f);
}

// A body on the pencil's layer steered at `speed` units per second along x.
Engine::Rigidbody2D& PencilBody(Engine::Vector2 at)
{
    Engine::GameObject& pencil = Engine::GameObject::Create("Pencil");
    // The layer picks the pencil's row in the collision matrix, which decides whether gates stop
    // this body.
    pencil.SetLayer(Engine::LayerMask::NameToLayer("Pencil"));
    pencil.transform().SetPosition(at);
    auto& body = pencil.AddComponent<Engine::Rigidbody2D>();
    // No gravity, no turning and no friction: the body keeps the velocity a test gives it until
    // something blocks it.
    body.SetGravityScale(0);
    body.SetConstraints(Engine::RigidbodyConstraints2D::FreezeRotation);
    // Checks the path between two steps, so the body cannot jump over a thin gate within one step.
    body.SetCollisionDetectionMode(Engine::CollisionDetectionMode2D::Continuous);
    auto& circle = pencil.AddComponent<Engine::CircleCollider2D>();
    circle.SetRadius(0.12f);
    circle.SetFriction(0);
    return body;
}

TEST_F(ElementsTest, AButtonOpensTheGatesOfItsIdOnlyAndStaysPressed)
{
    Engine::GameObject& button = world->Spawn("button_1", {0, 0, 0});
    Engine::GameObject& near = world->Spawn("gate_1_v", {1, 0, 0});
    Engine::GameObject& far = world->Spawn("gate_1_h", {0, 2.5f, 0});
    Engine::GameObject& other = world->Spawn("gate_2_h", {0, -2.5f, 0});
    auto& element = *button.GetComponent<ButtonElement>();
    Engine::Rigidbody2D& pencil = PencilBody({0.5f, 0});
    pencil.SetVelocity({2, 0});
    // Unhindered, 20 frames at 2 units per second would take the pencil 0.8 units, from 0.5 to
    // 1.3. The gate's face at 0.9 less the radius of 0.12 holds it at 0.78.
    GameplayWorld::Frames(20);
    EXPECT_NEAR(pencil.Position().x, 0.9f - 0.12f, 0.03f) << "a closed gate stops the pencil";

    // The recorder has to exist before the button is pressed, as it counts what is fired from now
    // on.
    Engine::Testing::SignalRecorder<Signals::SetGateMoveSignal> opened(Bus());
    EXPECT_TRUE(element.IsActive());
    element.ChangeGateMove();
    ASSERT_EQ(opened.Count(), 1u);
    EXPECT_EQ(opened.Last().Value, 1);
    EXPECT_FALSE(element.IsActive());
    // No frame has passed since the press, so the gates open within the signal's own dispatch,
    // both the near one and the one that is out of the pencil's reach.
    EXPECT_FALSE(near.GetComponent<GateElement>()->Gate()->ActiveSelf());
    EXPECT_FALSE(far.GetComponent<GateElement>()->Gate()->ActiveSelf());
    EXPECT_TRUE(other.GetComponent<GateElement>()->Gate()->ActiveSelf()) << "another id stays shut";

    // The gate took the pencil's speed away, so it is set afresh. From 0.78 it now gets 0.8 units
    // further, to about 1.58, past the 1.3 asked for below.
    pencil.SetVelocity({2, 0});
    GameplayWorld::Frames(20);
    EXPECT_GT(pencil.Position().x, 1.3f) << "the open gate lets the pencil through";

    Engine::Transform& cap = *button.transform().Find("Cap");
    const float raised = element.ActivePos();
    EXPECT_GT(raised, 0);
    // The duration is rounded up to whole frames, with one more for the tween's last update, so
    // the cap is checked at its end position.
    GameplayWorld::Frames(static_cast<int>(std::ceil(Misc().ButtonDurationChange / 0.02)) + 1);
    EXPECT_NEAR(cap.LocalPosition().y, 0, 1e-5f) << "the cap has sunk";
}

TEST_F(ElementsTest, PooledButtonsAndGatesComeBackAsTheLevelStarts)
{
    Engine::GameObject& button = world->Spawn("button_2", {0, 0, 0});
    Engine::GameObject& gate = world->Spawn("gate_2_v", {1, 0, 0});
    auto& element = *button.GetComponent<ButtonElement>();
    // Read before the press, as the height to compare with after the button has been through the
    // pool.
    const float raised = element.ActivePos();
    element.ChangeGateMove();
    GameplayWorld::Frame(); // the cap is half way down when the level is rebuilt
    world->pool->RecycleAll();

    // Time for a tween that outlived the recycle to go on moving the cap of the pooled button.
    GameplayWorld::Frames(20);
    // The same objects have to come back; with new copies the checks below would hold without any
    // reset.
    EXPECT_EQ(&world->Spawn("button_2", {0, 0, 0}), &button);
    EXPECT_EQ(&world->Spawn("gate_2_v", {1, 0, 0}), &gate);
    EXPECT_TRUE(element.IsActive());
    EXPECT_FLOAT_EQ(element.ActivePos(), raised) << "the raised height survives a recycle during the tween";
    // The cap is looked at again after 20 frames, so a sinking tween left over from the earlier
    // press would show up here.
    GameplayWorld::Frames(20);
    EXPECT_FLOAT_EQ(button.transform().Find("Cap")->LocalPosition().y, raised);
    EXPECT_TRUE(gate.GetComponent<GateElement>()->Gate()->ActiveSelf());
}

TEST_F(ElementsTest, ATeleportGateReArmsOnlyOnceTheBoyIsMoreThanItsRadiusAway)
{
    Engine::GameObject& gate = world->Spawn("teleport_2", {0, 0, 0});
    auto& teleport = *gate.GetComponent<TeleportElement>();
    EXPECT_EQ(teleport.GetElement(), ElementType::Teleport);
    EXPECT_EQ(teleport.GateID(), 2);
    EXPECT_EQ(world->Spawn("teleport_1", {3, 0, 0}).GetComponent<TeleportElement>()->GateID(), 1);

    // The boy stands at a distance of exactly RadiusCollider, the edge that the strict comparison
    // has to leave out.
    Engine::Transform& boy = world->Boy({TeleportElement::RadiusCollider, 0}).transform();
    teleport.SetPlayerTransform(&boy);
    teleport.SetCanTeleport(false);
    GameplayWorld::Frames(3);
    EXPECT_FALSE(teleport.CanTeleport()) << "exactly at the radius it stays disarmed";
    boy.SetPosition({TeleportElement::RadiusCollider + 0.01f, 0, 0});
    GameplayWorld::Frame();
    EXPECT_TRUE(teleport.CanTeleport());

    teleport.SetCanTeleport(false);
    // Recycled while disarmed, so that only the new spawn can arm it. The teleport reference is
    // still that of the first copy, so the check relies on the pool handing the same one back.
    world->pool->Recycle(&gate);
    world->Spawn("teleport_2", {0, 0, 0});
    EXPECT_TRUE(teleport.CanTeleport()) << "a new level arms it";
}

TEST_F(ElementsTest, TheTargetsLightShowsOnNightLevelsOnly)
{
    int firstNight = 0;
    // Ids start at 1. The loop ends at the first night level, and firstNight stays 0 if there is
    // none.
    for (int id = 1; firstNight == 0 && id <= static_cast<int>(world->model.classic->Count()); ++id) {
        firstNight = world->model.classic->GetDataById(id).IsNight ? id : 0;
    }
    // Rules out 0, no night level at all, and 1, because level 1 serves as the day case below.
    ASSERT_GT(firstNight, 1) << "the shipped levels hold a night level after a day one";
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        // The level has to be current before the target is spawned: no frame runs before the light
        // is checked, so the target decides during its spawn.
        world->model.Playing(night ? firstNight : 1, firstNight);
        ASSERT_EQ(world->model.state->CurrentLevelData->IsNight, night);
        Engine::GameObject& target = world->Spawn("target", {0, 0, 0});
        PointLightControl* light = target.GetComponent<TargetElement>()->PointLight();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->gameObject().ActiveSelf(), night);
        EXPECT_NE(light->PointLight(), nullptr);
        // Back to the pool, so that the night pass can get the target that was just set up for day
        // and has to switch its light on.
        world->pool->Recycle(&target);
    }
}

TEST_F(ElementsTest, TheEquippedThemeDressesTheElementsItsTileSetHasPicturesFor)
{
    auto& atlases = *world->model.container->Resolve<GamePlay::Theme::AtlasManager>();
    Engine::LogCapture log;
    for (const int theme : {1, 3}) {
        SCOPED_TRACE(theme);
        world->model.player->CurrentThemeID = theme;
        // The equipped theme's id is set first, because the atlas is loaded for the theme the
        // player has at this call.
        atlases.UpdateThemeMap();
        ASSERT_NE(atlases.ThemeMapAtlas, nullptr);
        for (const char* key : {"box", "hole"}) {
            Engine::GameObject& element = world->Spawn(key, {0, 0, 0});
            SetElementTheme(element, key, atlases);
            const auto& sprite =
                element.transform().Find("Img")->gameObject().GetComponent<Engine::SpriteRenderer>()->GetSprite();
            ASSERT_NE(sprite, nullptr) << key;
            // The texture is what tells the tile set's picture from the template's own, since a
            // name alone could be the same in both.
            EXPECT_EQ(sprite->GetTexture(), atlases.ThemeMapAtlas->GetTexture()) << key << " comes from the tile set";
            EXPECT_EQ(sprite->Name(), key);
        }
        Engine::GameObject& coin = world->Spawn("coin", {2, 0, 0});
        // A copy, not a reference, so it still holds the earlier sprite after SetElementTheme has
        // run.
        const auto before =
            coin.transform().Find("Img")->gameObject().GetComponent<Engine::SpriteRenderer>()->GetSprite();
        SetElementTheme(coin, "coin", atlases);
        EXPECT_EQ(coin.transform().Find("Img")->gameObject().GetComponent<Engine::SpriteRenderer>()->GetSprite(),
                  before)
            << "an element the tile set has no picture for keeps its own";
        // Empties the level between the themes, so theme 3 can be put on pooled copies that
        // already wear theme 1.
        world->pool->RecycleAll();
    }
    // A picture missing from the tile set, as for the coin, is an ordinary case and logs no error.
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
}

} // namespace
