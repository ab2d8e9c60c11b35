/*
 * Keeps one 32-bit mask per layer, with each pair stored in the masks of both layers, and builds
 * such a matrix from JSON settings text. Parse hands the text to a MatrixReader, which reads the
 * layer names first, then the collidesWith lists, then the ignore pairs. The lists and pairs may
 * use those names, and an ignored pair has to override a list. The first problem ends the read
 * with an exception, so the caller gets a complete result or none.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/LayerMask.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace Engine {

namespace {

// Guards both uses of a layer number: outside 0 to 31 it would index past the masks, and shifting
// a 32-bit value by 32 or more is undefined. `name` is the caller's parameter, for the message.
void CheckLayer(int layer, const char* name)
{
    if (layer < 0 || layer >= CollisionMatrix::LayerCount) {
        throw ArgumentOutOfRangeException(name, "a layer is 0 to 31, not " + std::to_string(layer));
    }
}

std::string KindOf(const nlohmann::json& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    // Signed, unsigned and floating numbers are separate types in the JSON library; they all end
    // up here.
    default:
        return "a number";
    }
}

// Reads one settings file; every error says where.
class MatrixReader {
public:
    MatrixReader(const std::string& source) : source(source) {}

    // An empty place is left out, giving "source: problem" instead of "source: layers.40:
    // problem". Because it never returns, ResolveName can end with a call to it and no return
    // value.
    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const
    {
        throw FormatException(source + ": " + (place.empty() ? "" : place + ": ") + problem);
    }

    CollisionMatrix::Parsed Read(std::string_view text)
    {
        nlohmann::json root;
        try {
            root = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            Fail("", std::string("invalid JSON: ") + e.what());
        }
        if (!root.is_object()) {
            Fail("", "expected an object with \"layers\", \"collidesWith\" and \"ignore\", got " + KindOf(root));
        }
        // Rejecting unknown keys keeps a misspelt "ignore" from silently leaving its pairs
        // colliding.
        for (auto& [key, value] : root.items()) {
            if (key != "layers" && key != "collidesWith" && key != "ignore") {
                Fail(key, "unknown key (the file takes \"layers\", \"collidesWith\" and \"ignore\")");
            }
        }
        if (root.contains("layers")) {
            ReadLayers(root["layers"]);
        }
        if (root.contains("collidesWith")) {
            ReadCollidesWith(root["collidesWith"]);
        }
        if (root.contains("ignore")) {
            ReadIgnore(root["ignore"]);
        }
        // Returns only the names given in the text, in ascending layer order; layers it doesn't
        // mention are absent from the list.
        for (int i = 0; i < CollisionMatrix::LayerCount; ++i) {
            if (names[static_cast<size_t>(i)]) {
                result.layerNames.emplace_back(i, *names[static_cast<size_t>(i)]);
            }
        }
        return result;
    }

private:
    void ReadLayers(const nlohmann::json& layers)
    {
        if (!layers.is_object()) {
            Fail("layers", "expected an object from layer number to name, got " + KindOf(layers));
        }
        for (auto& [key, value] : layers.items()) {
            std::string place = "layers." + key;
            int layer = -1;
            try {
                size_t used = 0;
                // stoi stops at the first character that isn't part of a number, so "8x" yields 8
                // with used = 1. Comparing used with the key's length 2 rejects it. Keys with no
                // number or one too large for an int throw, and end up as -1 too.
                layer = std::stoi(key, &used);
                if (used != key.size()) {
                    layer = -1;
                }
            } catch (const std::exception&) {
                layer = -1;
            }
            if (layer < 0 || layer >= CollisionMatrix::LayerCount) {
                Fail(place, "a layer number is 0 to 31");
            }
            if (!value.is_string() || value.get<std::string>().empty()) {
                Fail(place, "expected a layer name, got " + KindOf(value));
            }
            std::string name = value.get<std::string>();
            // Compares with the names read so far, which is enough: of two layers sharing a name,
            // the second one read finds the first. An unset name never equals a string.
            for (int other = 0; other < CollisionMatrix::LayerCount; ++other) {
                if (other != layer && names[static_cast<size_t>(other)] == name) {
                    Fail(place, "\"" + name + "\" already names layer " + std::to_string(other));
                }
            }
            names[static_cast<size_t>(layer)] = name;
            keys[static_cast<size_t>(layer)] = key;
        }
        // A name may not stay on a layer this file leaves as the engine named it.
        for (int layer = 0; layer < CollisionMatrix::LayerCount; ++layer) {
            auto& name = names[static_cast<size_t>(layer)];
            if (!name) {
                continue;
            }
            for (int other = 0; other < CollisionMatrix::LayerCount; ++other) {
                if (!names[static_cast<size_t>(other)] && LayerMask::LayerToName(other) == *name) {
                    Fail("layers." + keys[static_cast<size_t>(layer)],
                         "\"" + *name + "\" already names layer " + std::to_string(other) +
                             "; rename that layer here too, or choose another name");
                }
            }
        }
    }

    // A layer written by name (this file's names first, then the engine's) or number.
    int ResolveLayer(const nlohmann::json& value, const std::string& place) const
    {
        if (value.is_number_integer()) {
            // Read as 64 bits so that the range check sees the written number: 4294967304 cut to
            // 32 bits would pass as layer 8.
            int64_t n = value.get<int64_t>();
            if (n < 0 || n >= CollisionMatrix::LayerCount) {
                Fail(place, "a layer number is 0 to 31, not " + std::to_string(n));
            }
            return static_cast<int>(n);
        }
        if (!value.is_string()) {
            Fail(place, "expected a layer name or number, got " + KindOf(value));
        }
        return ResolveName(value.get<std::string>(), place);
    }

    // Tries the text's names, then the engine's, then a plain number, so a layer actually named
    // "8" wins over the number 8. The result is always 0 to 31, which lets callers index and shift
    // with it unchecked.
    int ResolveName(const std::string& name, const std::string& place) const
    {
        for (int i = 0; i < CollisionMatrix::LayerCount; ++i) {
            if (names[static_cast<size_t>(i)] == name) {
                return i;
            }
        }
        int known = LayerMask::NameToLayer(name);
        // An engine name counts only while the text leaves that layer unnamed; after a rename, the
        // old name no longer finds it.
        if (known >= 0 && !names[static_cast<size_t>(known)]) {
            return known;
        }
        // A plain number as a key ("collidesWith": {"8": [...]}).
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() <= 2) {
            int n = std::stoi(name);
            if (n < CollisionMatrix::LayerCount) {
                return n;
            }
        }
        Fail(place, "unknown layer \"" + name + "\" (name it under \"layers\")");
    }

    // Picks the name a reader of the message will recognise: the text's, else the engine's, else
    // the number.
    std::string LayerLabel(int layer) const
    {
        auto& n = names[static_cast<size_t>(layer)];
        if (n) {
            return *n;
        }
        std::string engineName = LayerMask::LayerToName(layer);
        return engineName.empty() ? std::to_string(layer) : engineName;
    }

    void ReadCollidesWith(const nlohmann::json& lists)
    {
        if (!lists.is_object()) {
            Fail("collidesWith", "expected an object from layer to the layers it collides with, got " + KindOf(lists));
        }
        // An empty optional means the layer has no list, which differs from a mask of 0, a list
        // that names nobody. rowKeys keeps each key as written for the messages.
        std::array<std::optional<uint32_t>, CollisionMatrix::LayerCount> rows;
        std::array<std::string, CollisionMatrix::LayerCount> rowKeys;
        for (auto& [key, value] : lists.items()) {
            std::string place = "collidesWith." + key;
            int layer = ResolveName(key, place);
            // Different keys can resolve to one layer, such as "Wall" and "8" when layer 8 is
            // named Wall. The second would otherwise replace the first's mask.
            if (rows[static_cast<size_t>(layer)]) {
                Fail(place, "layer " + LayerLabel(layer) + " is listed twice (as \"" +
                                rowKeys[static_cast<size_t>(layer)] + "\" too)");
            }
            if (!value.is_array()) {
                Fail(place, "expected an array of layers, got " + KindOf(value));
            }
            uint32_t mask = 0;
            for (size_t i = 0; i < value.size(); ++i) {
                mask |= 1u << ResolveLayer(value[i], place + "[" + std::to_string(i) + "]");
            }
            rows[static_cast<size_t>(layer)] = mask;
            rowKeys[static_cast<size_t>(layer)] = key;
        }
        // A pair collides only when both lists (where both exist) say so: a one-sided
        // entry is an authoring mistake that would silently drop the pair.
        for (int a = 0; a < CollisionMatrix::LayerCount; ++a) {
            for (int b = 0; b < CollisionMatrix::LayerCount; ++b) {
                auto& ra = rows[static_cast<size_t>(a)];
                auto& rb = rows[static_cast<size_t>(b)];
                if (!ra || !rb || a == b) {
                    continue;
                }
                // With a = 13 and b = 9, this tests bit 9 of row 13 against bit 13 of row 9. Only
                // a one-way entry from a to b is caught here; the loops also visit the pair as (9,
                // 13), which covers the opposite case.
                bool aListsB = (*ra >> b) & 1u;
                bool bListsA = (*rb >> a) & 1u;
                if (aListsB && !bListsA) {
                    Fail("collidesWith." + rowKeys[static_cast<size_t>(b)],
                         "does not list \"" + LayerLabel(a) + "\", but collidesWith." +
                             rowKeys[static_cast<size_t>(a)] + " lists \"" + LayerLabel(b) +
                             "\"; a pair collides when both lists agree, so list it in both or neither");
                }
            }
        }
        for (int a = 0; a < CollisionMatrix::LayerCount; ++a) {
            if (auto& row = rows[static_cast<size_t>(a)]) {
                // Writes all 32 bits, the zeros included, so an empty list cuts the layer off from
                // every layer, itself too. SetCollides also updates the other layer, so a layer
                // without a list follows those that have one. The agreement check above makes the
                // row order irrelevant.
                for (int b = 0; b < CollisionMatrix::LayerCount; ++b) {
                    result.matrix.SetCollides(a, b, (*row >> b) & 1u);
                }
            }
        }
    }

    void ReadIgnore(const nlohmann::json& pairs)
    {
        if (!pairs.is_array()) {
            Fail("ignore", "expected an array of layer pairs, got " + KindOf(pairs));
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::string place = "ignore[" + std::to_string(i) + "]";
            const auto& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) {
                Fail(place, "expected a pair of layers like [\"Player\", \"Wall\"]");
            }
            int a = ResolveLayer(pair[0], place + "[0]");
            int b = ResolveLayer(pair[1], place + "[1]");
            // Only ever switches pairs off, so a pair that appears twice or reversed does no harm.
            result.matrix.SetCollides(a, b, false);
        }
    }

    const std::string& source;
    std::array<std::optional<std::string>, CollisionMatrix::LayerCount> names;
    std::array<std::string, CollisionMatrix::LayerCount> keys;
    CollisionMatrix::Parsed result;
};

} // namespace

CollisionMatrix::CollisionMatrix()
{
    // All bits set means every pair collides, so a layer no list or ignore entry touches keeps
    // meeting everything.
    masks.fill(0xFFFFFFFFu);
}

// Both layers are checked before either mask is written, so an exception leaves the matrix
// symmetric and unchanged. For layers 3 and 5, bit 5 of mask 3 and bit 3 of mask 5 change
// together. Equal layers just write the same bit twice.
void CollisionMatrix::SetCollides(int layerA, int layerB, bool collide)
{
    CheckLayer(layerA, "layerA");
    CheckLayer(layerB, "layerB");
    uint32_t bitA = 1u << layerA;
    uint32_t bitB = 1u << layerB;
    if (collide) {
        masks[static_cast<size_t>(layerA)] |= bitB;
        masks[static_cast<size_t>(layerB)] |= bitA;
    } else {
        masks[static_cast<size_t>(layerA)] &= ~bitB;
        masks[static_cast<size_t>(layerB)] &= ~bitA;
    }
}

// Range-checked, unlike the inline Collides, which expects valid layers.
uint32_t CollisionMatrix::MaskOf(int layer) const
{
    CheckLayer(layer, "layer");
    return masks[static_cast<size_t>(layer)];
}

CollisionMatrix::Parsed CollisionMatrix::Parse(std::string_view jsonText, const std::string& sourceName)
{
    return MatrixReader(sourceName).Read(jsonText);
}

} // namespace Engine
