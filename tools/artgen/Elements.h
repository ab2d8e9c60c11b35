#pragma once

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Color.h"

#include <cairo.h>

namespace ArtGen {

// Colour of a button, gate or teleport pair by its id (1-4; other ids wrap).
Color IdColor(int id);
// A hole in the floor with a rim of `rim`, in a 128 x 128 box.
void PaintHole(cairo_t* cr, Color rim);
// A crate of `wood`, in a 128 x 128 box.
void PaintBox(cairo_t* cr, Color wood);
// A gold coin seen at `turn` (0 = facing, 1 = edge-on) in a size x size box.
void PaintCoin(cairo_t* cr, double size, double turn);
// A five-pointed star with outline and gloss, filled or as an empty socket.
void PaintStar(cairo_t* cr, double cx, double cy, double r, bool filled);
// A paper lantern with its warm light, in a size x size box.
void PaintLantern(cairo_t* cr, double size, double flicker);

// The tutorial hand, index finger up, in a 128 x 128 box; `pressed` adds a tap ripple.
void PaintHand(cairo_t* cr, bool pressed);

// "gameplay": the characters' frames, the level elements, effects and tutorial hints.
Atlas BuildGameplay();

} // namespace ArtGen
