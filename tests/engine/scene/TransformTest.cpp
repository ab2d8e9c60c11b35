/*
 * Builds small object trees and checks how transforms behave in them: world and local values,
 * reparenting, sibling order, searches, layers and change notices. World values come from the
 * chain of parents, so most tests change one object and read the effect on another. Expected
 * positions are worked out by hand and compared with a small tolerance, while orders and names
 * must match exactly. The observer test runs its cases in sequence on one shared tree, so each
 * case starts from what the earlier ones left.
 */
#include "SceneTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TransformObserver.h"

#include <functional>

using namespace Engine;
using namespace SceneTests;

namespace {
class TransformTest : public SceneTest {};

// Compares axis by axis within 1e-4, because rotations and scales leave small rounding errors that
// an exact comparison would reject. The text names the check that failed.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Returns the names in sibling order, so one comparison checks both which children are there and
// how they are ordered.
std::vector<std::string> ChildNames(const Transform& t)
{
    std::vector<std::string> names;
    for (Transform* c : t.Children()) {
        names.push_back(c->gameObject().Name());
    }
    return names;
}
} // namespace

TEST_F(TransformTest, WorldValuesFollowTheChainOfParents)
{
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = GameObject::Create("Child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90
    // degrees to (0, 2, 0) and moves by (10, 0, 0) to (10, 2, 0).
    ExpectNear(child.transform().Position(), {10, 2, 0}, "rotated and scaled");
    ExpectNear(child.transform().LossyScale(), {2, 2, 1}, "lossy scale");
    EXPECT_NEAR(child.transform().EulerAngles().z, 90, 1e-3f);
    ExpectNear(parent.transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0}, "back to local");

    child.transform().SetPosition({10, -4, 0});
    // The same steps undone: (10, -4, 0) less the parent's position is (0, -4, 0), turning back by
    // 90 degrees gives (-4, 0, 0), and halving gives (-2, 0, 0).
    ExpectNear(child.transform().LocalPosition(), {-2, 0, 0}, "world to local");
    parent.transform().SetPosition({0, 0, 0});
    ExpectNear(child.transform().Position(), {0, -4, 0}, "moves with its parent");

    // A mirror around y (a sprite flip) keeps z rotations readable.
    Quaternion mirrored = Quaternion::Euler(0, 180, 30);
    ExpectNear(mirrored.EulerAngles(), {0, 180, 30}, "euler round trip");
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPlacement)
{
    GameObject& a = GameObject::Create("A");
    a.transform().SetPosition({5, 5, 0});
    a.transform().SetLocalScale({2, 2, 2});
    GameObject& kept = GameObject::Create("Kept");
    kept.transform().SetPosition({6, 5, 0});
    GameObject& dropped = GameObject::Create("Dropped");
    dropped.transform().SetPosition({6, 5, 0});

    // With true, the local values are recomputed so the object stays where it was: (6 - 5) / 2 =
    // 0.5 for x, and a scale of 1 under a parent of 2 becomes 0.5.
    kept.transform().SetParent(a.transform(), true);
    ExpectNear(kept.transform().Position(), {6, 5, 0}, "world kept");
    ExpectNear(kept.transform().LocalPosition(), {0.5f, 0, 0}, "local adjusted");
    ExpectNear(kept.transform().LocalScale(), {0.5f, 0.5f, 0.5f}, "scale adjusted");

    // With false, the local values stay and the world position changes: x is 5 + 2 * 6 = 17 and y
    // is 5 + 2 * 5 = 15.
    dropped.transform().SetParent(a.transform(), false);
    ExpectNear(dropped.transform().LocalPosition(), {6, 5, 0}, "local kept");
    ExpectNear(dropped.transform().Position(), {17, 15, 0}, "world follows");

    // Kept is a child of A by now, so this would close a loop in the tree. The call throws, and
    // Kept is still under A for the next step.
    EXPECT_THROW(a.transform().SetParent(kept.transform()), InvalidOperationException);
    kept.transform().SetParent(nullptr);
    ExpectNear(kept.transform().Position(), {6, 5, 0}, "back to the root");
    EXPECT_EQ(kept.transform().Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates)
{
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.SetActive(false);
    GameObject& go = GameObject::Create("Go");
    go.AddComponent<Recorder>();
    // Drops the lines written when the Recorder was added, so the comparison below sees only what
    // the reparenting caused.
    TakeJournal();
    go.transform().SetParent(hidden.transform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Go.OnDisable"}));
}

TEST_F(TransformTest, SiblingOrderAndLastChildOnReparent)
{
    GameObject& root = GameObject::Create("Root");
    for (const char* n : {"A", "B", "C"}) {
        GameObject::Create(n, &root.transform());
    }
    // The reference stays with object A through every reorder below, whatever index A has at the
    // time.
    Transform& a = root.transform().GetChild(0);
    a.SetAsLastSibling();
    EXPECT_EQ(ChildNames(root.transform()), (std::vector<std::string>{"B", "C", "A"}));
    a.SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(root.transform()), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // Index 2 is C at this point, so the order B, A, C becomes C, B, A.
    root.transform().GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(ChildNames(root.transform()), (std::vector<std::string>{"C", "B", "A"}));
    a.SetSiblingIndex(-5);
    EXPECT_EQ(a.GetSiblingIndex(), 0) << "clamped";

    a.SetParent(root.transform()); // the same parent: the order stays
    EXPECT_EQ(a.GetSiblingIndex(), 0);
    GameObject& other = GameObject::Create("Other");
    GameObject::Create("X", &other.transform());
    a.SetParent(other.transform());
    EXPECT_EQ(ChildNames(other.transform()), (std::vector<std::string>{"X", "A"})) << "joins as last child";
    // Only C and B are left under Root after A moved away, so index 5 is past the end.
    EXPECT_THROW(root.transform().GetChild(5), ArgumentOutOfRangeException);

    // Root was created first and has index 0, which leaves 1 for Other.
    EXPECT_EQ(other.transform().GetSiblingIndex(), 1) << "roots are ordered in their scene";
}

TEST_F(TransformTest, FindByPathNameAndTag)
{
    GameObject& canvas = GameObject::Create("Canvas");
    GameObject& show = GameObject::Create("ShowRoot", &canvas.transform());
    GameObject& popup = GameObject::Create("Popup", &show.transform());
    popup.SetTag("Popup");
    EXPECT_EQ(canvas.transform().Find("ShowRoot/Popup"), &popup.transform());
    EXPECT_EQ(canvas.transform().Find("ShowRoot/Missing"), nullptr);
    EXPECT_EQ(popup.transform().Path(), "Canvas/ShowRoot/Popup");
    EXPECT_EQ(GameObject::Find("Popup"), &popup);
    EXPECT_EQ(GameObject::Find("Canvas/ShowRoot/Popup"), &popup);
    // ShowRoot exists but sits under Canvas, so a path that begins with it matches nothing.
    EXPECT_EQ(GameObject::Find("ShowRoot/Popup"), nullptr) << "a path starts at a root";
    EXPECT_EQ(GameObject::FindWithTag("Popup"), &popup);

    // Popup itself is not switched off. It drops out of the scene-wide searches because its parent
    // is inactive.
    show.SetActive(false);
    EXPECT_EQ(GameObject::Find("Popup"), nullptr) << "scene-wide searches see active objects only";
    EXPECT_EQ(GameObject::FindWithTag("Popup"), nullptr);
    EXPECT_EQ(canvas.transform().Find("ShowRoot/Popup"), &popup.transform()) << "a transform's search sees all";
    show.SetActive(true);
    Destroy(popup);
    EXPECT_EQ(GameObject::Find("Popup"), nullptr) << "destroyed objects are absent at once";
    EXPECT_EQ(canvas.transform().Find("ShowRoot/Popup"), nullptr);
}

TEST_F(TransformTest, LayersHaveNamesAndARange)
{
    GameObject& go = GameObject::Create("A");
    EXPECT_EQ(go.Layer(), 0);
    LayerMask::SetLayerName(8, "Element");
    go.SetLayer(LayerMask::NameToLayer("Element"));
    EXPECT_EQ(go.Layer(), 8);
    // Each layer is one bit of the mask: Default is layer 0 and Element is layer 8, which gives 1
    // + 256 = 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Element"}), (1u << 0) | (1u << 8));
    // An unknown name gives -1 instead of an exception. SetLayer refuses numbers outside 0 to 31,
    // so a caller should check the result before using it.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_THROW(go.SetLayer(32), ArgumentOutOfRangeException);
    EXPECT_THROW(LayerMask::LayerToName(-1), ArgumentOutOfRangeException);
}

namespace {
// Counts what it hears about the transform it watches.
class CountingObserver : public TransformObserver {
public:
    int changes = 0;
    int layers = 0;
    // Opens the base class's Observe to the test. A null transform ends the watch.
    void Watch(Transform* t) { Observe(t); }
    Transform* Watched() const { return Observed(); }
    void OnTransformChanged() override { ++changes; }
    void OnLayerChanged() override { ++layers; }
};
} // namespace

TEST_F(TransformTest, ObserversHearChangesOfTheirTransformAndItsAncestorsOnly)
{
    GameObject& root = GameObject::Create("Root");
    GameObject& middle = GameObject::Create("Middle", &root.transform());
    GameObject& leaf = GameObject::Create("Leaf", &middle.transform());
    GameObject& sibling = GameObject::Create("Sibling", &root.transform());
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    CountingObserver observer;
    observer.Watch(&leaf.transform());

    struct Case {
        const char* what;
        std::function<void()> change;
        // How many notices of each kind the change must cause, counted for that case alone.
        int changes, layers;
    };
    // The order matters: "the same layer again" needs the layer 3 set just before it, and the last
    // two cases need the middle to have moved under Elsewhere.
    const Case cases[] = {
        {"the leaf moves",
         [&] {
             leaf.transform().SetLocalPosition({1, 0, 0});
         },
         1, 0},
        {"the root rotates",
         [&] {
             root.transform().SetEulerAngles({0, 0, 90});
         },
         1, 0},
        {"the middle scales",
         [&] {
             middle.transform().SetLocalScale({2, 2, 2});
         },
         1, 0},
        {"a sibling moves",
         [&] {
             // The sibling shares the root with the leaf but is not above it, so its move leaves
             // the leaf's world placement alone.
             sibling.transform().SetPosition({5, 5, 0});
         },
         0, 0},
        {"an unrelated object moves",
         [&] {
             elsewhere.transform().SetPosition({1, 1, 0});
         },
         0, 0},
        {"the leaf's layer changes", [&] { leaf.SetLayer(3); }, 0, 1},
        {"the same layer again", [&] { leaf.SetLayer(3); }, 0, 0},
        {"the middle's layer changes", [&] { middle.SetLayer(4); }, 0, 0},
        {"the middle moves under another parent", [&] { middle.transform().SetParent(elsewhere.transform()); }, 1, 0},
        {"the old root moves",
         [&] {
             // Since the previous case the leaf's chain is Middle, then Elsewhere, so the root no
             // longer counts as an ancestor.
             root.transform().SetPosition({9, 9, 0});
         },
         0, 0},
        {"the new root moves",
         [&] {
             elsewhere.transform().SetPosition({2, 2, 0});
         },
         1, 0},
    };
    for (const auto& c : cases) {
        // Starts each case from zero, so a stray notice is blamed on the change that caused it.
        observer.changes = observer.layers = 0;
        c.change();
        EXPECT_EQ(observer.changes, c.changes) << c.what;
        EXPECT_EQ(observer.layers, c.layers) << c.what;
    }

    // Watching stops when the observer says so, and when the watched object is destroyed.
    observer.Watch(nullptr);
    // The last case left a count of 1, which would hide whether the move below was heard.
    observer.changes = 0;
    leaf.transform().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(observer.changes, 0);
    observer.Watch(&leaf.transform());
    DestroyImmediate(&elsewhere); // with the middle and the leaf below it
    EXPECT_EQ(observer.Watched(), nullptr);
    root.transform().SetPosition({0, 0, 0}); // nothing left that counts the old watch
}
