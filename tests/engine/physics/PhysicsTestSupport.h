/*
 * Gives the physics tests a common scene, a record of contacts and a way to advance the
 * simulation. ContactLog, added to an object, turns each contact callback into a ContactEvent and
 * appends it to the one list behind Events(), which CountEvents then searches. Scene, settings,
 * main loop and list are all shared through statics, so PhysicsTest resets them before a test; a
 * derived fixture must run PhysicsTest::SetUp before it creates objects.
 */
#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTests {

using namespace Engine;

// One contact callback as a receiver saw it.
struct ContactEvent {
    std::string receiver; // the receiving component's object
    std::string kind;     // "TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter", "CollisionExit"
    std::string other;    // the other collider's object
    FramePhase phase = FramePhase::Count;
    Collision2D collision; // copied for collision callbacks (pointers valid only in the call)
};

// The local static in an inline function is one list for the whole test program, whichever source
// file calls it.
inline std::vector<ContactEvent>& Events()
{
    static std::vector<ContactEvent> events;
    return events;
}

inline int CountEvents(const std::string& receiver, const std::string& kind)
{
    int n = 0;
    for (auto& e : Events()) {
        // The comparison yields 0 or 1. It is exact, so a misspelt kind counts as 0 and raises no
        // error.
        n += e.receiver == receiver && e.kind == kind;
    }
    return n;
}

// Records every contact callback into Events(); optional actions run inside them.
class ContactLog : public Component, public ITriggerHandler2D, public ICollisionHandler2D {
public:
    std::function<void(ContactLog&, Collider2D&)> onTriggerEnter;
    std::function<void(ContactLog&, const Collision2D&)> onCollisionEnter;

    void OnTriggerEnter2D(Collider2D& other) override
    {
        // Recorded before the action runs, so events that the action itself causes come after this
        // one in the list.
        Record("TriggerEnter", other);
        if (onTriggerEnter) {
            onTriggerEnter(*this, other);
        }
    }
    void OnTriggerStay2D(Collider2D& other) override { Record("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Record("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override
    {
        Record("CollisionEnter", *c.collider, &c);
        if (onCollisionEnter) {
            onCollisionEnter(*this, c);
        }
    }
    void OnCollisionExit2D(const Collision2D& c) override { Record("CollisionExit", *c.collider, &c); }

private:
    void Record(const char* kind, Collider2D& other, const Collision2D* c = nullptr)
    {
        // Names and phase are copied during the call, so they can still be read once the objects
        // are gone. Trigger events leave the collision at its default.
        ContactEvent e{Name(), kind, other.Name(), FrameLoop::Main().CurrentPhase(), {}};
        if (c != nullptr) {
            e.collision = *c;
        }
        Events().push_back(e);
    }
};

// Sets a body's velocity at every physics step, as a steering script does.
class Steer : public Component {
public:
    Vector2 velocity;
    // The object must carry a Rigidbody2D, because the pointer is used at once.
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity(velocity); }
};

// Each test starts with no objects, default physics settings and no gravity.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        Physics2D::ResetSettings();
        // Comes after the settings reset so that zero is the value that remains. A test that needs
        // falling sets its own gravity.
        Physics2D::SetGravity({0, 0});
        FrameLoop::Main().Reset();
        Events().clear();
    }
    void TearDown() override
    {
        SceneManager::Reset();
        Physics2D::ResetSettings();
        Events().clear();
    }

    // One frame holding exactly one physics step.
    static void Step(int frames = 1) { FrameLoop::Main().RunFrames(frames, 0.02); }

    static GameObject& StaticBox(const std::string& name, Vector2 position, Vector2 size, bool trigger = false)
    {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider2D>();
        // The size is the full extent: width 1 at x 3 spans 2.5 to 3.5.
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }

    static GameObject& Ball(const std::string& name, Vector2 position, float radius = 0.25f,
                            RigidbodyType2D type = RigidbodyType2D::Dynamic)
    {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(position);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetBodyType(type);
        o.AddComponent<CircleCollider2D>().SetRadius(radius);
        return o;
    }
};

} // namespace PhysicsTests
