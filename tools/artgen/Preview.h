#pragma once

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Canvas.h"

#include <map>
#include <string>

namespace ArtGen {

// Everything the generator drew, kept after writing so review pictures can be composed from the real sprites.
struct ArtSet {
    std::map<std::string, Atlas> atlases;
    std::map<std::string, Canvas> images;
};

// Writes review pictures (not game assets) into `folder`: mock-ups of a level in each theme, the win popup, the
// home screen and the store at 1080 x 1920, and each atlas sheet written to `artFolder` on a checked backdrop.
void WritePreviews(const ArtSet& art, const std::string& artFolder, const std::string& folder);

} // namespace ArtGen
