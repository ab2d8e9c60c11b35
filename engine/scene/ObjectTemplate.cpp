/*
 * Turns JSON into object templates, and templates or existing objects into new instances.
 * TreeBuilder parses the JSON into a flat list of nodes holding prototype components, then
 * resolves reference paths to node indices once all nodes exist. BuildTree clones the prototypes
 * into game objects, and CloneTree does the same from a living object. Both paths build the whole
 * tree first, then point its references at the new objects. When instantiating, the root stays
 * inactive until references and placement are done, so activation comes last.
 */
#include "engine/scene/ObjectTemplate.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/TemplateTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace Engine {

namespace Detail {

TemplateTree::~TemplateTree() = default;

// Turns the library's parse error into a FormatException that starts with the source name, so
// callers handle one exception type for bad input.
nlohmann::json ParseJsonText(std::string_view text, const std::string& sourceName)
{
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            what = what.substr(close + 2);
        }
        throw FormatException(sourceName + ": malformed JSON: " + what);
    }
}

TreeBuilder::TreeBuilder(std::string sourceName, bool sceneMode)
    : reader(std::move(sourceName)), sceneMode(sceneMode), tree(std::make_unique<TemplateTree>())
{
    // Component and transform types are looked up by name while nodes are parsed, so the built-in
    // ones must be registered before the first ParseNode.
    ComponentRegistry::RegisterBuiltins();
}

namespace {
// ParseNode rejects a key that is not listed here. A new key needs an entry here, a branch in
// ParseNode and a mention in its error text.
constexpr const char* NodeKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children"};

// Reads each JSON member into the prototype through the field of the same name. `skipKey` names a
// member the caller has already consumed, such as the "type" of a transform; null skips nothing.
void ReadFields(const ComponentTypeInfo& type, Component& proto, const nlohmann::json& fields, FieldReader& r,
                const char* skipKey)
{
    if (!fields.is_object()) {
        r.Expected("an object of fields", fields);
    }
    for (auto& [key, value] : fields.items()) {
        if (skipKey != nullptr && key == skipKey) {
            continue;
        }
        // The scope adds the key to the reader's position while this member is handled, so errors
        // inside it point to the right place.
        auto scope = r.Member(key);
        const ComponentField* field = type.FindField(key);
        // An unknown field is an error, and the message lists the known ones to help find a typo.
        // The read below relies on Fail not returning.
        if (field == nullptr) {
            std::string known;
            for (auto& f : type.Fields()) {
                known += (known.empty() ? "" : ", ") + f.name;
            }
            r.Fail("unknown field \"" + key + "\" of " + type.Name() +
                   (known.empty() ? std::string(" (it has no fields)") : " (it has: " + known + ")"));
        }
        field->read(proto, value, r);
    }
}
} // namespace

