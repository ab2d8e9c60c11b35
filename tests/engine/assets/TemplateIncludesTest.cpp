/*
 * Checks how object templates include other templates by catalog key, from the bare JSON merge up
 * to objects standing in a loaded scene. The merge test works on parsed JSON alone. The others
 * write template files, name them in a catalog, load through the asset system and then look at the
 * instantiated objects or at the error text. A file has to exist by the time its key is loaded,
 * not when the catalog is opened, so some tests write their files after opening it.
 */
#include "AssetsTestSupport.h"

#include "engine/assets/SceneInstance.h"
#include "engine/assets/TemplateIncludes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"

#include <nlohmann/json.hpp>

using namespace Engine;
using AssetsTests::AssetTest;
using AssetsTests::Probe;
using Json = nlohmann::json;

namespace {

// A component that names other objects, as views name their parts.
class Linker : public Component {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it has
    // to be asked for here.
    Linker() = default;
    // The members are copied by hand, so a handle field added later has to be added here too, or
    // copies would silently start with it empty.
    Linker(const Linker& other) : Component(other), target(other.target), parts(other.parts) {}
    Handle<GameObject> target;
    std::vector<Handle<GameObject>> parts;
};

// Objects are merged field by field with the including object winning, while components and
// children are first paired up and then merged in the same way. Entries that find no partner are
// added after the template's own.
TEST(TemplateIncludesMerge, LaysTheObjectOverTheTemplate)
{
    // The two components of type A, with a B between them, make pairing by position and pairing by
    // type give different results.
    Json base = Json::parse(R"({
        "name": "Cell", "tag": "Wall",
        "transform": {"position": [0, 0, 0], "scale": [2, 2, 1]},
        "components": [{"type": "A", "fields": {"x": 1, "y": 2}}, {"type": "B"}, {"type": "A", "fields": {"x": 9}}],
        "children": [{"name": "Top", "active": true, "components": [{"type": "A", "fields": {"x": 1}}]},
                     {"name": "Left"}]})");
    // The first A here pairs with the template's first A, the second with its second A at index 2,
    // and C has no partner. That gives A, B, A, C: four components from three and three.
    Json over = Json::parse(R"({
        "name": "Cell_1",
        "transform": {"position": [3, 4, 0]},
        "components": [{"type": "A", "fields": {"y": 5}}, {"type": "A", "enabled": false}, {"type": "C"}],
        "children": [{"name": "Top", "active": false, "components": [{"type": "A", "fields": {"x": 7}}]},
                     {"name": "Extra"}]})");
    Json merged = Detail::TemplateIncludes::Merge(base, over);
    EXPECT_EQ(merged["name"], "Cell_1");
    EXPECT_EQ(merged["tag"], "Wall");
    // Position comes from the including object and scale from the template, so a transform that
    // sets one part does not reset the other.
    EXPECT_EQ(merged["transform"], Json::parse(R"({"position": [3, 4, 0], "scale": [2, 2, 1]})"));
    ASSERT_EQ(merged["components"].size(), 4u);
    // The field x keeps the template's 1 and y changes from 2 to 5, which shows that the merge
    // goes down into the fields instead of replacing them as a block.
    EXPECT_EQ(merged["components"][0]["fields"], Json::parse(R"({"x": 1, "y": 5})"));
    EXPECT_EQ(merged["components"][2]["enabled"], false) << "the second A matches the template's second A";
    EXPECT_EQ(merged["components"][3]["type"], "C");
    // Children pair by name: Top is in both lists and becomes one child, Left stays, and Extra
    // comes last, so two and two give three.
    ASSERT_EQ(merged["children"].size(), 3u);
    EXPECT_EQ(merged["children"][0]["active"], false);
    EXPECT_EQ(merged["children"][0]["components"][0]["fields"]["x"], 7);
    EXPECT_EQ(merged["children"][1]["name"], "Left");
    EXPECT_EQ(merged["children"][2]["name"], "Extra");
}

