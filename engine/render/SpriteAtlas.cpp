/*
 * Builds a sprite atlas from JSON text. LoadFile reads the file and passes Parse a loader that
 * finds the image beside it; Parse checks the top-level members, loads the image, and then checks
 * and creates the sprites one by one. The first problem found ends the work with an exception, and
 * the atlas is returned only after the last entry passed, so a caller never gets a half-filled
 * one.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

std::string LineAndColumn(std::string_view text, size_t byte)
{
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Keeps a reference to the source name, so a reader must not outlive the string it was given.
class AtlasReader {
public:
    explicit AtlasReader(const std::string& source) : source(source) {}

    // Never returns, so code after a failed check can rely on the condition that was checked.
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const
    {
        throw FormatException("Sprite atlas '" + source + "', " + place + ": " + what);
    }

    // The fallback covers only a missing key. A key that is present with another type, null
    // included, fails even when there is a fallback; passing nullopt makes the key required.
    float Number(const Json& object, const char* key, const std::string& place, std::optional<float> fallback) const
    {
        auto it = object.find(key);
        if (it == object.end()) {
            if (fallback) {
                return *fallback;
            }
            Fail(place, std::string("\"") + key + "\" is missing (a number)");
        }
        if (!it->is_number()) {
            Fail(place + "." + key, std::string("expected a number, found ") + it->type_name());
        }
        return it->get<float>();
    }

private:
    const std::string& source;
};

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, const std::string& source,
                                                const ImageLoader& loadImage)
{
    AtlasReader reader(source);
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        // e.byte is one past the offending character.
        reader.Fail(LineAndColumn(json, e.byte > 0 ? e.byte - 1 : 0), std::string("invalid JSON (") + e.what() + ")");
    }
    if (!root.is_object()) {
        reader.Fail("top level", std::string("expected an object, found ") + root.type_name());
    }
    auto image = root.find("image");
    // The type is tested before the string is read, because get() on another type would throw the
    // JSON library's own exception, without the source and place.
    if (image == root.end() || !image->is_string() || image->get<std::string>().empty()) {
        reader.Fail("\"image\"", "missing or not a file name (the atlas image)");
    }
    float atlasPpu = reader.Number(root, "pixelsPerUnit", "top level", 100.0f);
    if (!(atlasPpu > 0)) {
        reader.Fail("pixelsPerUnit", "must be greater than 0");
    }
    auto spritesIt = root.find("sprites");
    if (spritesIt == root.end() || !spritesIt->is_object()) {
        reader.Fail("\"sprites\"", "missing or not an object of name: rectangle");
    }

    // The constructor is private, which std::make_shared cannot reach, so the object is created
    // with new.
    auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    atlas->source = source;
    std::string imageName = image->get<std::string>();
    // An exception from the loader is thrown again with the image's name and place added; a null
    // texture counts as a failure as well.
    try {
        atlas->texture = loadImage(imageName);
    } catch (const Exception& e) {
        reader.Fail("\"image\" '" + imageName + "'", e.what());
    }
    if (!atlas->texture) {
        reader.Fail("\"image\" '" + imageName + "'", "the image cannot be found");
    }
    // The image has to be loaded before the sprites are read, since their rectangles are checked
    // against its size.
    const float texW = static_cast<float>(atlas->texture->Width());
    const float texH = static_cast<float>(atlas->texture->Height());

    for (const auto& [name, entry] : spritesIt->items()) {
        std::string place = "sprites." + name;
        if (!entry.is_object()) {
            reader.Fail(place, std::string("expected an object, found ") + entry.type_name());
        }
        // Braced initialisers run left to right, so when several members are missing, the first of
        // x, y, w, h is the one reported.
        Rect rect{reader.Number(entry, "x", place, std::nullopt), reader.Number(entry, "y", place, std::nullopt),
                  reader.Number(entry, "w", place, std::nullopt), reader.Number(entry, "h", place, std::nullopt)};
        if (!(rect.width > 0) || !(rect.height > 0)) {
            reader.Fail(place, "w and h must be greater than 0");
        }
        // A rectangle may end exactly on the image's edge: in a 256-pixel-wide image, x = 128 with
        // w = 128 passes and x = 129 does not.
        if (rect.x < 0 || rect.y < 0 || rect.XMax() > texW || rect.YMax() > texH) {
            std::ostringstream what;
            what << "rectangle (" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height
                 << ") lies outside the image '" << imageName << "' (" << texW << " x " << texH << ")";
            reader.Fail(place, what.str());
        }
        Vector2 pivot{reader.Number(entry, "pivotX", place, 0.5f), reader.Number(entry, "pivotY", place, 0.5f)};
        float ppu = reader.Number(entry, "pixelsPerUnit", place, atlasPpu);
        if (!(ppu > 0)) {
            reader.Fail(place + ".pixelsPerUnit", "must be greater than 0");
        }
        SpriteBorder border;
        if (auto b = entry.find("border"); b != entry.end()) {
            if (!b->is_array() || b->size() != 4) {
                reader.Fail(place + ".border", "expected [left, bottom, right, top] (four numbers)");
            }
            float v[4];
            for (size_t i = 0; i < 4; ++i) {
                if (!(*b)[i].is_number() || (*b)[i].get<float>() < 0) {
                    reader.Fail(place + ".border[" + std::to_string(i) + "]", "expected a number >= 0");
                }
                v[i] = (*b)[i].get<float>();
            }
            border = {v[0], v[1], v[2], v[3]};
            // Borders may use up the whole sprite, leaving no centre: 64 + 64 fits a width of 128.
            if (border.left + border.right > rect.width || border.bottom + border.top > rect.height) {
                reader.Fail(place + ".border", "the borders are wider or taller than the sprite");
            }
        }
        // The sprites share the atlas's texture, so a sprite that is still held keeps the image
        // alive after the atlas is gone.
        atlas->sprites.emplace(name, std::make_shared<Sprite>(name, atlas->texture, rect, pivot, ppu, border));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& jsonPath)
{
    // Binary mode leaves line endings as stored, so the byte offsets in parse errors match the
    // file.
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        throw IOException("Cannot read sprite atlas '" + jsonPath + "'");
    }
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::path folder = std::filesystem::path(jsonPath).parent_path();
    return Parse(text.str(), jsonPath, [&](const std::string& imageName) {
        std::filesystem::path rel(imageName);
        // On Windows a name such as "C:art.png" is not absolute but still has a root name, hence
        // both tests. Parts are compared whole: "a..b.png" and subfolders pass, while
        // "sub/../a.png" is refused.
        bool escapes = rel.is_absolute() || rel.has_root_name();
        for (const auto& part : rel) {
            escapes = escapes || part == "..";
        }
        if (escapes) {
            // Parse catches this and adds the atlas, the member and the image name.
            throw FormatException("the image must be a file name inside the atlas's folder");
        }
        return Texture::FromFile((folder / rel).string());
    });
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const
{
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteAtlas::RequireSprite(const std::string& name) const
{
    auto it = sprites.find(name);
    if (it == sprites.end()) {
        throw KeyNotFoundException("Sprite atlas '" + source + "' has no sprite named '" + name + "'");
    }
    return it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const
{
    std::vector<std::string> names;
    names.reserve(sprites.size());
    // The map iterates in key order, which is what sorts the names.
    for (const auto& [name, sprite] : sprites) {
        names.push_back(name);
    }
    return names;
}

} // namespace Engine