// Appends the node for `j` and then its descendants, and returns the node's index; `parent` is -1
// for a root. Indices follow depth-first order: a root with children A and B, where A has a child
// C, gives root 0, A 1, C 2, B 3. Thus a parent has a lower index than its children.
int TreeBuilder::ParseNode(const nlohmann::json& j, int parent)
{
    FieldReader& r = reader;
    if (!j.is_object()) {
        r.Expected("an object", j);
    }
    for (auto& [key, value] : j.items()) {
        if (std::find(std::begin(NodeKeys), std::end(NodeKeys), key) == std::end(NodeKeys)) {
            auto scope = r.Member(key);
            r.Fail("unknown key \"" + key +
                   "\" (an object takes name, tag, layer, active, transform, components and children)");
        }
    }
    int index = static_cast<int>(tree->nodes.size());
    tree->nodes.push_back(std::make_unique<TemplateNode>());
    // Nodes are held by pointer, so this reference stays valid when parsing the children makes the
    // vector grow.
    TemplateNode& node = *tree->nodes.back();
    node.parent = parent;

    if (j.contains("name")) {
        auto scope = r.Member("name");
        Detail::ReadString(j["name"], node.name, r);
    }
    if (j.contains("tag")) {
        auto scope = r.Member("tag");
        Detail::ReadString(j["tag"], node.tag, r);
    }
    if (j.contains("layer")) {
        auto scope = r.Member("layer");
        const auto& v = j["layer"];
        // A layer name is turned into its number here, at parse time. The game must have named its
        // own layers before parsing, and renaming one later doesn't change a parsed template.
        if (v.is_string()) {
            int layer = LayerMask::NameToLayer(v.get<std::string>());
            if (layer < 0) {
                r.Fail("unknown layer name \"" + v.get<std::string>() + "\"");
            }
            node.layer = layer;
        } else {
            // Read as 64 bits and range-checked before narrowing, so a huge number is reported
            // instead of wrapping into a valid layer.
            int64_t layer = 0;
            Detail::ReadInt64(v, layer, r);
            if (layer < 0 || layer > 31) {
                r.Fail("a layer is 0 to 31, not " + std::to_string(layer));
            }
            node.layer = static_cast<int>(layer);
        }
    }
    if (j.contains("active")) {
        auto scope = r.Member("active");
        Detail::ReadBool(j["active"], node.active, r);
    }

    // Each node gets a transform prototype, a plain Transform when the JSON names no type. Cloning
    // and the LocalPosition family dereference it without a null check.
    node.transformType = &ComponentTypeInfo::Of<Transform>();
    if (j.contains("transform")) {
        auto scope = r.Member("transform");
        const auto& t = j["transform"];
        if (!t.is_object()) {
            r.Expected("an object", t);
        }
        // The type is settled before the fields are read, because it decides both which object is
        // created and which fields are known.
        if (t.contains("type")) {
            auto typeScope = r.Member("type");
            std::string typeName;
            Detail::ReadString(t["type"], typeName, r);
            const ComponentTypeInfo* type = ComponentRegistry::Find(typeName);
            if (type == nullptr || !type->IsTransform()) {
                r.Fail("unknown transform type \"" + typeName + "\"");
            }
            node.transformType = type;
        }
        node.transform = node.transformType->Create();
        ReadFields(*node.transformType, *node.transform, t, r, "type");
    } else {
        node.transform = node.transformType->Create();
    }

    if (j.contains("components")) {
        auto scope = r.Member("components");
        const auto& list = j["components"];
        if (!list.is_array()) {
            r.Expected("an array of components", list);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto itemScope = r.Index(i);
            const auto& entry = list[i];
            if (!entry.is_object()) {
                r.Expected("a component {\"type\": ..., \"fields\": {...}}", entry);
            }
            // Keys are checked before the type is looked up, so a misspelt "type" is reported as
            // an unknown key and not as a missing type.
            for (auto& [key, value] : entry.items()) {
                if (key != "type" && key != "fields" && key != "enabled") {
                    auto keyScope = r.Member(key);
                    r.Fail("unknown key \"" + key + "\" (a component takes type, fields and enabled)");
                }
            }
            if (!entry.contains("type")) {
                r.Fail("a component needs a \"type\"");
            }
            const ComponentTypeInfo* type = nullptr;
            {
                // The inner block ends this scope before "enabled" and "fields" open theirs;
                // otherwise their errors would be placed under "type".
                auto typeScope = r.Member("type");
                std::string typeName;
                Detail::ReadString(entry["type"], typeName, r);
                type = ComponentRegistry::Find(typeName);
                if (type == nullptr) {
                    r.Fail("unknown component type \"" + typeName + "\"");
                }
                if (type->IsTransform()) {
                    r.Fail("the transform is set under the object's \"transform\" key");
                }
                // Checked at parse time so that a type that can't be made is reported with its
                // place in the JSON.
                if (!type->CanCreate()) {
                    r.Fail("the component type " + typeName + " has no default constructor");
                }
            }
            // The prototype belongs to no game object. It only stores the values that BuildTree
            // later clones into each instance.
            std::unique_ptr<Component> proto = type->Create();
            if (entry.contains("enabled")) {
                auto enabledScope = r.Member("enabled");
                bool enabled = true;
                Detail::ReadBool(entry["enabled"], enabled, r);
                proto->SetEnabled(enabled);
            }
            if (entry.contains("fields")) {
                auto fieldsScope = r.Member("fields");
                ReadFields(*type, *proto, entry["fields"], r, nullptr);
            }
            tree->nodes[index]->components.emplace_back(type, std::move(proto));
        }
    }

    if (j.contains("children")) {
        auto scope = r.Member("children");
        const auto& list = j["children"];
        if (!list.is_array()) {
            r.Expected("an array of objects", list);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            auto itemScope = r.Index(i);
            int child = ParseNode(list[i], index);
            // Children are stored as indices in JSON order, which BuildTree keeps when it creates
            // them.
            tree->nodes[index]->children.push_back(child);
        }
    }
    return index;
}

