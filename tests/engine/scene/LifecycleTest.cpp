/*
 * Pins down when component callbacks run. Awake and OnEnable happen inside the call that adds or
 * activates a component, Start comes before its first per-frame callback, and FixedUpdate, Update
 * and LateUpdate each pass over all objects before the next begins. Tests build objects, step with
 * Frame and compare the whole journal, so the order is exact across objects too. Function members
 * on Recorder, such as onAwake and onUpdate, let a test change the scene from inside a callback.
 */
#include "SceneTestSupport.h"

#include "engine/core/Log.h"

using namespace Engine;
using namespace SceneTests;
using Lines = std::vector<std::string>;

namespace {
class LifecycleTest : public SceneTest {};

// Counts only the frame callbacks it overrides.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Throws on each Update, to show that one failing component does not stop the pass or drop out of
// it.
class Thrower : public Component {
public:
    void Update() override { throw InvalidOperationException("boom in Update"); }
};
} // namespace

TEST_F(LifecycleTest, CallbacksRunInOrderAcrossAFrameAndDestruction)
{
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Awake", "A.OnEnable"}));

    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    FrameLoop::Main().Step(0.05); // two physics steps in one frame
    // Start is absent because it ran in the first frame, and Update runs once however many physics
    // steps the frame holds.
    EXPECT_EQ(TakeJournal(), (Lines{"A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

    Destroy(go);
    EXPECT_TRUE(TakeJournal().empty()) << "the callbacks wait for the end of the frame";
    Frame();
    // Destroyed at once: no more per-frame callbacks, then disable and destroy at the end of the frame.
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, ActivationOfASubtreeIsSynchronousAndInHierarchyOrder)
{
    GameObject& root = GameObject::Create("Root");
    // Must come before the components are added, since adding one to an active object wakes it at
    // once.
    root.SetActive(false);
    GameObject& child = GameObject::Create("Child", &root.transform());
    GameObject& grandchild = GameObject::Create("Grandchild", &child.transform());
    root.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    grandchild.AddComponent<Recorder>().SetEnabled(false);
    EXPECT_TRUE(TakeJournal().empty()) << "nothing wakes under an inactive parent";
    EXPECT_FALSE(child.ActiveInHierarchy());
    // ActiveSelf reads the object's own flag only, while ActiveInHierarchy also needs every parent
    // to be active.
    EXPECT_TRUE(child.ActiveSelf());

    root.SetActive(true);
    // A disabled component still wakes, but is not enabled.
    EXPECT_EQ(TakeJournal(),
              (Lines{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable", "Grandchild.Awake"}));

    root.SetActive(false);
    // Grandchild has no line here: its component was never enabled, so there is nothing to
    // disable.
    EXPECT_EQ(TakeJournal(), (Lines{"Root.OnDisable", "Child.OnDisable"}));
    root.SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.OnEnable", "Child.OnEnable"})) << "Awake runs once";
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"Root.Start", "Child.Start", "Root.FixedUpdate", "Child.FixedUpdate", "Root.Update",
                                    "Child.Update", "Root.LateUpdate", "Child.LateUpdate"}));

    // It woke with the subtree earlier, so enabling it gives OnEnable alone; Start waits for the
    // next frame.
    grandchild.GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Grandchild.OnEnable"}));
    Frame();
    auto lines = TakeJournal();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Grandchild.Start") << "Start comes before the first per-frame callback";
}

TEST_F(LifecycleTest, ActivationInsideActivationCompletesBeforeTheOuterCallReturns)
{
    GameObject& other = GameObject::Create("Other");
    other.SetActive(false);
    other.AddComponent<Recorder>();
    GameObject& late = GameObject::Create("Late");
    // Gets its Recorder only later, from inside a callback, unlike Other, which already has one.
    late.SetActive(false);

    GameObject& outer = GameObject::Create("Outer");
    outer.SetActive(false);
    auto& rec = outer.AddComponent<Recorder>();
    rec.onAwake = [&](Recorder&) {
        other.SetActive(true); // nested activation finishes inside Awake
        Journal().push_back("other active=" + std::to_string(other.ActiveInHierarchy()));
    };
    rec.onEnable = [&](Recorder&) {
        // A component added from a callback wakes at once too.
        late.SetActive(true);
        late.AddComponent<Recorder>();
    };
    outer.SetActive(true);
    // Outer.OnEnable comes only after the whole of Other's activation, because the nested
    // SetActive returns before Outer's Awake does.
    EXPECT_EQ(TakeJournal(), (Lines{"Outer.Awake", "Other.Awake", "Other.OnEnable", "other active=1", "Outer.OnEnable",
                                    "Late.Awake", "Late.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivationFromAnAwakeStopsTheRestOfTheActivation)
{
    GameObject& root = GameObject::Create("Root");
    root.SetActive(false);
    GameObject& child = GameObject::Create("Child", &root.transform());
    auto& first = root.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    // Root is switched off between its own Awake and OnEnable, so OnEnable is skipped and the
    // activation never gets to Child.
    first.onAwake = [&](Recorder&) { root.SetActive(false); };
    root.SetActive(true);
    EXPECT_EQ(TakeJournal(), (Lines{"Root.Awake"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartBeforeTheirFirstFrameCallback)
{
    GameObject& spawner = GameObject::Create("Spawner");
    auto& rec = spawner.AddComponent<Recorder>();
    Frame();
    TakeJournal();
    // Limits the callback to one new object; without it the second frame would spawn another and
    // change the expected lines.
    bool spawned = false;
    rec.onUpdate = [&](Recorder&) {
        if (!spawned) {
            spawned = true;
            GameObject::Create("New").AddComponent<Recorder>();
        }
    };
    Frame();
    // The newcomer is awake at once, starts before the late pass and runs Update from the next frame.
    EXPECT_EQ(TakeJournal(), (Lines{"Spawner.FixedUpdate", "Spawner.Update", "New.Awake", "New.OnEnable", "New.Start",
                                    "Spawner.LateUpdate", "New.LateUpdate"}));
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"Spawner.FixedUpdate", "New.FixedUpdate", "Spawner.Update", "New.Update",
                                    "Spawner.LateUpdate", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoFrameCallbacks)
{
    GameObject& go = GameObject::Create("A");
    auto& counter = go.AddComponent<UpdateOnly>();
    Frame();
    EXPECT_EQ(counter.updates, 1);
    counter.SetEnabled(false);
    Frame();
    go.SetActive(false);
    // The component is enabled but its object is inactive, and a callback needs both. The counter
    // goes 1, 1, 1 over three frames and reaches 2 only after the object is active again.
    counter.SetEnabled(true);
    Frame();
    EXPECT_EQ(counter.updates, 1);
    go.SetActive(true);
    Frame();
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(ComponentTypeInfo::Of<UpdateOnly>().Hooks(), HookUpdate) << "only Update joins a per-frame list";
    // The mask covers the per-frame callbacks and Start. Awake, OnEnable and the destroy callbacks
    // are not in it, although Recorder reports them as well.
    EXPECT_EQ(ComponentTypeInfo::Of<Recorder>().Hooks(), HookFixedUpdate | HookUpdate | HookLateUpdate | HookStart);
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheOthersStillRun)
{
    LogCapture capture;
    // Created before Good, so its exception is thrown earlier in the same update pass that must
    // still reach Good.
    GameObject::Create("Bad").AddComponent<Thrower>();
    auto& good = GameObject::Create("Good").AddComponent<UpdateOnly>();
    Frame();
    Frame();
    EXPECT_EQ(good.updates, 2);
    // Two frames give two log entries, so a component that throws keeps getting its Update.
    EXPECT_EQ(capture.Count("boom in Update"), 2u);
}
