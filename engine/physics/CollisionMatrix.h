#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Which pairs of the 32 object layers collide (symmetric; every pair by default).
//
// The settings file names the layers and says which pairs meet:
//   { "layers": { "0": "Default", "8": "Wall", "13": "Player", ... },
//     "collidesWith": { "Player": ["Box", "Element"], ... },
//     "ignore": [ ["Pencil", "Element"], ... ] }
// "layers" (optional) names layers by number. "collidesWith" (optional) lists, for a
// layer, every layer it meets and no other; when two listed layers both have a list they
// must agree about each other. "ignore" (optional) lists pairs that never meet. Layers
// are written by name or number. Every error names the file and the place in it.
class CollisionMatrix {
public:
    static constexpr int LayerCount = 32;

    // Every layer collides with every layer.
    CollisionMatrix();

    bool Collides(int layerA, int layerB) const { return (masks[static_cast<size_t>(layerA)] >> layerB) & 1u; }
    // Sets the pair both ways. ArgumentOutOfRangeException outside 0-31.
    void SetCollides(int layerA, int layerB, bool collide);
    // Bit n set for each layer n that `layer` collides with.
    uint32_t MaskOf(int layer) const;

    // A matrix read from the settings file's text, and the layer names it gives.
    // FormatException("<sourceName>: <place>: <problem>") on any error.
    struct Parsed;
    static Parsed Parse(std::string_view jsonText, const std::string& sourceName);

    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<uint32_t, LayerCount> masks;
};

struct CollisionMatrix::Parsed {
    CollisionMatrix matrix;
    std::vector<std::pair<int, std::string>> layerNames;
};

} // namespace Engine