// Includes nest two levels deep here, room to cell to wall, and each level may override what the
// one below it set.
TEST_F(AssetTest, TemplatesIncludeTemplatesByKey)
{
    auto& system = OpenBasic(R"(
        "wall": {"type": "template", "path": "templates/wall.json"},
        "cell": {"type": "template", "path": "templates/cell.json"},
        "room": {"type": "template", "path": "templates/room.json"})");
    Write("templates/wall.json", R"({"name": "Wall", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "targetImg/Door", "sortingOrder": 2}},
        {"type": "AssetsTestProbe", "fields": {"value": 1}}]})");
    // The first wall is moved and the second gets the probe value 4 in place of 1. Both overrides
    // must survive when the room includes the cell and overrides other things on the same objects.
    Write("templates/cell.json", R"({"name": "Cell", "children": [
        {"template": "wall", "name": "Top", "transform": {"position": [0, 0.5, 0]}},
        {"template": "wall", "name": "Left", "components": [{"type": "AssetsTestProbe", "fields": {"value": 4}}]}]})");
    // An outer template reaches an object inside an included one by repeating its name in the
    // children list. Here A switches off its Top, and B changes the sprite of its Left without
    // restating the sorting order.
    Write("templates/room.json", R"({"name": "Room", "children": [
        {"template": "cell", "name": "A", "children": [{"name": "Top", "active": false}]},
        {"template": "cell", "name": "B", "children": [{"name": "Left", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": {"atlas": "targetImg", "name": "House"}}}]}]}]})");

    auto room = system.LoadAssetAsync<ObjectTemplate>("room");
    ASSERT_TRUE(RunUntilDone(room));
    ASSERT_EQ(room.Status(), AssetLoadStatus::Succeeded) << room.ExceptionMessage();
    // One Room plus two cells of three objects each, the cell with its Top and Left, makes 1 + 2 *
    // 3 = 7. An override that failed to match by name would add an object and raise the count.
    EXPECT_EQ(room.Result()->ObjectCount(), 7);
    GameObject& instance = Instantiate(*room.Result());
    GameObject* aTop = GameObject::Find("Room/A/Top");
    EXPECT_EQ(aTop, nullptr) << "inactive objects are not found";
    // Since the search by path skips the inactive Top, it is reached by child index through its
    // parent instead.
    GameObject& a = instance.transform().GetChild(0).gameObject();
    EXPECT_FALSE(a.transform().GetChild(0).gameObject().ActiveSelf());
    // The room's entry for this object sets only its active state, so the position given by the
    // cell is still there.
    EXPECT_EQ(a.transform().GetChild(0).LocalPosition(), Vector3(0, 0.5f, 0));
    GameObject* bLeft = GameObject::Find("Room/B/Left");
    ASSERT_NE(bLeft, nullptr);
    EXPECT_EQ(bLeft->GetComponent<Probe>()->value, 4);
    auto* sprite = bLeft->GetComponent<SpriteRenderer>();
    // The sprite comes from the room, the sorting order 2 from the wall and the probe value 4 from
    // the cell, so this one object holds a value from each of the three levels.
    EXPECT_EQ(sprite->GetSprite()->Name(), "House");
    EXPECT_EQ(sprite->SortingOrder(), 2);
    // Changing one included wall must not leak into its sibling, which was built from the same
    // template.
    EXPECT_EQ(GameObject::Find("Room/B/Top")->GetComponent<SpriteRenderer>()->GetSprite()->Name(), "Door");
}

// Each load has to fail with a message that gives the file and the JSON path of the faulty entry.
// The expected text is searched for as a part of the message, so wording around it may change.
TEST_F(AssetTest, BadIncludesNameTheFileAndThePlace)
{
    auto& system = OpenBasic(R"(
        "a": {"type": "template", "path": "templates/a.json"},
        "b": {"type": "template", "path": "templates/b.json"},
        "lost": {"type": "template", "path": "templates/lost.json"},
        "notTemplate": {"type": "template", "path": "templates/notTemplate.json"},
        "badSprite": {"type": "template", "path": "templates/badSprite.json"})");
    // Loading a enters b, whose second child includes a again. The error is therefore reported in
    // b.json at children[1], where the cycle closes, and not in the file that was asked for.
    Write("templates/a.json", R"({"name": "A", "children": [{"template": "b"}]})");
    Write("templates/b.json", R"({"name": "B", "children": [{"name": "X"}, {"template": "a"}]})");
    // An include names a catalog key and not a file path, so this relative path finds nothing
    // although a file of that name exists.
    Write("templates/lost.json", R"({"name": "L", "children": [{"template": "../templates/a"}]})");
    Write("templates/notTemplate.json", R"({"children": [{"template": "hello"}]})");
    Write("templates/badSprite.json", R"({"components": [{"type": "SpriteRenderer",
        "fields": {"sprite": "targetImg/Nope"}}]})");
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"a", "templates/b.json: children[1].template: the template \"a\" includes itself (a -> b -> a)"},
        {"lost", "templates/lost.json: children[0].template: no template has the key \"../templates/a\""},
        {"notTemplate", "templates/notTemplate.json: children[0].template: the key \"hello\" names a text"},
        {"badSprite", "templates/badSprite.json: components[0].fields.sprite:"},
    };
    for (const Case& c : cases) {
        auto handle = system.LoadAssetAsync<ObjectTemplate>(c.key);
        handle.WaitForCompletion();
        EXPECT_EQ(handle.Status(), AssetLoadStatus::Failed) << c.key;
        EXPECT_NE(handle.ExceptionMessage().find(c.expected), std::string::npos)
            << c.key << ": " << handle.ExceptionMessage();
    }
}

