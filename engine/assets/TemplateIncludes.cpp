/*
 * Turns template and scene JSON with includes into plain JSON without them. Expand walks an object
 * depth first: it reads the included file, expands that file on its own, rewrites its references
 * to where it now sits, expands the including object's children, and then Merge lays the object
 * over the template. The chain of open template keys passes down through every level to stop
 * cycles and runaway depth. A separate walk lists the sprites and atlases a document mentions.
 */
#include "engine/assets/TemplateIncludes.h"

#include "engine/assets/AssetFiles.h"
#include "engine/core/Exceptions.h"

#include <algorithm>

namespace Engine::Detail {

using Json = nlohmann::json;

namespace {

std::string Join(const std::string& place, const std::string& member)
{
    return place.empty() ? member : place + "." + member;
}

// Fail("a.json", "children[0].template", "x") throws "a.json: children[0].template: x"; an empty
// place reads "top level".
[[noreturn]] void Fail(const std::string& source, const std::string& place, const std::string& message)
{
    throw FormatException(source + ": " + (place.empty() ? "top level" : place) + ": " + message);
}

// Lays `over` onto the entries of `base` that match it by `matchKey` ("type" or "name"), each base entry
// matched once, in order; the rest is appended.
template <class MergeOne> void MergeList(Json& base, const Json& over, const char* matchKey, MergeOne mergeOne)
{
    // Without two arrays there is nothing to pair up, so the overlay replaces the base value
    // whole.
    if (!base.is_array() || !over.is_array()) {
        base = over;
        return;
    }
    std::vector<bool> matched(base.size(), false);
    for (const Json& item : over) {
        bool done = false;
        if (item.is_object() && item.contains(matchKey)) {
            for (size_t i = 0; i < base.size() && !done; ++i) {
                if (!matched[i] && base[i].is_object() && base[i].contains(matchKey) &&
                    base[i][matchKey] == item[matchKey]) {
                    matched[i] = true;
                    mergeOne(base[i], item);
                    done = true;
                }
            }
        }
        if (!done) {
            base.push_back(item);
        }
    }
}

// A missing or non-string name counts as empty, so path building does not throw on a malformed
// object.
std::string NameOf(const Json& object)
{
    auto name = object.find("name");
    return name != object.end() && name->is_string() ? name->get<std::string>() : std::string();
}

// Rewrites every object reference in `json` (an object {"ref": path} and nothing else), which names objects from
// an included template's root, to name them from the including file's root, where that template sits at
// `prefix`.
void RebaseReferences(Json& json, const std::string& prefix)
{
    if (json.is_object()) {
        auto ref = json.find("ref");
        // An object with further members beside "ref" is ordinary data and is walked like any
        // other.
        if (json.size() == 1 && ref != json.end() && ref->is_string()) {
            // With the prefix "Board/Cell", "Top" becomes "Board/Cell/Top", and an empty path or
            // "." becomes "Board/Cell", the template's root itself.
            const std::string path = ref->get<std::string>();
            *ref = path.empty() || path == "." ? prefix : prefix + "/" + path;
            return;
        }
        for (auto& [key, value] : json.items()) {
            RebaseReferences(value, prefix);
        }
    } else if (json.is_array()) {
        for (Json& item : json) {
            RebaseReferences(item, prefix);
        }
    }
}

// The merge is one level deep: an overlaid "position" array replaces the base's array whole, while
// members the overlay leaves out keep their base values.
void MergeMembers(Json& base, const Json& over)
{
    if (!base.is_object() || !over.is_object()) {
        base = over;
        return;
    }
    for (auto& [key, value] : over.items()) {
        base[key] = value;
    }
}

} // namespace

TemplateIncludes::TemplateIncludes(std::shared_ptr<const AssetCatalog> catalog, std::string assetsFolder)
    : catalog(std::move(catalog)), assetsFolder(std::move(assetsFolder))
{
}

Json TemplateIncludes::ReadFile(const CatalogEntry& entry)
{
    return ParseJson(ReadTextFile(assetsFolder + "/" + entry.path), entry.path);
}

Json TemplateIncludes::LoadTemplate(const CatalogEntry& entry)
{
    Json document = ReadFile(entry);
    // The chain starts with the file's own key, so a template that includes itself is caught at
    // its first include, before the file is read again.
    std::vector<std::string> chain{entry.key};
    Expand(document, entry.path, "", chain, "", true);
    return document;
}

Json TemplateIncludes::LoadScene(const CatalogEntry& entry)
{
    Json document = ReadFile(entry);
    if (document.is_object() && document.contains("objects") && document["objects"].is_array()) {
        Json& objects = document["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            // Each root object gets a fresh chain, because the chain records nesting and not use:
            // many objects of a scene may include the same template.
            std::vector<std::string> chain;
            Expand(objects[i], entry.path, "objects[" + std::to_string(i) + "]", chain, "", false);
        }
    }
    return document;
}

void TemplateIncludes::ExpandObject(Json& object, const std::string& sourceName, const std::string& place)
{
    std::vector<std::string> chain;
    Expand(object, sourceName, place, chain, "", true);
}

void TemplateIncludes::Expand(Json& object, const std::string& source, const std::string& place,
                              std::vector<std::string>& chain, const std::string& parentPath, bool documentRoot)
{
    if (!object.is_object()) {
        return; // engine/scene reports what is wrong with it
    }
    // The object's own children first: they may include templates too. They are named from the object's path,
    // which for an include that leaves the name to its template is known once the template is read.
    auto pathOf = [&](const std::string& name) {
        // A document root adds no name, so its child "A" has the path "A" and that child's child
        // "B" has "A/B".
        return documentRoot ? std::string() : parentPath.empty() ? name : parentPath + "/" + name;
    };
    auto expandChildren = [&](const std::string& path) {
        if (object.contains("children") && object["children"].is_array()) {
            Json& children = object["children"];
            for (size_t i = 0; i < children.size(); ++i) {
                Expand(children[i], source, Join(place, "children[" + std::to_string(i) + "]"), chain, path, false);
            }
        }
    };
    auto include = object.find("template");
    if (include == object.end()) {
        expandChildren(pathOf(NameOf(object)));
        return;
    }
    std::string at = Join(place, "template");
    if (!include->is_string()) {
        Fail(source, at, std::string("expected a template key (a string), got ") + include->type_name());
    }
    std::string key = include->get<std::string>();
    const CatalogEntry* entry = catalog->Find(key);
    if (entry == nullptr) {
        Fail(source, at, "no template has the key \"" + key + "\" in the catalog");
    }
    if (entry->type != AssetType::Template) {
        Fail(source, at, "the key \"" + key + "\" names " + DescribeAssetType(entry->type) + ", not a template");
    }
    // Only the templates now being expanded are in the chain. With a and b open, an include of a
    // fails with the cycle "a -> b -> a".
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) {
        std::string cycle;
        for (const auto& k : chain) {
            cycle += k + " -> ";
        }
        Fail(source, at, "the template \"" + key + "\" includes itself (" + cycle + key + ")");
    }
    if (chain.size() >= MaxDepth) {
        Fail(source, at, "templates are included more than " + std::to_string(MaxDepth) + " levels deep");
    }
    chain.push_back(key);
    Json base = ReadFile(*entry);
    // The included file is expanded as a document of its own, with an empty place and its own path
    // for messages. Its references therefore come back relative to its own root, and each
    // including level rebases them once.
    Expand(base, entry->path, "", chain, "", true);
    // Dropping the key again lets a sibling or a later child include the same template without
    // being taken for a cycle.
    chain.pop_back();

