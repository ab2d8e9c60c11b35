/*
 * Turns one JSON text into an ObjectTemplate, builds objects from it and compares them with the
 * values written in that text. A template is parsed once and can then be instantiated many times,
 * and each instance must get references into its own tree before its Awake runs. Component and
 * enum types have to be registered before any text naming them is parsed, which the fixture's
 * set-up takes care of. The last test feeds in broken texts and checks that the error names the
 * file and the exact place.
 */
#include "SceneTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/ObjectTemplate.h"

using namespace Engine;
using namespace SceneTests;

namespace {

enum class Mode { Walk = 0, Run = 1, Fly = 2 };

// The id tells the markers of one tree apart: Top carries 1 and Left carries 2, so a reference
// resolved to the wrong object shows up as a wrong number.
class Marker : public Component {
public:
    int id = 0;
};

// A component with a field of every kind templates can set.
class Mover : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string key;
    Vector2 direction;
    Vector3 offset;
    Color tint;
    Mode mode = Mode::Walk;
    // Set from the number 2 in CellJson, while mode is set from the name "Run", so both ways of
    // writing an enum are covered.
    Mode numericMode = Mode::Walk;
    std::vector<int> steps;
    Handle<GameObject> target;
    Handle<Marker> marker;
    std::vector<Handle<Marker>> edges;
    // What Awake saw: references are resolved before any callback runs.
    int markerIdAtAwake = -1;

    // The two negative values separate two failures: -1 means Awake never ran, and -2 means it ran
    // while the marker handle was still empty.
    void Awake() override { markerIdAtAwake = marker ? marker->id : -2; }
};

// SetUp runs before every test in the same process, so the static flag limits registration to the
// first call.
void RegisterTypes()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // These names are what a template may write for a Mode, and an unknown one is answered with
    // this list in this order: "Walk, Run, Fly".
    EnumType<Mode>({{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Fly", Mode::Fly}});
    ComponentType<Marker>("Marker").Field("id", &Marker::id);
    ComponentType<Mover>("Mover")
        .Field("flag", &Mover::flag)
        .Field("count", &Mover::count)
        .Field("speed", &Mover::speed)
        .Field("key", &Mover::key)
        .Field("direction", &Mover::direction)
        .Field("offset", &Mover::offset)
        .Field("tint", &Mover::tint)
        .Field("mode", &Mover::mode)
        .Field("numericMode", &Mover::numericMode)
        .Field("steps", &Mover::steps)
        .Field("target", &Mover::target)
        .Field("marker", &Mover::marker)
        .Field("edges", &Mover::edges);
    // Registered without fields, so a template can add a Recorder and enable or disable it but
    // cannot set its actions.
    ComponentType<Recorder>("Recorder");
}

// Five objects: Cell, Edges, Top, Left and Shadow. Left is an inactive object and Shadow has a
// disabled component, two states that must lead to different callbacks. Some values are short
// forms: a position of two numbers gets z = 0, and a single rotation number is an angle around z.
const char* CellJson = R"({
  "name": "Cell", "tag": "Wall", "layer": 3,
  "transform": {"position": [1, 2], "rotation": 90, "scale": [2, 2, 1]},
  "components": [
    {"type": "Mover", "fields": {
      "flag": true, "count": 7, "speed": 2.5, "key": "sprites/wall", "direction": {"x": 1, "y": -1},
      "offset": [0, 0.5, 1], "tint": "#FF800080", "mode": "Run", "numericMode": 2, "steps": [1, 2, 3],
      "target": {"ref": "Edges/Top"}, "marker": {"ref": "Edges/Left"},
      "edges": [{"ref": "Edges/Top"}, {"ref": "Edges/Left"}, null]}},
    {"type": "Recorder"}
  ],
  "children": [
    {"name": "Edges", "children": [
      {"name": "Top", "components": [{"type": "Marker", "fields": {"id": 1}}]},
      {"name": "Left", "active": false, "components": [{"type": "Marker", "fields": {"id": 2}}, {"type": "Recorder"}]}
    ]},
    {"name": "Shadow", "components": [{"type": "Recorder", "enabled": false}]}
  ]
})";

class TemplateTest : public SceneTest {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the scenes and the journal are reset at the
        // start of a test only through this call.
        SceneTest::SetUp();
        RegisterTypes();
    }
};

} // namespace

