#pragma once

// Engine-internal: the parsed form of templates and scene files, and how they are built.

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Detail {

// One object of a template or scene file. Components are kept as detached prototypes
// with their fields set; an instance gets copies of them.
struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;
    std::vector<int> children;
    const ComponentTypeInfo* transformType = nullptr;
    std::unique_ptr<Component> transform;
    std::vector<std::pair<const ComponentTypeInfo*, std::unique_ptr<Component>>> components;
};

struct TemplateTree {
    std::vector<std::unique_ptr<TemplateNode>> nodes; // pre-order
    std::vector<int> roots;
    // Node index of each reference; reference k is kept in handles as ObjectId{0, k + 1}.
    std::vector<int> referenceTargets;
    ~TemplateTree();
};

// Reads objects in the template form into a tree.
class TreeBuilder {
public:
    // sceneMode: reference paths start with a root's name instead of at the single root.
    TreeBuilder(std::string sourceName, bool sceneMode);
    int ParseNode(const nlohmann::json& j, int parent);
    void AddRoot(int node) { tree->roots.push_back(node); }
    // Resolves the references once every object is known.
    std::unique_ptr<TemplateTree> Finish();
    FieldReader& Reader() { return reader; }

private:
    int ResolvePath(const std::string& path) const;
    int Child(int node, std::string_view name) const;

    FieldReader reader;
    bool sceneMode;
    std::unique_ptr<TemplateTree> tree;
};

// Builds instances of the tree's roots (under `parent`, or as roots of `scene`), the roots
// inactive when `rootsInactive` (else as the file says), references resolved; returns the
// instance of every node.
std::vector<GameObject*> BuildTree(const TemplateTree& tree, Transform* parent, Scene* scene, bool rootsInactive);
// A template's instance as a root of `scene`, left inactive.
GameObject& BuildInactiveInstance(const ObjectTemplate& original, Scene& scene);

nlohmann::json ParseJsonText(std::string_view text, const std::string& sourceName);

} // namespace Engine::Detail
