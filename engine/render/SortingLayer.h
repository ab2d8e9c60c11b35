#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The project's sorting layers, drawn in list order (the first at the back). "Default" is
// always there; the game sets its list at start-up. Renderers sort by layer, then by their
// order inside the layer, then by when they were made.
class SortingLayer {
public:
    static constexpr std::string_view DefaultName = "Default";

    // Replaces the list; "Default" is added at the front when the list lacks it. Throws
    // ArgumentException for an empty or repeated name.
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& Layers();
    // The layer's place in the list, or -1 for a name the list does not have.
    static int ValueOf(std::string_view name);
    static bool Exists(std::string_view name) { return ValueOf(name) >= 0; }
    // Back to the list {"Default"} (tests).
    static void Reset();
};

} // namespace Engine
