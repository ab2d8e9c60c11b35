/*
 * Turns the catalog's JSON text into a list of entries plus a map from key to position in that
 * list, and answers lookups from the two. The text is parsed with a callback that refuses repeated
 * keys, then each entry is checked member by member, and last the links from sprites to atlases
 * are checked, once every key is known. The first error found throws and names its place, so a
 * caller gets a full catalog or none. File order is kept from the JSON through to label lookups,
 * which is why an ordered JSON type is used.
 */
#include "engine/assets/AssetCatalog.h"

#include "engine/assets/AssetFiles.h"
#include "engine/core/Exceptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* TopLevelKeys[] = {"note", "assets", "generated"};
constexpr const char* EntryKeys[] = {"type", "path", "labels", "atlas", "sprite", "system", "pixelsPerUnit"};

class CatalogReader {
public:
    explicit CatalogReader(const std::string& source) : source(source) {}

    [[noreturn]] void Fail(const std::string& place, const std::string& message) const
    {
        throw FormatException(source + ": " + (place.empty() ? "top level" : place) + ": " + message);
    }

    std::string String(const Json& entry, const char* member, const std::string& place) const
    {
        const Json& v = entry.at(member);
        if (!v.is_string()) {
            Fail(place + "." + member, std::string("expected a string, got ") + v.type_name());
        }
        return v.get<std::string>();
    }

    CatalogEntry ReadEntry(const std::string& key, const Json& j, const std::string& place, bool generated) const
    {
        if (key.empty()) {
            Fail(place, "a key can't be empty");
        }
        if (!j.is_object()) {
            Fail(place, std::string("expected an entry {\"type\": ..., \"path\": ...}, got ") + j.type_name());
        }
        // Unknown members are refused, not skipped, so a typo such as "label" is reported instead
        // of leaving the entry without labels. A new member has to be added to EntryKeys as well
        // as read below.
        for (auto& [member, value] : j.items()) {
            if (std::find_if(std::begin(EntryKeys), std::end(EntryKeys), [&](const char* k) { return member == k; }) ==
                std::end(EntryKeys)) {
                Fail(place + "." + member, "unknown member \"" + member +
                                               "\" (an entry takes type, path, labels, atlas, sprite, system and "
                                               "pixelsPerUnit)");
            }
        }
        CatalogEntry entry;
        entry.key = key;
        entry.generated = generated;
        if (!j.contains("type")) {
            Fail(place, "an entry needs a \"type\"");
        }
        std::string typeName = String(j, "type", place);
        auto type = ParseAssetType(typeName);
        if (!type) {
            Fail(place + ".type",
                 "unknown type \"" + typeName + "\" (one of: template, scene, sprite, atlas, audio, text, font, json)");
        }
        entry.type = *type;

        bool hasPath = j.contains("path");
        if (hasPath) {
            entry.path = String(j, "path", place);
            if (!AssetCatalog::IsPlainRelativePath(entry.path)) {
                Fail(place + ".path", "\"" + entry.path +
                                          "\" is not a plain path relative to the assets folder (no \"..\", \".\", "
                                          "empty or absolute parts)");
            }
        }
        // Either member alone counts here, so an entry with only "atlas" gets the message asking
        // for both further down, not the one about a missing "path".
        bool atlasSprite = j.contains("atlas") || j.contains("sprite");
        bool system = j.contains("system");
        if (atlasSprite && entry.type != AssetType::Sprite) {
            Fail(place, "only a sprite entry takes \"atlas\" and \"sprite\"");
        }
        if (system && entry.type != AssetType::Font) {
            Fail(place + ".system", "only a font entry takes \"system\"");
        }
        if (j.contains("pixelsPerUnit") && (entry.type != AssetType::Sprite || !hasPath)) {
            Fail(place + ".pixelsPerUnit", "only a sprite entry with a \"path\" takes \"pixelsPerUnit\"");
        }
        if (atlasSprite) {
            if (hasPath) {
                Fail(place, "a sprite entry has either a \"path\" or an \"atlas\" and a \"sprite\", not both");
            }
            if (!j.contains("atlas") || !j.contains("sprite")) {
                Fail(place, "a sprite of an atlas needs both \"atlas\" and \"sprite\"");
            }
            entry.atlas = String(j, "atlas", place);
            entry.sprite = String(j, "sprite", place);
            if (entry.atlas.empty() || entry.sprite.empty()) {
                Fail(place, "\"atlas\" and \"sprite\" can't be empty");
            }
        } else if (system) {
            if (hasPath) {
                Fail(place, "a font entry has either a \"path\" or a \"system\" font, not both");
            }
            entry.systemFont = String(j, "system", place);
            if (!AssetCatalog::IsPlainRelativePath(entry.systemFont)) {
                Fail(place + ".system", "\"" + entry.systemFont + "\" is not a plain font file name");
            }
        } else if (!hasPath) {
            Fail(place, std::string("an entry of type ") + ToString(entry.type) + " needs a \"path\"");
        }
        if (j.contains("pixelsPerUnit")) {
            const Json& v = j.at("pixelsPerUnit");
            // is_number comes first because get<double> throws the library's own type error on a
            // string, without the file and place. When the member is absent the entry keeps its
            // default of 100.
            if (!v.is_number() || v.get<double>() <= 0) {
                Fail(place + ".pixelsPerUnit", "expected a number above 0");
            }
            entry.pixelsPerUnit = v.get<float>();
        }
        if (j.contains("labels")) {
            const Json& labels = j.at("labels");
            if (!labels.is_array()) {
                Fail(place + ".labels", std::string("expected an array of strings, got ") + labels.type_name());
            }
            for (size_t i = 0; i < labels.size(); ++i) {
                if (!labels[i].is_string() || labels[i].get<std::string>().empty()) {
                    Fail(place + ".labels[" + std::to_string(i) + "]", "expected a label (a non-empty string)");
                }
                std::string label = labels[i].get<std::string>();
                // A repeated label is dropped, not refused: ["ui", "demo", "ui"] gives ui, demo.
                if (std::find(entry.labels.begin(), entry.labels.end(), label) == entry.labels.end()) {
                    entry.labels.push_back(std::move(label));
                }
            }
        }
        return entry;
    }

private:
    // Held by reference, so the name passed in must outlive the reader; in Parse it is the
    // caller's argument, which does.
    const std::string& source;
};