// A template with references placed in a scene and in another template, named by itself or by the includer: its
// references keep naming its own objects, and the includer's own references name the includer's.
TEST_F(AssetTest, IncludedTemplatesKeepTheirReferencesWhereverTheyArePlaced)
{
    // The type name has to be registered before the load, because the template files below refer
    // to it by that name.
    ComponentType<Linker>("AssetsTestLinker").Field("target", &Linker::target).Field("parts", &Linker::parts);
    // References are resolved from the root of the template they are written in. The one on Button
    // therefore names Body directly, although Body is the button's parent and not its child.
    Write("templates/panel.json", R"({"name": "Panel", "components": [
        {"type": "AssetsTestLinker", "fields": {"target": {"ref": "."}, "parts": [{"ref": "Body/Button"}, {"ref": "Body"}]}}],
        "children": [{"name": "Body", "children": [{"name": "Button", "components": [
            {"type": "AssetsTestLinker", "fields": {"target": {"ref": "Body"}}}]}]}]})");
    // The included panel takes the name Side here, so the screen's own reference goes through
    // Side, while those inside the panel stay as written.
    Write("templates/screen.json", R"({"name": "Screen", "components": [
        {"type": "AssetsTestLinker", "fields": {"target": {"ref": "Side/Body"}}}],
        "children": [{"name": "Side", "template": "panel"}]})");
    Write("scenes/home.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Show", "children": [{"template": "panel"}, {"template": "screen", "name": "Main"}]}]}]})");
    auto& system = OpenBasic(R"(
        "panel": {"type": "template", "path": "templates/panel.json"},
        "screen": {"type": "template", "path": "templates/screen.json"},
        "Home": {"type": "scene", "path": "scenes/home.json"})");
    auto scene = system.LoadSceneAsync("Home");
    ASSERT_TRUE(RunUntilDone(scene));
    ASSERT_EQ(scene.Status(), AssetLoadStatus::Succeeded) << scene.ExceptionMessage();

    // A failed ASSERT in a lambda leaves only the lambda, so the second placement is still
    // checked. The trace adds the path to a failure message to tell the two apart.
    auto check = [](const std::string& panelPath) {
        SCOPED_TRACE(panelPath);
        GameObject* panel = GameObject::Find(panelPath);
        ASSERT_NE(panel, nullptr);
        auto* links = panel->GetComponent<Linker>();
        EXPECT_EQ(links->target.Get(), panel);
        ASSERT_EQ(links->parts.size(), 2u);
        EXPECT_EQ(links->parts[0].Get(), GameObject::Find(panelPath + "/Body/Button"));
        EXPECT_EQ(links->parts[1].Get(), GameObject::Find(panelPath + "/Body"));
        EXPECT_EQ(GameObject::Find(panelPath + "/Body/Button")->GetComponent<Linker>()->target.Get(),
                  GameObject::Find(panelPath + "/Body"));
    };
    check("Canvas/Show/Panel");
    check("Canvas/Show/Main/Side");
    EXPECT_EQ(GameObject::Find("Canvas/Show/Main")->GetComponent<Linker>()->target.Get(),
              GameObject::Find("Canvas/Show/Main/Side/Body"));
}

} // namespace
