/*
 * Wraps one SDL_ttf font handle, held from construction to destruction, and turns strings into
 * widths and textures. Both results are memoised by the string itself in separate maps, so
 * measuring a text does not draw it. Each Render call on a non-empty string advances useCounter,
 * which stamps the entry used and later decides which textures go.
 */
#include "engine/ui/Font.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
void EnsureTtf()
{
    // Set only after TTF_Init succeeds, so a failed start is tried again by the next font.
    static bool ready = false;
    if (!ready) {
        if (TTF_Init() != 0) {
            throw InvalidOperationException(std::string("Cannot start the font renderer: ") + TTF_GetError());
        }
        ready = true;
    }
}
} // namespace

Font::Font(const std::string& path, int pixelSize, bool bold) : path(path), pixelSize(pixelSize)
{
    EnsureTtf();
    font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        throw IOException("Cannot open the font '" + path + "': " + TTF_GetError());
    }
    if (bold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
}

Font::~Font()
{
    // SDL_ttf must still be running: closing a font after TTF_Quit is invalid, so the handle is
    // then left alone.
    if (font != nullptr && TTF_WasInit() != 0) {
        TTF_CloseFont(font);
    }
}

int Font::LineSkip() const
{
    return TTF_FontLineSkip(font);
}

int Font::Height() const
{
    return TTF_FontHeight(font);
}

int Font::MeasureWidth(std::string_view utf8)
{
    if (utf8.empty()) {
        return 0;
    }
    // The copy serves as map key and gives SDL_ttf the terminating null a string_view may lack.
    std::string key(utf8);
    if (auto it = widths.find(key); it != widths.end()) {
        return it->second;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, key.c_str(), &w, &h) != 0) {
        // A failed measurement counts as width 0 and is remembered like any other.
        w = 0;
    }
    // Widths carry no use stamp, so the whole map is emptied once it holds more than 4 * 384 =
    // 1536 strings.
    if (widths.size() > 4 * CacheLimit) {
        widths.clear();
    }
    widths.emplace(std::move(key), w);
    return w;
}

std::shared_ptr<Texture> Font::Render(const std::string& utf8)
{
    if (utf8.empty()) {
        return nullptr;
    }
    ++useCounter;
    if (auto it = cache.find(utf8); it != cache.end()) {
        it->second.lastUse = useCounter;
        return it->second.texture;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::Warning("Cannot draw the text \"" + utf8 + "\" with '" + path + "': " + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<Texture> texture = Texture::FromSurface(surface, "text");
    SDL_FreeSurface(surface);
    // Pruning comes before the insertion, so the new texture cannot be dropped by it.
    if (cache.size() >= CacheLimit) {
        // Drop the older half.
        std::vector<uint64_t> uses;
        uses.reserve(cache.size());
        for (auto& [k, e] : cache) {
            uses.push_back(e.lastUse);
        }
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        // Stamps are unique, so with 384 entries the cut is the 193rd oldest: 193 go, 191 stay.
        // Textures still held by callers live on through their shared_ptr.
        uint64_t cut = uses[uses.size() / 2];
        std::erase_if(cache, [cut](const auto& kv) { return kv.second.lastUse <= cut; });
    }
    cache.emplace(utf8, Entry{texture, useCounter});
    return texture;
}

} // namespace Engine