// Tracks the members of the objects being parsed, to refuse a key written twice in one object (the JSON
// reader would keep the last one silently).
class DuplicateKeyCheck {
public:
    explicit DuplicateKeyCheck(const CatalogReader& reader) : reader(reader) {}

    // Called by the parser as it goes. Each open object or array has a frame on the stack, with
    // the keys seen so far and its own name within its parent. Returning true keeps the value; a
    // repeated key throws out of the parse instead.
    bool operator()(int, Json::parse_event_t event, Json& parsed)
    {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // NextName must run before the push, as it names the new container from its parent's
            // frame: the pending key in an object, the next index in an array.
            stack.push_back({event == Json::parse_event_t::object_start, {}, NextName(), 0});
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!stack.empty()) {
                stack.pop_back();
            }
            break;
        case Json::parse_event_t::key:
            if (!stack.empty() && stack.back().object) {
                std::string key = parsed.get<std::string>();
                if (!stack.back().keys.insert(key).second) {
                    reader.Fail(Path(), "the key \"" + key + "\" appears twice");
                }
                // One string is enough although objects nest, because a value follows its key
                // directly and takes the name before an inner key can overwrite it.
                pendingKey = key;
            }
            break;
        case Json::parse_event_t::value:
            // The name isn't needed, but the call advances the index of an enclosing array: in [7,
            // {...}] the 7 takes [0], so the object is named [1].
            NextName();
            break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string name;
        size_t count;
    };

    std::string NextName()
    {
        if (stack.empty()) {
            return "";
        }
        if (stack.back().object) {
            return pendingKey;
        }
        return "[" + std::to_string(stack.back().count++) + "]";
    }

    // Joins the names of the open containers, leaving out the root, which has none. For an object
    // at index 0 of the labels of home_bg it gives assets.home_bg.labels[0].
    std::string Path() const
    {
        std::string path;
        for (size_t i = 1; i < stack.size(); ++i) {
            if (!path.empty() && stack[i].name.front() != '[') {
                path += ".";
            }
            path += stack[i].name;
        }
        return path;
    }

    const CatalogReader& reader;
    std::vector<Frame> stack;
    std::string pendingKey;
};

} // namespace