// Searches direct children only. Among siblings with the same name the first one wins, so the
// later ones can't be reached by path.
int TreeBuilder::Child(int node, std::string_view name) const
{
    for (int c : tree->nodes[node]->children) {
        if (tree->nodes[c]->name == name) {
            return c;
        }
    }
    return -1;
}

// Returns the index of the node a reference path names, or -1. In a scene the first segment names
// a root: "Canvas/Popup" finds the root "Canvas", then its child "Popup". In a template the path
// starts below the single root, so "Panel/Title" looks for "Panel" among the root's children, and
// "." or an empty path is the root itself.
int TreeBuilder::ResolvePath(const std::string& path) const
{
    std::string_view rest = path;
    int current = -1;
    if (sceneMode) {
        size_t slash = rest.find('/');
        std::string_view first = rest.substr(0, slash);
        for (int root : tree->roots) {
            if (tree->nodes[root]->name == first) {
                current = root;
                break;
            }
        }
        if (current < 0) {
            return -1;
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    } else {
        current = tree->roots.empty() ? -1 : tree->roots[0];
        if (rest == "." || rest.empty()) {
            return current;
        }
    }
    // Takes one segment per round and stops at the first name not found, since Child then makes
    // `current` -1. A trailing slash leaves `rest` empty and so changes nothing.
    while (!rest.empty() && current >= 0) {
        size_t slash = rest.find('/');
        current = Child(current, rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return current;
}

// Call once, after the last root was added: a reference may name a node that comes later in the
// JSON, and the tree is moved out of the builder at the end.
std::unique_ptr<TemplateTree> TreeBuilder::Finish()
{
    for (auto& ref : reader.References()) {
        int target = ResolvePath(ref.path);
        // Parsing is over, so the reader's own position no longer fits. A new reader at the
        // recorded path makes errors point to the reference itself.
        FieldReader at(reader.SourceName(), ref.jsonPath);
        if (target < 0) {
            at.Fail("the reference \"" + ref.path + "\" names no object of the " + (sceneMode ? "scene" : "template"));
        }
        // One match among the transform and the components is enough. Checking here reports a
        // reference of the wrong type when the template is loaded, not when it is used.
        if (ref.accepts) {
            const TemplateNode& node = *tree->nodes[target];
            bool ok = ref.accepts(*node.transform);
            for (auto& [type, proto] : node.components) {
                ok = ok || ref.accepts(*proto);
            }
            if (!ok) {
                at.Fail("the object \"" + ref.path + "\" has no " + ref.wanted + " component");
            }
        }
        // Exactly one entry per reference, in the reader's order. TemplateReferences finds entries
        // by position, so skipping or reordering one would shift the targets of those after it.
        tree->referenceTargets.push_back(target);
    }
    return std::move(tree);
}

namespace {
// Template references (ids with index 0) to the new instances.
class TemplateReferences final : public ReferenceVisitor {
public:
    TemplateReferences(const TemplateTree& tree, const std::vector<GameObject*>& instances)
        : tree(tree), instances(instances)
    {
    }
    bool Remap(ObjectId id, Object*& target) override
    {
        // Index 0 marks a template reference, since no live object has it, and the generation is
        // its 1-based number. Generation 3 reads referenceTargets[2], and the node index found
        // there selects the instance. Generation 0 is an unset reference and is left alone.
        if (id.index != 0 || id.generation == 0 || id.generation > tree.referenceTargets.size()) {
            return false;
        }
        target = instances[tree.referenceTargets[id.generation - 1]];
        return true;
    }

private:
    const TemplateTree& tree;
    const std::vector<GameObject*>& instances;
};

// Offers each reference field of the object's components to the visitor. Run it only when all
// target objects exist, because the visitor needs their addresses.
void RemapReferences(GameObject& o, ReferenceVisitor& visitor)
{
    for (int i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.GetComponentAt(i);
        if (!c.TypeInfo().HasReferences()) {
            continue;
        }
        for (auto& f : c.TypeInfo().Fields()) {
            if (f.visitReferences) {
                f.visitReferences(c, visitor);
            }
        }
    }
}

std::unique_ptr<Transform> CloneTransform(const ComponentTypeInfo& type, const Component& original)
{
    std::unique_ptr<Component> copy = type.Clone(original);
    // Clone returns a Component, so ownership moves over to a Transform pointer. The cast holds
    // because callers pass only transform types.
    std::unique_ptr<Transform> t(static_cast<Transform*>(copy.release()));
    ObjectAccess::TypeOf(*t) = &type;
    return t;
}
} // namespace

// Creates the objects of all roots and returns them by node index, so result[0] is the first
// node's object. With `rootsInactive` the roots start inactive whatever their node says, while
// descendants keep their own flag; the caller then decides when the tree wakes up.
std::vector<GameObject*> BuildTree(const TemplateTree& tree, Transform* parent, Scene* scene, bool rootsInactive)
{
    std::vector<GameObject*> instances(tree.nodes.size(), nullptr);
    for (int root : tree.roots) {
        // Depth first: a node's parent is always built before it, children in order.
        std::vector<int> stack{root};
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            const TemplateNode& node = *tree.nodes[i];
            bool isRoot = node.parent < 0;
            // A root goes under the caller's parent; any other node goes under the instance made
            // for its parent node, which the visiting order guarantees to exist.
            Transform* p = isRoot ? parent : &instances[node.parent]->transform();
            GameObject& go =
                ObjectAccess::NewObject(node.name, CloneTransform(*node.transformType, *node.transform), p,
                                        isRoot ? scene : nullptr, isRoot && rootsInactive ? false : node.active);
            go.SetTag(node.tag);
            go.SetLayer(node.layer);
            // Room for the node's components plus the Transform, which is also in that list.
            ObjectAccess::ComponentsOf(go).reserve(node.components.size() + 1);
            ObjectAccess::ChildrenOf(go.transform()).reserve(node.children.size());
            for (auto& [type, proto] : node.components) {
                ObjectAccess::Attach(go, type->Clone(*proto), *type);
            }
            instances[i] = &go;
            // The stack hands back the last index pushed, so pushing in reverse makes the first
            // child come out first, with its whole subtree before the second child.
            for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
                stack.push_back(*it);
            }
        }
    }
    // A second pass, because a reference may point to an object built after the one that holds it.
    if (!tree.referenceTargets.empty()) {
        TemplateReferences visitor(tree, instances);
        for (GameObject* go : instances) {
            if (go != nullptr) {
                RemapReferences(*go, visitor);
            }
        }
    }
    return instances;
}

// Leaves the instance inactive even when the template is active; the caller has to activate it.
GameObject& BuildInactiveInstance(const ObjectTemplate& original, Scene& scene)
{
    return *BuildTree(original.Tree(), nullptr, &scene, true)[0];
}

} // namespace Detail

