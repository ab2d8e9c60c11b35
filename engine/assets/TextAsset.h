#pragma once

#include <string>

namespace Engine {

// A text file of the catalog (type "text"), as it is: the built-in tables under "BlueprintData/...", say.
struct TextAsset {
    // The catalog key it was loaded under.
    std::string name;
    std::string text;
};

} // namespace Engine