TEST_F(TemplateTest, ATemplateWithChildrenAndReferencesInstantiatesUnderAParent)
{
    auto cell = ObjectTemplate::Parse(CellJson, "templates/cell.json");
    EXPECT_EQ(cell->Name(), "Cell");
    EXPECT_EQ(cell->ObjectCount(), 5);
    EXPECT_EQ(cell->LocalScale(), Vector3(2, 2, 1));
    EXPECT_TRUE(cell->HasComponent<Mover>());

    GameObject& board = GameObject::Create("Board");
    board.transform().SetPosition({100, 0, 0});
    // Takes sibling index 0, so the two instances must land at 1 and 2. With an empty board, being
    // added first and being added last would look the same.
    GameObject::Create("Existing", &board.transform());
    GameObject& a = Instantiate(*cell, &board.transform());
    GameObject& b = Instantiate(*cell, &board.transform());

    EXPECT_EQ(a.transform().GetSiblingIndex(), 1) << "a new instance is the parent's last child";
    EXPECT_EQ(b.transform().GetSiblingIndex(), 2);
    EXPECT_EQ(a.Tag(), "Wall");
    EXPECT_EQ(a.Layer(), 3);
    EXPECT_EQ(a.transform().LocalPosition(), Vector3(1, 2, 0)) << "keeps the template's local placement";
    EXPECT_NEAR(a.transform().LocalEulerAngles().z, 90, 1e-3f);
    // The board is neither rotated nor scaled, so the world position is a plain sum: (100, 0, 0) +
    // (1, 2, 0) = (101, 2, 0).
    EXPECT_EQ(a.transform().Position(), Vector3(101, 2, 0));

    auto* mover = a.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->flag);
    EXPECT_EQ(mover->count, 7);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->key, "sprites/wall");
    EXPECT_EQ(mover->direction, Vector2(1, -1));
    EXPECT_EQ(mover->offset, Vector3(0, 0.5f, 1));
    // The hex pairs are read in the order they are written: FF = 255, 80 = 128, 00 = 0, 80 = 128.
    EXPECT_EQ(mover->tint, Color::FromBytes(255, 128, 0, 128));
    EXPECT_EQ(mover->mode, Mode::Run);
    EXPECT_EQ(mover->numericMode, Mode::Fly);
    EXPECT_EQ(mover->steps, (std::vector<int>{1, 2, 3}));

    // References point into their own instance.
    Transform* top = a.transform().Find("Edges/Top");
    // Left is inactive, yet a search from a transform still reaches it, and so does the reference
    // in the template.
    Transform* left = a.transform().Find("Edges/Left");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(mover->target.Get(), &top->gameObject());
    EXPECT_EQ(mover->marker.Get(), left->gameObject().GetComponent<Marker>());
    ASSERT_EQ(mover->edges.size(), 3u);
    EXPECT_EQ(mover->edges[0].Get(), top->gameObject().GetComponent<Marker>());
    EXPECT_EQ(mover->edges[1].Get(), left->gameObject().GetComponent<Marker>());
    // A null in the list keeps its place as an empty handle, so the size stays 3 and later indexes
    // would not shift.
    EXPECT_FALSE(mover->edges[2]);
    EXPECT_EQ(mover->markerIdAtAwake, 2) << "references are resolved before Awake";
    // The second instance must point to its own Top. Handles shared between instances would pass
    // the checks on the first one and fail here.
    EXPECT_EQ(b.GetComponent<Mover>()->target.Get(), &b.transform().Find("Edges/Top")->gameObject());

    // The inactive child did not wake; the disabled component woke without an enable.
    auto lines = TakeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Left.Awake"), 0);
    // The journal holds lines from both instances, so one callback per instance counts as 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Shadow.Awake"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Shadow.OnEnable"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cell.OnEnable"), 2);
}

TEST_F(TemplateTest, ATemplateInstantiatesAtAWorldPosition)
{
    auto cell = ObjectTemplate::Parse(CellJson, "templates/cell.json");
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({10, 10, 0});
    GameObject& placed = Instantiate(*cell, &parent.transform(), Vector3(3, 4, 0));
    EXPECT_EQ(placed.transform().Position(), Vector3(3, 4, 0));
    // The position given is in world space and replaces the template's own (1, 2, 0). Under a
    // parent at (10, 10, 0) the local value becomes 3 - 10 = -7 and 4 - 10 = -6.
    EXPECT_EQ(placed.transform().LocalPosition(), Vector3(-7, -6, 0));
    GameObject& root = Instantiate(*cell, Vector3(-1, -1, 0), Quaternion::Identity());
    EXPECT_EQ(root.transform().Parent(), nullptr);
    EXPECT_EQ(&root.GetScene(), &SceneManager::GetActiveScene());
    EXPECT_EQ(root.transform().Position(), Vector3(-1, -1, 0));
    // The identity rotation passed in replaces the template's 90 degrees.
    EXPECT_NEAR(root.transform().EulerAngles().z, 0, 1e-3f);
}