// --- ObjectTemplate

ObjectTemplate::ObjectTemplate() = default;
ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Parse(std::string_view jsonText, const std::string& sourceName)
{
    return FromJson(Detail::ParseJsonText(jsonText, sourceName), sourceName);
}

std::shared_ptr<const ObjectTemplate> ObjectTemplate::FromJson(const nlohmann::json& json,
                                                               const std::string& sourceName)
{
    Detail::TreeBuilder builder(sourceName, false);
    // The root is parsed first and so becomes node 0, which the accessors below and
    // InstantiateTemplate depend on.
    builder.AddRoot(builder.ParseNode(json, -1));
    auto result = std::make_shared<ObjectTemplate>();
    result->sourceName = sourceName;
    result->tree = builder.Finish();
    return result;
}

const std::string& ObjectTemplate::Name() const
{
    return tree->nodes[0]->name;
}
bool ObjectTemplate::Active() const
{
    return tree->nodes[0]->active;
}
// Counts the root and all its descendants, active or not.
int ObjectTemplate::ObjectCount() const
{
    return static_cast<int>(tree->nodes.size());
}

// Read from the prototype, so no instance is needed. The cast holds because ParseNode accepts only
// transform types for this slot.
Vector3 ObjectTemplate::LocalPosition() const
{
    return static_cast<const Transform&>(*tree->nodes[0]->transform).LocalPosition();
}