AssetCatalog AssetCatalog::Parse(std::string_view json, const std::string& sourceName)
{
    CatalogReader reader(sourceName);
    Json root;
    try {
        // A repeated key throws from the callback with its own message and isn't a parse_error, so
        // it passes the catch below, which deals with syntax errors only.
        root = Json::parse(json.begin(), json.end(), DuplicateKeyCheck(reader));
    } catch (const Json::parse_error& e) {
        reader.Fail(Detail::LineAndColumn(json, e.byte), "malformed JSON: " + Detail::JsonErrorText(e));
    }
    if (!root.is_object()) {
        reader.Fail("", std::string("expected an object {\"assets\": {...}}, got ") + root.type_name());
    }
    for (auto& [member, value] : root.items()) {
        if (std::find_if(std::begin(TopLevelKeys), std::end(TopLevelKeys),
                         [&](const char* k) { return member == k; }) == std::end(TopLevelKeys)) {
            reader.Fail(member, "unknown member \"" + member + "\" (the catalog takes note, assets and generated)");
        }
    }

    AssetCatalog catalog;
    catalog.sourceName = sourceName;
    // The order matters twice: entries from assets come first in the list, and a key met again
    // while reading generated must come from assets, since repeats within one object were refused
    // during parsing.
    for (const char* section : {"assets", "generated"}) {
        if (!root.contains(section)) {
            continue;
        }
        const Json& entries = root.at(section);
        if (!entries.is_object()) {
            reader.Fail(section, std::string("expected an object of entries, got ") + entries.type_name());
        }
        bool generated = std::string_view(section) == "generated";
        for (auto& [key, value] : entries.items()) {
            std::string place = std::string(section) + "." + key;
            if (catalog.index.count(key) != 0) {
                reader.Fail(place, "the key \"" + key + "\" is also in assets");
            }
            catalog.index.emplace(key, catalog.entries.size());
            catalog.entries.push_back(reader.ReadEntry(key, value, place, generated));
        }
    }
    // A sprite of an atlas must name an atlas entry.
    for (const CatalogEntry& e : catalog.entries) {
        // Done after both sections are read, so a sprite may stand before its atlas or in the
        // other section.
        if (e.type == AssetType::Sprite && !e.atlas.empty()) {
            const CatalogEntry* atlas = catalog.Find(e.atlas);
            if (atlas == nullptr || atlas->type != AssetType::Atlas) {
                reader.Fail(std::string(e.generated ? "generated." : "assets.") + e.key + ".atlas",
                            "no atlas entry has the key \"" + e.atlas + "\"");
            }
        }
    }
    return catalog;
}

AssetCatalog AssetCatalog::LoadFile(const std::string& path)
{
    std::string text = Detail::ReadTextFile(path);
    return Parse(text, path);
}

const CatalogEntry* AssetCatalog::Find(std::string_view key) const
{
    // The map holds positions, not pointers, so growth of the vector or a copy of the catalog
    // leaves it right. The pointer given out points into entries and lasts no longer than they do.
    auto it = index.find(key);
    return it == index.end() ? nullptr : &entries[it->second];
}

std::vector<std::string> AssetCatalog::KeysWithLabel(std::string_view label) const
{
    std::vector<std::string> keys;
    for (const CatalogEntry& e : entries) {
        if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) {
            keys.push_back(e.key);
        }
    }
    return keys;
}

ResourceLocation AssetCatalog::LocationOf(const CatalogEntry& entry)
{
    ResourceLocation location;
    location.primaryKey = entry.key;
    location.type = entry.type;
    // ReadEntry lets through just one of the three forms, so the order of these tests doesn't
    // matter for parsed entries. An atlas sprite gives, say, tilemap_1/theme_UI_1.
    if (!entry.path.empty()) {
        location.internalId = entry.path;
    } else if (!entry.atlas.empty()) {
        location.internalId = entry.atlas + "/" + entry.sprite;
    } else {
        location.internalId = entry.systemFont;
    }
    return location;
}

std::vector<ResourceLocation> AssetCatalog::LocationsWithLabel(std::string_view label) const
{
    std::vector<ResourceLocation> locations;
    for (const std::string& key : KeysWithLabel(label)) {
        // Find can't give null here: the key was just taken from an entry, and Parse indexes every
        // entry it adds.
        locations.push_back(LocationOf(*Find(key)));
    }
    return locations;
}

std::vector<std::string> AssetCatalog::Labels() const
{
    // The set both sorts the labels and drops those shared by several entries.
    std::set<std::string> labels;
    for (const CatalogEntry& e : entries) {
        labels.insert(e.labels.begin(), e.labels.end());
    }
    return {labels.begin(), labels.end()};
}

bool AssetCatalog::IsPlainRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/') {
        return false;
    }
    size_t start = 0;
    // The bound is <=, not <, so that a trailing slash is caught: for "art/" start becomes 4,
    // equal to the size, and one more pass finds an empty component. In "a//b" the second
    // component is empty in the same way.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (char c : part) {
            // The cast keeps bytes from 0x80 up, as in UTF-8 names, from turning negative where
            // char is signed and being taken for control characters.
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                return false;
            }
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

} // namespace Engine
