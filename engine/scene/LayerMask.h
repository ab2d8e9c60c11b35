#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 object layers and their names. Layer 0 is "Default", 2 "Ignore Raycast",
// 5 "UI"; the game names its own. A mask has bit `layer` set for each layer.
class LayerMask {
public:
    static constexpr int Count = 32;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer; throws ArgumentOutOfRangeException outside 0-31.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Mask of the named layers; unknown names are left out.
    static unsigned GetMask(std::initializer_list<std::string_view> names);
};

} // namespace Engine
