#pragma once

// Engine-internal: the template includes of template and scene files, resolved before engine/scene reads them.

#include "engine/assets/AssetCatalog.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine::Detail {

// An object of a template or scene file may include a template of the catalog by its key:
//
//   { "template": "demo_cell", "name": "Cell_2_3", "transform": {"position": [1, 2, 0]},
//     "components": [ {"type": "SpriteRenderer", "fields": {"color": [1, 0.9, 0.8, 1]}} ],
//     "children": [ {"name": "Top", "active": false}, {"name": "Extra", ...} ] }
//
// The object is the included template with the object's own members laid over it: "transform" member by
// member; each component of "components" over the template's first not yet matched component of the same
// type ("enabled" and "fields" member by member), or added after them; each child of "children" over the
// template's first not yet matched child of the same name (recursively, by the same rules), or added after
// them; any other member replaces the template's. Included templates may include others; a template that
// includes itself, directly or not, is an error. The key is looked up in the catalog only.
//
// The object references of an included template ({"ref": path}, relative to that template's root) are rewritten
// to the place the template takes in the including file, so that they keep naming the same objects: a view
// template with references can be placed in a scene or inside another template as it is. The members laid over
// it refer, as everything else in the including file, from that file's root.
class TemplateIncludes {
public:
    static constexpr size_t MaxDepth = 32;

    TemplateIncludes(std::shared_ptr<const AssetCatalog> catalog, std::string assetsFolder);

    // Reads the template file of `entry` (a template entry) with its includes resolved. Any thread.
    // Throws IOException or FormatException naming the file and the place.
    nlohmann::json LoadTemplate(const CatalogEntry& entry);
    // Reads a scene file with the includes of its "objects" resolved.
    nlohmann::json LoadScene(const CatalogEntry& entry);
    // Resolves the includes of objects already read.
    void ExpandObject(nlohmann::json& object, const std::string& sourceName, const std::string& place);

    // Lays `over` over `base` by the rules above.
    static nlohmann::json Merge(nlohmann::json base, const nlohmann::json& over);

    // Keys of the catalog's sprites and sprite atlases that the strings of `document` can refer to as sprites
    // ("atlas/name", {"atlas": ..., "name": ...}, or a sprite's own key), in the order found, each once.
    static std::vector<std::string> SpriteDependencies(const nlohmann::json& document, const AssetCatalog& catalog);

private:
    // `parentPath` names the object's parent as the references of its file do ("" for a template's root and its
    // children's parent, and for a scene's roots); a template's root (`documentRoot`) is named "".
    void Expand(nlohmann::json& object, const std::string& source, const std::string& place,
                std::vector<std::string>& chain, const std::string& parentPath, bool documentRoot);
    nlohmann::json ReadFile(const CatalogEntry& entry);

    std::shared_ptr<const AssetCatalog> catalog;
    std::string assetsFolder;
};

} // namespace Engine::Detail
