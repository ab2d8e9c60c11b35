#pragma once

#include "engine/assets/AssetType.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace Engine {

class AssetGroup;
class AudioClip;
class ObjectTemplate;
class SceneInstance;
class Sprite;
class SpriteAtlas;
struct FontAsset;
struct TextAsset;

// What a load of each asset type gives: AssetHandle<T>::Result() is a Pointer. Assets the engine changes in
// use (sprites, atlases, clips) come as they are; parsed data comes read-only.
template <class T> struct AssetTraits;

template <> struct AssetTraits<ObjectTemplate> {
    static constexpr AssetType Type = AssetType::Template;
    using Pointer = std::shared_ptr<const ObjectTemplate>;
};
template <> struct AssetTraits<Sprite> {
    static constexpr AssetType Type = AssetType::Sprite;
    using Pointer = std::shared_ptr<Sprite>;
};
template <> struct AssetTraits<SpriteAtlas> {
    static constexpr AssetType Type = AssetType::Atlas;
    using Pointer = std::shared_ptr<SpriteAtlas>;
};
template <> struct AssetTraits<AudioClip> {
    static constexpr AssetType Type = AssetType::Audio;
    using Pointer = std::shared_ptr<AudioClip>;
};
template <> struct AssetTraits<TextAsset> {
    static constexpr AssetType Type = AssetType::Text;
    using Pointer = std::shared_ptr<const TextAsset>;
};
template <> struct AssetTraits<FontAsset> {
    static constexpr AssetType Type = AssetType::Font;
    using Pointer = std::shared_ptr<const FontAsset>;
};
template <> struct AssetTraits<nlohmann::json> {
    static constexpr AssetType Type = AssetType::Json;
    using Pointer = std::shared_ptr<const nlohmann::json>;
};
template <> struct AssetTraits<SceneInstance> {
    static constexpr AssetType Type = AssetType::Scene;
    using Pointer = std::shared_ptr<SceneInstance>;
};
// The outcome of a label load: a handle per key (no catalog type of its own).
template <> struct AssetTraits<AssetGroup> {
    using Pointer = std::shared_ptr<const AssetGroup>;
};

namespace Detail {
// One address per result type: a load remembers what it gives, so a handle converts only to that.
template <class T> const void* ResultTag()
{
    static const char tag = 0;
    return &tag;
}
} // namespace Detail

} // namespace Engine
