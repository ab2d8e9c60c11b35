/*
 * Links each asset type to its catalog spelling and to a phrase for messages by linear search of
 * one table, in both directions for the spelling. A type needs a row there, or it prints as
 * "unknown" and its spelling cannot be parsed.
 */
#include "engine/assets/AssetType.h"

namespace Engine {

namespace {
struct TypeName {
    AssetType type;
    const char* name;
    const char* description;
};
constexpr TypeName Names[] = {
    {AssetType::Template, "template", "an object template"},
    {AssetType::Scene, "scene", "a scene"},
    {AssetType::Sprite, "sprite", "a sprite"},
    {AssetType::Atlas, "atlas", "a sprite atlas"},
    {AssetType::Audio, "audio", "an audio clip"},
    {AssetType::Text, "text", "a text"},
    {AssetType::Font, "font", "a font"},
    {AssetType::Json, "json", "a JSON document"},
};
} // namespace

const char* ToString(AssetType type)
{
    for (const auto& n : Names) {
        if (n.type == type) {
            return n.name;
        }
    }
    return "unknown";
}

// The match is exact and case-sensitive: "atlas" gives Atlas, while "Atlas" or an empty text gives
// nullopt.
std::optional<AssetType> ParseAssetType(std::string_view text)
{
    for (const auto& n : Names) {
        if (text == n.name) {
            return n.type;
        }
    }
    return std::nullopt;
}

const char* DescribeAssetType(AssetType type)
{
    for (const auto& n : Names) {
        if (n.type == type) {
            return n.description;
        }
    }
    return "an unknown asset";
}

} // namespace Engine