Quaternion ObjectTemplate::LocalRotation() const
{
    return static_cast<const Transform&>(*tree->nodes[0]->transform).LocalRotation();
}

Vector3 ObjectTemplate::LocalScale() const
{
    return static_cast<const Transform&>(*tree->nodes[0]->transform).LocalScale();
}

// The transform comes first, as on a real object. The pointers are to prototypes owned by the
// template, so they must not outlive it.
std::vector<const Component*> ObjectTemplate::RootComponents() const
{
    std::vector<const Component*> result{tree->nodes[0]->transform.get()};
    for (auto& [type, proto] : tree->nodes[0]->components) {
        result.push_back(proto.get());
    }
    return result;
}

// --- Instantiate

GameObject& InstantiateTemplate(const ObjectTemplate& original, Transform* parent, const Vector3* worldPosition,
                                const Quaternion* worldRotation)
{
    Detail::BusyScope busy;
    // Built inactive so that Awake and OnEnable don't run on a half-built tree.
    auto instances = Detail::BuildTree(original.Tree(), parent, nullptr, true);
    GameObject& root = *instances[0];
    // A null rotation or position keeps the template's local value. Both are set before
    // activation, so Awake already sees the final place.
    if (worldRotation != nullptr) {
        root.transform().SetRotation(*worldRotation);
    }
    if (worldPosition != nullptr) {
        root.transform().SetPosition(*worldPosition);
    }
    // A template whose root is inactive yields an inactive object, and its callbacks wait until
    // someone activates it.
    if (original.Active()) {
        root.SetActive(true);
    }
    return root;
}

