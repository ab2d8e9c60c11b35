#pragma once

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Color.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace ArtGen {

enum class WallStyle { Hedge, Sandstone, Ice, Candy };

// A tile set the player can equip in the store; `id` is the theme item id.
struct Theme {
    int id = 0;
    std::string name;
    WallStyle style = WallStyle::Hedge;
    Color bgTop;
    Color bgBottom;
    Color detail; // scattered background details
    Color detail2;
    Color floor;
    Color wall;
    Color post;
    Color accent; // store card ribbon
};

const std::vector<Theme>& Themes();

// Full background of a level, sized w x h.
void PaintLevelBackground(cairo_t* cr, const Theme& theme, double w, double h, double detailScale);
// One wall edge: a bar between two round posts, 160 x 32, posts centred 128 apart.
void PaintWallPiece(cairo_t* cr, const Theme& theme);
// A small board of this theme (background, floor cells, walls, the boy and a target) inside a size x size card.
void PaintThemePreview(cairo_t* cr, const Theme& theme, double size);

// "tilemap_<id>": "cell" (the wall edge the level builder puts on every shown edge), "corner", "floor", "BG",
// "box" and "hole" (the elements the theme dresses, named by their element ids), and "theme_UI_<id>" (the
// offer popup's picture).
Atlas BuildTilemap(const Theme& theme);
// "themeUI": store pictures "1".."4".
Atlas BuildThemeUi();

} // namespace ArtGen
