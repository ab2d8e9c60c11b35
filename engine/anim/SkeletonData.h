#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Sprite;

// The data of a skeletal animation as this engine draws it: named animations, each a list of
// sprite frames shown for a fixed time, in one or more skins (a skin picks the sprites: an atlas
// and a prefix put before every frame name). Read from JSON (assets/anim/<id>.json):
//
//   { "id": "boy", "atlas": "gameplay",
//     "skins": { "default": { "prefix": "boy_" } },        (optional: one skin "default", no prefix)
//     "defaultSkin": "default",                            (optional: the first skin)
//     "animations": {
//       "Idle": { "frames": ["Idle_0", "Idle_1", "Idle_2", "Idle_3"], "frameDuration": 0.15 },
//       "Move": { "frames": 6, "frameDuration": 0.1 } } }  (a count: "Move_0" ... "Move_5")
//
// A skin may name its own "atlas". Every frame's sprite ("<atlas>/<prefix><frame>") is looked up
// when the file is read, so a missing sprite is found at once. Errors are FormatException naming
// the file and the place ("anim/boy.json: animations.Idle.frames[2]: no sprite ...").
class SkeletonData {
public:
    // Gives the sprite for a reference "atlas/name"; null (or a throw) when there is none.
    using SpriteLookup = std::function<std::shared_ptr<Sprite>(const std::string& reference)>;

    struct Animation {
        std::string name;
        double frameDuration = 0.1;
        std::vector<std::string> frameNames;
        int FrameCount() const { return static_cast<int>(frameNames.size()); }
        // Seconds one pass takes.
        double Duration() const { return frameDuration * FrameCount(); }
    };

    // `lookup` defaults to SpriteResolver::Resolve.
    static std::shared_ptr<SkeletonData> Parse(std::string_view jsonText, const std::string& sourceName,
                                               const SpriteLookup& lookup = nullptr);
    // IOException when the file can't be read, FormatException as Parse.
    static std::shared_ptr<SkeletonData> LoadFile(const std::string& path, const SpriteLookup& lookup = nullptr);

    const std::string& Id() const { return id; }
    const std::string& SourceName() const { return sourceName; }
    const std::string& DefaultSkin() const { return defaultSkin; }
    bool HasSkin(std::string_view skin) const;
    std::vector<std::string> SkinNames() const;
    // The animation of that name, or null.
    const Animation* FindAnimation(std::string_view name) const;
    // Every animation name, sorted.
    std::vector<std::string> AnimationNames() const;
    // The sprites of `animation` in `skin` (the default skin for an unknown one).
    const std::vector<std::shared_ptr<Sprite>>& Frames(std::string_view skin, const Animation& animation) const;

private:
    struct Skin {
        std::string atlas;
        std::string prefix;
        std::map<std::string, std::vector<std::shared_ptr<Sprite>>, std::less<>> frames;
    };

    std::string id;
    std::string sourceName;
    std::string defaultSkin;
    std::map<std::string, Skin, std::less<>> skins;
    std::vector<std::string> skinOrder;
    std::map<std::string, Animation, std::less<>> animations;
};

} // namespace Engine
