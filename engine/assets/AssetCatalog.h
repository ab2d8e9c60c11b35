#pragma once

#include "engine/assets/AssetType.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One entry of the catalog: what the key names and where its file is.
struct CatalogEntry {
    std::string key;
    AssetType type = AssetType::Text;
    // The file, relative to the assets folder; empty for a sprite of an atlas and for a system font.
    std::string path;
    std::vector<std::string> labels;
    // A sprite of an atlas: the atlas's key and the sprite's name in it.
    std::string atlas;
    std::string sprite;
    // A font file looked up by name in the system's font folders (the fonts-dejavu files, say).
    std::string systemFont;
    // A lone image drawn as a sprite: texture pixels per world unit.
    float pixelsPerUnit = 100;
    // Written by tools/catalog from the art, audio and resource indexes (the "generated" section).
    bool generated = false;
};

// Where a key's asset is, as a label lookup reports it.
struct ResourceLocation {
    std::string primaryKey;
    // The file relative to the assets folder, or "atlas/sprite" for a sprite of an atlas, or the font's name.
    std::string internalId;
    AssetType type = AssetType::Text;
};

// The asset catalog (assets/catalog.json): every key the game loads, mapped to its type and file, and labels
// that group keys. Keys are looked up here and nowhere else; a key is never turned into a file path, so a key
// like "../x" or "a/b" is just a name that is either listed or not.
//
//   {
//     "note": "free text",
//     "assets":    { "DemoScene": {"type": "scene", "path": "scenes/DemoScene.json", "labels": ["demo"]},
//                    "DejaVuSans": {"type": "font", "system": "DejaVuSans.ttf"} },
//     "generated": { "tilemap_1": {"type": "atlas", "path": "art/tilemap_1.json", "labels": ["atlas"]},
//                    "home_bg": {"type": "sprite", "path": "art/home_bg.png", "pixelsPerUnit": 100},
//                    "theme_UI_1": {"type": "sprite", "atlas": "tilemap_1", "sprite": "theme_UI_1"} }
//   }
//
// "assets" is kept by hand; "generated" is rewritten by tools/catalog from assets/art/index.json,
// assets/audio/index.json and the files under assets/Resources/ (see tools/catalog/README.md). An entry has a
// "type" (template, scene, sprite, atlas, audio, text, font, json) and a "path" relative to the assets folder
// (plain names separated by '/': no "..", "." or absolute paths); a sprite may instead name an "atlas" entry
// and a "sprite" in it, a font may instead name a "system" font file; "labels" is optional. Errors name the
// file and the place (line and column, or the member path), e.g.
// "catalog.json: assets.DemoScene.type: unknown type "scen" (one of: template, scene, ...)".
class AssetCatalog {
public:
    AssetCatalog() = default;

    // Throws FormatException naming `sourceName` and the place.
    static AssetCatalog Parse(std::string_view json, const std::string& sourceName);
    // Throws IOException when the file cannot be read, FormatException as Parse.
    static AssetCatalog LoadFile(const std::string& path);

    // The entry of `key`, or null when the catalog has none.
    const CatalogEntry* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Every entry: the hand-kept ones in file order, then the generated ones in file order.
    const std::vector<CatalogEntry>& Entries() const { return entries; }
    // Keys carrying the label, in entry order (empty for an unknown label).
    std::vector<std::string> KeysWithLabel(std::string_view label) const;
    std::vector<ResourceLocation> LocationsWithLabel(std::string_view label) const;
    static ResourceLocation LocationOf(const CatalogEntry& entry);
    // Every label used, sorted.
    std::vector<std::string> Labels() const;
    const std::string& SourceName() const { return sourceName; }

    // A path the catalog accepts: relative, plain components separated by '/', none of them empty, "." or
    // "..", no backslashes or control characters.
    static bool IsPlainRelativePath(std::string_view path);

private:
    std::string sourceName;
    std::vector<CatalogEntry> entries;
    std::map<std::string, size_t, std::less<>> index;
};

} // namespace Engine
