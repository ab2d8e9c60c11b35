#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Texture;

// One TrueType face at one pixel size (SDL_ttf), with the textures of the strings drawn in it.
// Strings are drawn white (the text's colour tints them) and kept, so a text that does not
// change costs no rendering; the least recently used are dropped beyond a few hundred.
// Main thread only; FontLibrary hands fonts out.
class Font {
public:
    // Throws IOException naming the file when it cannot be opened.
    Font(const std::string& path, int pixelSize, bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return path; }
    int PixelSize() const { return pixelSize; }
    // Distance from one baseline to the next, and the height of a drawn line.
    int LineSkip() const;
    int Height() const;
    // Width in pixels of a UTF-8 string drawn in one piece.
    int MeasureWidth(std::string_view utf8);
    // The string drawn white on transparent; null for an empty string or one the font can't draw.
    std::shared_ptr<Texture> Render(const std::string& utf8);

    size_t CachedTextures() const { return cache.size(); }
    static constexpr size_t CacheLimit = 384;

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        uint64_t lastUse = 0;
    };
    TTF_Font* font = nullptr;
    std::string path;
    int pixelSize = 0;
    std::unordered_map<std::string, Entry> cache;
    std::unordered_map<std::string, int> widths;
    uint64_t useCounter = 0;
};

} // namespace Engine
