/*
 * Checks what a Handle reads once its object is destroyed, and how components are found by
 * concrete type or by interface. Destroy makes handles read null and ends tokens at once, while
 * the disable and destroy callbacks wait for the following Frame or run inside DestroyImmediate.
 * Recorder components write their callbacks to a shared journal, and TakeJournal returns and
 * empties it. A test therefore takes the journal once after its setup, to drop the Awake and
 * OnEnable lines.
 */
#include "SceneTestSupport.h"

#include "engine/core/Exceptions.h"

using namespace Engine;
using namespace SceneTests;
using Lines = std::vector<std::string>;

namespace {
class HandleTest : public SceneTest {};

// Not derived from Component, so finding or holding a component through it has to work across an
// unrelated base class.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class Greeter : public Component, public IGreeter {
public:
    std::string Greet() const override { return "hello from " + Name(); }
};

class Empty : public Component {};
} // namespace

TEST_F(HandleTest, AHandleReadsNullFromTheMomentItsObjectIsDestroyed)
{
    GameObject& go = GameObject::Create("A");
    auto& rec = go.AddComponent<Recorder>();
    GameObject& child = GameObject::Create("Child", &go.transform());
    Handle<GameObject> handle = go;
    Handle<Recorder> component = rec;
    Handle<GameObject> childHandle = child;
    LifetimeToken token = go.Token();
    TakeJournal();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.Get(), &go);

    Destroy(go);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_TRUE(token.IsEnded());
    EXPECT_TRUE(go.Token().IsEnded()) << "a token taken after the destroy is ended too";
    EXPECT_TRUE(go.IsDestroyed());
    EXPECT_EQ(go.Name(), "A") << "the object itself stays readable until the end of the frame";
    EXPECT_THROW(handle->Name(), NullReferenceException);

    Destroy(go); // harmless
    // The child already went down with its parent, so this repeats a destroy through a pointer.
    Destroy(&child);
    Destroy(nullptr);
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnDestroy"})) << "each callback once";
    // The handle gives null by now, so both calls must accept a null pointer. The reference go
    // must not be used after the Frame above, because the object is readable only until then.
    Destroy(handle.Get());
    DestroyImmediate(handle.Get());
}

TEST_F(HandleTest, DestroyImmediateRunsTheCallbacksBeforeReturning)
{
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>();
    TakeJournal();
    Handle<GameObject> handle = go;
    Destroy(go);
    DestroyImmediate(go); // a pending destroy can still be made immediate
    EXPECT_EQ(TakeJournal(), (Lines{"A.OnDisable", "A.OnDestroy"}));
    // The earlier Destroy had queued the object; this frame shows that the queue does not run its
    // callbacks a second time.
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(handle);
}

TEST_F(HandleTest, ObjectsDestroyedDuringAFrameGetNoFurtherCallbacks)
{
    GameObject& first = GameObject::Create("First");
    GameObject& second = GameObject::Create("Second");
    auto& killer = first.AddComponent<Recorder>();
    second.AddComponent<Recorder>();
    Frame();
    TakeJournal();
    Handle<GameObject> victim = second;
    // Second has had its FixedUpdate when First.Update runs this, so it loses only Update and
    // LateUpdate, and its destroy lines land in the middle of the update pass.
    killer.onUpdate = [victim](Recorder&) { DestroyImmediate(victim.Get()); };
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"First.FixedUpdate", "Second.FixedUpdate", "First.Update", "Second.OnDisable",
                                    "Second.OnDestroy", "First.LateUpdate"}));
    killer.onUpdate = [](Recorder& self) { Destroy(self.gameObject()); };
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"First.FixedUpdate", "First.Update", "First.OnDisable", "First.OnDestroy"}));
}

TEST_F(HandleTest, ReusedSlotsDoNotReviveOldHandles)
{
    Handle<GameObject> old = GameObject::Create("Old");
    DestroyImmediate(old.Get());
    std::vector<Handle<GameObject>> fresh;
    for (int i = 0; i < 8; ++i) {
        fresh.push_back(GameObject::Create("New"));
    }
    EXPECT_FALSE(old);
    for (auto& h : fresh) {
        EXPECT_TRUE(h);
        // Must hold even for a new object that took over the slot of the old one.
        EXPECT_NE(h, old);
    }
}

TEST_F(HandleTest, ComponentsAreFoundAndHeldThroughTheirInterfaces)
{
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Empty>();
    go.AddComponent<Greeter>();
    IGreeter* greeter = go.GetComponent<IGreeter>();
    ASSERT_NE(greeter, nullptr);
    Handle<IGreeter> handle = greeter;
    EXPECT_EQ(handle->Greet(), "hello from A");
    EXPECT_EQ(go.GetComponents<Component>().size(), 3u) << "Transform, Empty, Greeter";
    EXPECT_EQ(go.GetComponent<Transform>(), &go.transform());

    Destroy(go.GetComponent<Greeter>());
    EXPECT_FALSE(handle) << "a destroyed component reads null at once";
    EXPECT_EQ(go.GetComponent<IGreeter>(), nullptr);
    Frame();
    // The count drops from 3 to 2 once the frame has ended: Transform and Empty remain.
    EXPECT_EQ(go.ComponentCount(), 2);
    EXPECT_THROW(Destroy(go.transform()), InvalidOperationException);
}

TEST_F(HandleTest, ComponentSearchesInChildrenAndParents)
{
    GameObject& root = GameObject::Create("Root");
    GameObject& a = GameObject::Create("A", &root.transform());
    GameObject& b = GameObject::Create("B", &a.transform());
    auto& deep = b.AddComponent<Greeter>();
    // B stays active itself but is inactive in the hierarchy, which is enough for the search to
    // skip it.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<IGreeter>(), nullptr) << "inactive objects are skipped";
    EXPECT_EQ(root.GetComponentInChildren<IGreeter>(true), &deep);
    a.SetActive(true);
    EXPECT_EQ(root.GetComponentInChildren<Greeter>(), &deep);
    auto& top = root.AddComponent<Greeter>();
    EXPECT_EQ(b.GetComponentInParent<Greeter>(), &deep) << "the object itself comes first";
    // A has no Greeter of its own, so the search climbs on to Root.
    EXPECT_EQ(a.GetComponentInParent<Greeter>(), &top);
    EXPECT_EQ(root.GetComponentsInChildren<Greeter>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<IGreeter>().size(), 2u);
}