    // The object's own name wins over the template's. "Cell_2_3" under the parent "Board" gives
    // "Board/Cell_2_3".
    const std::string path = pathOf(object.contains("name") || !base.is_object() ? NameOf(object) : NameOf(base));
    if (!path.empty()) {
        // This must come before the merge: only the template's references need the prefix, and
        // once the overlay is mixed in, its references, already named from this file's root, could
        // no longer be told apart. An include at a document's root has an empty path and needs no
        // rewriting, as both roots are the same object.
        RebaseReferences(base, path);
    }
    // The overlay's children are expanded before the merge, so a child that takes its name from
    // its own template already has it when children are matched by name.
    expandChildren(path);

    Json over = object;
    // Left in, the include key would be copied into the merged object as an ordinary member.
    over.erase("template");
    object = Merge(std::move(base), over);
}

Json TemplateIncludes::Merge(Json base, const Json& over)
{
    if (!base.is_object() || !over.is_object()) {
        return base; // a template that is not an object: engine/scene reports it
    }
    for (auto& [key, value] : over.items()) {
        if (key == "transform" && base.contains("transform")) {
            MergeMembers(base["transform"], value);
        } else if (key == "components" && base.contains("components")) {
            MergeList(base["components"], value, "type", [](Json& b, const Json& o) {
                for (auto& [member, v] : o.items()) {
                    if (member == "fields" && b.contains("fields")) {
                        MergeMembers(b["fields"], v);
                    } else {
                        b[member] = v;
                    }
                }
            });
        } else if (key == "children" && base.contains("children")) {
            // Overlaying {"name": "Top", "active": false} on a template with the children "Top"
            // and "Bottom" changes only the "active" member of "Top".
            MergeList(base["children"], value, "name", [](Json& b, const Json& o) { b = Merge(std::move(b), o); });
        } else {
            // This also takes "transform", "components" and "children" when the template has none,
            // so they are copied as they are.
            base[key] = value;
        }
    }
    return base;
}

std::vector<std::string> TemplateIncludes::SpriteDependencies(const Json& document, const AssetCatalog& catalog)
{
    std::vector<std::string> keys;
    auto add = [&](const std::string& key) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    };
    auto isAtlas = [&](std::string_view key) {
        const CatalogEntry* e = catalog.Find(key);
        return e != nullptr && e->type == AssetType::Atlas;
    };
    // An explicit stack replaces recursion. Items are pushed in reverse so that they are popped in
    // the order the JSON holds them, which keeps the resulting key order stable.
    std::vector<const Json*> stack{&document};
    while (!stack.empty()) {
        const Json* j = stack.back();
        stack.pop_back();
        if (j->is_string()) {
            const std::string& s = j->get_ref<const std::string&>();
            if (const CatalogEntry* e = catalog.Find(s); e != nullptr && e->type == AssetType::Sprite) {
                // The whole string is tried as a sprite key first. Otherwise the last slash splits
                // it, since atlas keys may contain slashes: "ui/icons/star" gives "ui/icons" if
                // that is an atlas.
                add(s);
            } else if (auto slash = s.rfind('/'); slash != std::string::npos && isAtlas(s.substr(0, slash))) {
                add(s.substr(0, slash));
            }
        } else if (j->is_object()) {
            auto atlas = j->find("atlas");
            // An atlas key counts here only with a "name" beside it.
            if (atlas != j->end() && atlas->is_string() && j->contains("name") && isAtlas(atlas->get<std::string>())) {
                add(atlas->get<std::string>());
            }
            for (auto it = j->rbegin(); it != j->rend(); ++it) {
                stack.push_back(&*it);
            }
        } else if (j->is_array()) {
            for (auto it = j->rbegin(); it != j->rend(); ++it) {
                stack.push_back(&*it);
            }
        }
    }
    return keys;
}

} // namespace Engine::Detail
