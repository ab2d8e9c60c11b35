#pragma once

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Color.h"

#include <string>
#include <vector>

namespace ArtGen {

enum class PencilPattern { Plain, Stripes, Flames, Rainbow, Bands, Stars, Dots };

// A store decoration: a pencil skin and the colour of the line it draws (the "PencilColorData" row).
struct Decoration {
    int id = 0;
    std::string name;
    Color body;
    Color trim;
    PencilPattern pattern = PencilPattern::Plain;
    std::string lineColor; // "RRGGBB", the table's form (the game adds "#")
};

const std::vector<Decoration>& Decorations();

// "decor": pencil skins "1".."8" (the pencil in play and the store pictures), "target_1".."target_8" (the offer
// popup's pictures: pencil and a sample of its line) and "DecorBG" (the offer popup's background).
Atlas BuildDecor();

} // namespace ArtGen