GameObject& Instantiate(const ObjectTemplate& original, Transform* parent)
{
    return InstantiateTemplate(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const ObjectTemplate& original, Transform* parent, Vector3 worldPosition)
{
    return InstantiateTemplate(original, parent, &worldPosition, nullptr);
}

GameObject& Instantiate(const ObjectTemplate& original, Vector3 worldPosition, Quaternion worldRotation,
                        Transform* parent)
{
    return InstantiateTemplate(original, parent, &worldPosition, &worldRotation);
}

namespace {
struct IdHash {
    size_t operator()(ObjectId id) const noexcept { return (size_t(id.index) << 32) ^ id.generation; }
};

// Maps the id of each copied object, transform and component to its copy. An id outside the copied
// tree returns false and leaves `target` untouched, so only references within the tree are
// redirected.
class CloneReferences final : public ReferenceVisitor {
public:
    std::unordered_map<ObjectId, Object*, IdHash> map;
    bool Remap(ObjectId id, Object*& target) override
    {
        auto it = map.find(id);
        if (it == map.end()) {
            return false;
        }
        target = it->second;
        return true;
    }
};

// Copies one object and, by recursion, its children. Each copy is entered in `refs` and each new
// object in `made`, which CloneObject needs for the later remapping. Only the root is forced
// inactive; descendants keep their own active flag.
GameObject& CloneTree(const GameObject& source, Transform* parent, bool isRoot, CloneReferences& refs,
                      std::vector<GameObject*>& made)
{
    const Transform& st = source.transform();
    std::unique_ptr<Component> t = st.TypeInfo().Clone(st);
    std::unique_ptr<Transform> transform(static_cast<Transform*>(t.release()));
    Detail::ObjectAccess::TypeOf(*transform) = &st.TypeInfo();
    GameObject& go = Detail::ObjectAccess::NewObject(source.Name(), std::move(transform), parent, nullptr,
                                                     isRoot ? false : source.ActiveSelf());
    go.SetTag(source.Tag());
    go.SetLayer(source.Layer());
    made.push_back(&go);
    refs.map[source.Id()] = &go;
    refs.map[st.Id()] = &go.transform();
    // Starts at 1 because component 0 is the Transform, already cloned above.
    for (int i = 1; i < source.ComponentCount(); ++i) {
        const Component& c = source.GetComponentAt(i);
        if (c.IsDestroyed()) {
            continue;
        }
        Component& copy = Detail::ObjectAccess::Attach(go, c.TypeInfo().Clone(c), c.TypeInfo());
        refs.map[c.Id()] = &copy;
    }
    // Children already marked as destroyed are left out along with everything below them, so no
    // reference to them is remapped.
    for (Transform* child : st.Children()) {
        if (!child->gameObject().IsDestroyed()) {
            CloneTree(child->gameObject(), &go.transform(), false, refs, made);
        }
    }
    return go;
}

// Works in a fixed order: check, copy, remap references, place, activate. Null position or
// rotation keeps the copied local value.
GameObject& CloneObject(const GameObject& original, Transform* parent, const Vector3* worldPosition,
                        const Quaternion* worldRotation)
{
    if (original.IsDestroyed()) {
        throw ArgumentException("Can't instantiate the destroyed object \"" + original.Name() + "\"");
    }
    // Every component must be copyable before anything is built.
    std::vector<const GameObject*> stack{&original};
    // Walks the whole hierarchy, inactive objects included. Failing here means that no partial
    // copy is left in the scene.
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (int i = 0; i < o->ComponentCount(); ++i) {
            const auto& type = o->GetComponentAt(i).TypeInfo();
            if (!type.CanClone()) {
                throw NotSupportedException("Can't copy \"" + o->Name() + "\": its " + type.Name() +
                                            " component can be neither copied nor made anew");
            }
        }
        for (Transform* child : o->transform().Children()) {
            stack.push_back(&child->gameObject());
        }
    }
    Detail::BusyScope busy;
    CloneReferences refs;
    std::vector<GameObject*> made;
    GameObject& root = CloneTree(original, parent, true, refs, made);
    // Waits until the whole tree is copied, because a component may refer to an object that was
    // copied after it.
    for (GameObject* go : made) {
        Detail::RemapReferences(*go, refs);
    }
    if (worldRotation != nullptr) {
        root.transform().SetRotation(*worldRotation);
    }
    if (worldPosition != nullptr) {
        root.transform().SetPosition(*worldPosition);
    }
    // The root was made inactive on purpose, so the original's own flag is restored here. An
    // inactive parent still keeps the copy from being active in the hierarchy.
    if (original.ActiveSelf()) {
        root.SetActive(true);
    }
    return root;
}
} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays)
{
    // Take an original at local x = 2 under a parent at x = 10, with no rotation or scaling, so
    // its world x is 12. With no new parent, or with worldPositionStays, the copy lands at world x
    // = 12. Otherwise it keeps local x = 2, which under a parent at x = 5 is world x = 7. The
    // local scale is copied unchanged either way.
    if (parent == nullptr || worldPositionStays) {
        Vector3 position = original.transform().Position();
        Quaternion rotation = original.transform().Rotation();
        return CloneObject(original, parent, &position, &rotation);
    }
    return CloneObject(original, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Vector3 worldPosition, Quaternion worldRotation, Transform* parent)
{
    return CloneObject(original, parent, &worldPosition, &worldRotation);
}

} // namespace Engine
