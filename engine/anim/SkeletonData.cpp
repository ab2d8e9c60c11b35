/*
 * Turns skeleton JSON into named animations and skins with every sprite already looked up, then
 * answers queries on the result. Parse works in a fixed order: skins first, then the default skin,
 * then the animations, because each animation fills a sprite list in every skin. Problems are
 * reported through one FieldReader, whose nested scopes build up the place named in the message.
 * After Parse returns, the methods here only read the data.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Rejects any key outside the allowed list, so a misspelt optional key is reported instead of
// silently leaving its default in force.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, FieldReader& r)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (auto k : allowed) {
            known = known || k == it.key();
        }
        if (!known) {
            std::string list;
            for (auto k : allowed) {
                list += (list.empty() ? "" : ", ") + std::string(k);
            }
            r.Fail("unknown key \"" + it.key() + "\" (one of: " + list + ")");
        }
    }
}

// A null fallback makes the key required; otherwise a missing key yields a copy of the fallback.
// The code relies on Fail not returning, since the fallback is dereferenced right after it. The
// member scope opens only for a key that is present, so a missing one is reported at the enclosing
// object.
std::string ReadString(const Json& object, const char* key, FieldReader& r, const std::string* fallback = nullptr)
{
    auto it = object.find(key);
    if (it == object.end()) {
        if (fallback == nullptr) {
            r.Fail(std::string("\"") + key + "\" is missing");
        }
        return *fallback;
    }
    auto scope = r.Member(key);
    std::string value;
    FieldCodec<std::string>::Read(*it, value, r);
    return value;
}

} // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view jsonText, const std::string& sourceName,
                                                  const SpriteLookup& lookup)
{
    Json json;
    try {
        json = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's own tag from the message: "[json.exception.parse_error.101] parse
        // error at ..." becomes "parse error at ...". The rfind from position 0 tests for a
        // prefix, and the 2 skips the bracket and the space.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            what = what.substr(close + 2);
        }
        throw FormatException(sourceName + ": malformed JSON: " + what);
    }
    SpriteLookup find =
        lookup ? lookup : SpriteLookup([](const std::string& ref) { return SpriteResolver::Resolve(ref); });

    FieldReader r(sourceName);
    if (!json.is_object()) {
        r.Expected("a skeleton object {\"id\": ..., \"animations\": {...}}", json);
    }
    CheckKeys(json, {"id", "atlas", "skins", "defaultSkin", "animations", "note"}, r);
    auto data = std::shared_ptr<SkeletonData>(new SkeletonData());
    data->sourceName = sourceName;
    data->id = ReadString(json, "id", r);
    if (data->id.empty()) {
        auto scope = r.Member("id");
        r.Fail("the id can't be empty");
    }
    const std::string none;
    std::string atlas = ReadString(json, "atlas", r, &none);

    if (auto skins = json.find("skins"); skins != json.end()) {
        auto scope = r.Member("skins");
        // An empty skins object is refused because the default skin below is taken from the front
        // of skinOrder, which must have an entry.
        if (!skins->is_object() || skins->empty()) {
            r.Expected("an object of skins {\"name\": {\"prefix\": ...}}", *skins);
        }
        // nlohmann::json iterates an object in key order, so skinOrder is sorted by name and does
        // not follow the order in the text: "red" written before "blue" still comes second.
        for (auto it = skins->begin(); it != skins->end(); ++it) {
            auto at = r.Member(it.key());
            if (!it->is_object()) {
                r.Expected("a skin {\"prefix\": ..., \"atlas\": ...}", *it);
            }
            CheckKeys(*it, {"prefix", "atlas"}, r);
            Skin skin;
            // A skin without its own atlas inherits the top-level one.
            skin.atlas = ReadString(*it, "atlas", r, &atlas);
            skin.prefix = ReadString(*it, "prefix", r, &none);
            data->skins.emplace(it.key(), std::move(skin));
            data->skinOrder.push_back(it.key());
        }
    } else {
        data->skins.emplace("default", Skin{atlas, "", {}});
        data->skinOrder.push_back("default");
    }
    data->defaultSkin = ReadString(json, "defaultSkin", r, &data->skinOrder.front());
    // Frames falls back to this skin without checking that it exists, so the name has to be
    // verified here.
    if (!data->HasSkin(data->defaultSkin)) {
        auto scope = r.Member("defaultSkin");
        r.Fail("no skin \"" + data->defaultSkin + "\"");
    }

    auto animations = json.find("animations");
    if (animations == json.end()) {
        r.Fail("\"animations\" is missing");
    }
    auto scope = r.Member("animations");
    // An empty object passes: a skeleton may have no animations, whereas each animation listed
    // needs at least one frame.
    if (!animations->is_object()) {
        r.Expected("an object of animations {\"Idle\": {...}}", *animations);
    }
    for (auto it = animations->begin(); it != animations->end(); ++it) {
        auto at = r.Member(it.key());
        const Json& a = *it;
        if (!a.is_object()) {
            r.Expected("an animation {\"frames\": [...], \"frameDuration\": seconds}", a);
        }
        CheckKeys(a, {"frames", "frameDuration"}, r);
        Animation animation;
        animation.name = it.key();
        // When the key is absent, the 0.1 s set in Animation stays.
        if (auto fd = a.find("frameDuration"); fd != a.end()) {
            auto s = r.Member("frameDuration");
            FieldCodec<double>::Read(*fd, animation.frameDuration, r);
            // Zero, negative and non-finite durations are refused, which keeps Duration() above 0
            // for every stored animation.
            if (!std::isfinite(animation.frameDuration) || animation.frameDuration <= 0) {
                r.Fail("must be a number of seconds above 0");
            }
        }
        auto frames = a.find("frames");
        if (frames == a.end()) {
            r.Fail("\"frames\" is missing (a list of frame names, or a count)");
        }
        {
            auto s = r.Member("frames");
            // A whole number is shorthand for generated names: 3 under "Idle" gives Idle_0, Idle_1
            // and Idle_2. Other values, including 3.0, go to the string list codec.
            if (frames->is_number_integer()) {
                int64_t count = frames->get<int64_t>();
                if (count < 1 || count > 10000) {
                    r.Fail("a frame count must be between 1 and 10000");
                }
                for (int64_t i = 0; i < count; ++i) {
                    animation.frameNames.push_back(animation.name + "_" + std::to_string(i));
                }
            } else {
                FieldCodec<std::vector<std::string>>::Read(*frames, animation.frameNames, r);
                if (animation.frameNames.empty()) {
                    r.Fail("an animation needs at least one frame");
                }
            }
            // Each skin gets its own list, filled in the order of frameNames, so one frame index
            // is valid for the names and for the sprites of every skin.
            for (auto& [skinName, skin] : data->skins) {
                auto& sprites = skin.frames[animation.name];
                for (size_t i = 0; i < animation.frameNames.size(); ++i) {
                    // Atlas "gameplay", prefix "boy_" and frame "Idle_0" give
                    // "gameplay/boy_Idle_0"; without an atlas the slash is left out too.
                    std::string reference = skin.atlas.empty()
                                                ? skin.prefix + animation.frameNames[i]
                                                : skin.atlas + "/" + skin.prefix + animation.frameNames[i];
                    std::shared_ptr<Sprite> sprite;
                    std::string why;
                    // A lookup may return null or throw. Both end in the same error below, with
                    // the text of the exception appended, so the skin and the reference are named
                    // either way.
                    try {
                        sprite = find(reference);
                    } catch (const std::exception& e) {
                        why = std::string(" (") + e.what() + ")";
                    }
                    if (!sprite) {
                        std::string message = "no sprite \"" + reference + "\" for skin \"" + skinName + "\"" + why;
                        // Only a written list has an element to point at; for a count the place
                        // stays at "frames".
                        if (frames->is_array()) {
                            auto f = r.Index(i);
                            r.Fail(message);
                        }
                        r.Fail(message);
                    }
                    sprites.push_back(std::move(sprite));
                }
            }
        }
        data->animations.emplace(animation.name, std::move(animation));
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path, const SpriteLookup& lookup)
{
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IOException("Cannot read skeleton data '" + path + "'");
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path doubles as the source name, so errors in the content name the file.
    return Parse(text.str(), path, lookup);
}

bool SkeletonData::HasSkin(std::string_view skin) const
{
    // The maps use std::less<>, which lets find take a string_view without building a string.
    return skins.find(skin) != skins.end();
}

std::vector<std::string> SkeletonData::SkinNames() const
{
    return skinOrder;
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const
{
    auto it = animations.find(name);
    // The pointer refers to the entry inside the map, so it is valid only while this SkeletonData
    // lives.
    return it == animations.end() ? nullptr : &it->second;
}

std::vector<std::string> SkeletonData::AnimationNames() const
{
    std::vector<std::string> names;
    for (const auto& [n, a] : animations) {
        names.push_back(n);
    }
    return names;
}

const std::vector<std::shared_ptr<Sprite>>& SkeletonData::Frames(std::string_view skin,
                                                                 const Animation& animation) const
{
    auto s = skins.find(skin);
    if (s == skins.end()) {
        s = skins.find(defaultSkin);
    }
    // The result is a reference, so the empty answer needs an object that outlives the call. It is
    // returned for an animation whose name this data does not have.
    static const std::vector<std::shared_ptr<Sprite>> empty;
    auto f = s->second.frames.find(animation.name);
    return f == s->second.frames.end() ? empty : f->second;
}

} // namespace Engine
