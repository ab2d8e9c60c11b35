#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Sprite;
class Texture;

// A texture with named sprite rectangles, described by a JSON file:
//
//   {"image": "gameplay.png", "pixelsPerUnit": 128,
//    "sprites": {"boy_Idle_0": {"x": 0, "y": 0, "w": 128, "h": 128,
//                               "pivotX": 0.5, "pivotY": 0.5, "border": [l, b, r, t]}}}
//
// x, y, w, h are texture pixels from the image's top-left corner; pivotX, pivotY (default 0.5)
// are fractions of the rectangle from its bottom-left; "border" (optional, texture pixels, in the
// order left, bottom, right, top) makes a 9-slice sprite; a sprite may give its own
// "pixelsPerUnit" (the atlas's value, default 100, otherwise).
class SpriteAtlas {
public:
    // Gives the atlas image by the name the JSON holds.
    using ImageLoader = std::function<std::shared_ptr<Texture>(const std::string& imageName)>;

    // Reads atlas JSON. `source` names the file in error messages. Throws FormatException whose
    // message names the source and the place (line and column, or the member path).
    static std::shared_ptr<SpriteAtlas> Parse(std::string_view json, const std::string& source,
                                              const ImageLoader& loadImage);
    // Reads an atlas JSON file; its image is a file name relative to the JSON file's folder
    // (absolute names and ".." are refused). Throws IOException or FormatException.
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& jsonPath);

    const std::string& Source() const { return source; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }

    // The sprite of that name, or null when the atlas has none.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    // The sprite of that name; throws KeyNotFoundException naming the atlas and the sprite.
    std::shared_ptr<Sprite> RequireSprite(const std::string& name) const;
    bool HasSprite(const std::string& name) const { return sprites.count(name) != 0; }
    size_t SpriteCount() const { return sprites.size(); }
    // Every sprite name, sorted.
    std::vector<std::string> SpriteNames() const;

private:
    SpriteAtlas() = default;
    std::string source;
    std::shared_ptr<Texture> texture;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};

} // namespace Engine
