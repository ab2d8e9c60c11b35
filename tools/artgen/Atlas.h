#pragma once

#include "tools/artgen/Canvas.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ArtGen {

struct SpriteOptions {
    double pivotX = 0.5;
    double pivotY = 0.5;
    std::optional<std::array<int, 4>> border; // 9-slice borders: left, bottom, right, top (pixels)
};

// Collects named sprites, packs them into one sheet and writes "<key>.png" with "<key>.json" beside it.
// Sprite rectangles are in sheet pixels with the origin at the sheet's top-left corner.
class Atlas {
public:
    explicit Atlas(std::string key);

    const std::string& Key() const { return key; }
    // Adds a sprite; a second sprite with the same name replaces nothing and throws std::logic_error.
    void Add(const std::string& name, Canvas canvas, SpriteOptions options = {});
    std::size_t Count() const { return entries.size(); }
    // The sprite's picture, or nullptr when the atlas has no sprite of that name.
    const Canvas* Find(const std::string& name) const;

    // Packs and writes both files into `folder`; returns the JSON file's name.
    std::string Write(const std::string& folder) const;

private:
    struct Entry {
        std::string name;
        Canvas canvas;
        SpriteOptions options;
    };

    std::string key;
    std::vector<Entry> entries;
};

} // namespace ArtGen
