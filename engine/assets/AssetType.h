#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// What a catalog entry holds, and so what a load of its key gives.
enum class AssetType {
    Template, // an object template (ObjectTemplate)
    Scene,    // a scene file, loaded with AssetSystem::LoadSceneAsync
    Sprite,   // one picture: a lone image, or a sprite of an atlas
    Atlas,    // a sprite atlas (SpriteAtlas)
    Audio,    // a sound (AudioClip)
    Text,     // text as it is (TextAsset)
    Font,     // a font file (FontAsset)
    Json,     // a JSON document (nlohmann::json)
};

// The catalog's spelling: "template", "scene", "sprite", "atlas", "audio", "text", "font", "json".
const char* ToString(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view text);
// For messages: "an object template", "a sprite atlas", ...
const char* DescribeAssetType(AssetType type);

} // namespace Engine
