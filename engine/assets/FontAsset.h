#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// A font file of the catalog (type "font"), read into memory. A text component opens it at the point size it
// draws with (SDL_ttf reads fonts from memory), so one asset serves every size.
struct FontAsset {
    // The catalog key it was loaded under.
    std::string name;
    // The file it was read from (for messages).
    std::string sourcePath;
    std::vector<uint8_t> bytes;
};

} // namespace Engine