TEST_F(TemplateTest, CloningAnObjectCopiesItsTreeAndMovesInnerReferences)
{
    auto cell = ObjectTemplate::Parse(CellJson, "templates/cell.json");
    GameObject& original = Instantiate(*cell);
    GameObject& outside = GameObject::Create("Outside");
    auto* mover = original.GetComponent<Mover>();
    // Moves the live object away from the template's 2.5, so the clone shows which of the two it
    // was copied from.
    mover->speed = 9;
    Handle<GameObject> outsideHandle = outside;

    GameObject& copy = Instantiate(original);
    auto* copied = copy.GetComponent<Mover>();
    ASSERT_NE(copied, mover);
    EXPECT_EQ(copied->speed, 9) << "current values, not the template's";
    EXPECT_EQ(copied->target.Get(), &copy.transform().Find("Edges/Top")->gameObject());
    EXPECT_EQ(copied->edges[1].Get(), copy.transform().Find("Edges/Left")->gameObject().GetComponent<Marker>());

    mover->target = outsideHandle;
    // Passing a component clones the whole object it sits on and returns the matching component of
    // the copy.
    auto& third = Instantiate(*mover);
    EXPECT_EQ(third.target.Get(), &outside) << "references outside the copied tree stay";
    EXPECT_NE(&third.gameObject(), &original);
}

namespace {
struct BadCase {
    const char* name;
    const char* json;
    const char* fragment; // what the message must contain after the file name
};
} // namespace

TEST_F(TemplateTest, BadInputNamesTheFileAndThePlace)
{
    // A place is written as keys joined by dots with list indexes counted from 0. The empty
    // children in some cases push the faulty one to index 2, so a path that always said 0 would be
    // caught.
    const BadCase cases[] = {
        {"malformed", R"({"name": "X", )", "templates/bad.json: malformed JSON"},
        {"unknown type", R"({"components": [{"type": "Nope"}]})",
         "templates/bad.json: components[0].type: unknown component type \"Nope\""},
        {"unknown field", R"({"children": [{}, {}, {"components": [{"type": "Mover", "fields": {"sped": 1}}]}]})",
         "templates/bad.json: children[2].components[0].fields.sped: unknown field \"sped\" of Mover"},
        {"wrong type", R"({"children": [{}, {}, {"components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})",
         "templates/bad.json: children[2].components[0].fields.speed: expected a number, got a string"},
        {"wrong element", R"({"components": [{"type": "Mover", "fields": {"steps": [1, 2.5]}}]})",
         "templates/bad.json: components[0].fields.steps[1]: expected an integer"},
        {"dangling reference", R"({"components": [{"type": "Mover", "fields": {"target": {"ref": "Gone"}}}]})",
         "templates/bad.json: components[0].fields.target: the reference \"Gone\" names no object"},
        {"reference without the component",
         R"({"children": [{"name": "C"}], "components": [{"type": "Mover", "fields": {"marker": {"ref": "C"}}}]})",
         "templates/bad.json: components[0].fields.marker: the object \"C\" has no"},
        {"unknown enum name", R"({"components": [{"type": "Mover", "fields": {"mode": "Swim"}}]})",
         "components[0].fields.mode: unknown value \"Swim\" (one of: Walk, Run, Fly)"},
        {"unknown key", R"({"children": [{"nmae": "typo"}]})", "children[0].nmae: unknown key \"nmae\""},
        {"bad layer", R"({"layer": 40})", "templates/bad.json: layer: a layer is 0 to 31"},
        {"bad vector", R"({"transform": {"position": [1]}})", "transform.position: expected a vector"},
        {"bad colour", R"({"components": [{"type": "Mover", "fields": {"tint": "#12"}}]})",
         "components[0].fields.tint: expected a colour"},
    };
    for (const auto& c : cases) {
        try {
            ObjectTemplate::Parse(c.json, "templates/bad.json");
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.name << ": " << e.what();
        }
    }
}
